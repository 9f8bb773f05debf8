#pragma once
// A screen that keeps what the behaviour told it, as a person would find it on the window:
// each control's caption, whether it is on show, its colour and description, the page on
// show, the field texts, where the focus is, whether the verdict's timer runs, and every
// sentence said.

#include "quintaro/window/Screen.h"

#include <map>
#include <string>
#include <vector>

namespace quintaro::testing {

class RecordingScreen final : public window::Screen {
public:
    std::map<std::string, std::string, std::less<>> captions;
    std::map<std::string, bool, std::less<>> visible;
    std::map<std::string, window::Colour, std::less<>> colours;
    std::map<std::string, std::string, std::less<>> descriptions;
    std::map<std::string, bool, std::less<>> checked;
    std::map<std::string, std::string, std::less<>> fields;
    std::string page;
    std::string focus;
    bool timerRunning = false;
    int timerStarts = 0;
    int timerMilliseconds = 0;
    std::vector<std::string> said;
    // The pages whose controls can take the focus: only the page on show.
    bool focusFollowsPage = true;

    std::string Caption(std::string_view control) const { return Find(captions, control); }
    bool Shown(std::string_view control) const {
        const auto found = visible.find(control);
        return found == visible.end() || found->second;
    }

    void SetCaption(std::string_view control, std::string_view text) override {
        captions.insert_or_assign(std::string(control), std::string(text));
    }
    void SetVisible(std::string_view control, bool on) override {
        visible.insert_or_assign(std::string(control), on);
    }
    void SetTextColour(std::string_view control, window::Colour colour) override {
        colours.insert_or_assign(std::string(control), colour);
    }
    void SetDescription(std::string_view control, std::string_view text) override {
        descriptions.insert_or_assign(std::string(control), std::string(text));
    }
    void SetChecked(std::string_view control, bool on) override {
        checked.insert_or_assign(std::string(control), on);
    }
    void ShowPage(std::string_view shown) override { page = shown; }
    std::string FieldText(std::string_view field) const override { return Find(fields, field); }
    void EmptyField(std::string_view field) override {
        fields.insert_or_assign(std::string(field), std::string());
    }
    void FocusIfPossible(std::string_view control) override {
        const window::ControlRow* row = window::RowNamed(control);
        const window::ControlRow* sheet = nullptr;
        for (const window::ControlRow& candidate : window::Rows()) {
            if (candidate.kind == window::ControlKind::TabSheet && candidate.page == row->page) {
                sheet = &candidate;
            }
        }
        if (!focusFollowsPage || (sheet != nullptr && sheet->name == page)) {
            focus = control;
        }
    }
    void StartTimer(int milliseconds) override {
        timerRunning = true;
        ++timerStarts;
        timerMilliseconds = milliseconds;
    }
    void StopTimer() override { timerRunning = false; }
    void Announce(std::string_view message) override { said.emplace_back(message); }

private:
    template <class Map> static std::string Find(const Map& map, std::string_view key) {
        const auto found = map.find(key);
        return found != map.end() ? found->second : std::string();
    }
};

} // namespace quintaro::testing
