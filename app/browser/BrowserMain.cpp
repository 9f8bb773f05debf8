// The program in the page: the window's behaviour on the page's elements (BrowserScreen), and
// the page's events handed to it. The page calls startWindow() once the program is loaded;
// the window is already drawn by then (index.html), and takes input from that moment.

#include "BrowserScreen.h"

#include "quintaro/RandomSource.h"
#include "quintaro/window/Behaviour.h"
#include "quintaro/window/Table.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>

extern "C" {
void quintaro_bind_click(const char* id, std::size_t length, int row);
void quintaro_bind_field(const char* id, std::size_t length, int page);
void quintaro_bind_tabs();
}

namespace {

using namespace quintaro;

struct Program {
    SeededRandom random;
    browser::BrowserScreen screen;
    window::WindowBehaviour behaviour{screen, random};
};

Program* program = nullptr;
std::u16string typed;

ExerciseKind KindAt(int page) { return kAllExercises.at(static_cast<std::size_t>(page)); }

// Every control that a child clicks or types into reaches the behaviour.
void BindControls() {
    const auto rows = window::Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const window::ControlRow& row = rows[i];
        switch (row.kind) {
        case window::ControlKind::Button:
        case window::ControlKind::RadioButton:
            quintaro_bind_click(row.name.data(), row.name.size(), static_cast<int>(i));
            break;
        case window::ControlKind::Edit:
            quintaro_bind_field(row.name.data(), row.name.size(),
                                static_cast<int>(IndexOf(row.page)));
            break;
        default:
            break;
        }
    }
    quintaro_bind_tabs();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void startWindow() {
    if (program != nullptr) {
        return;
    }
    program = new Program;
    BindControls();
    program->behaviour.Start();
}

EMSCRIPTEN_KEEPALIVE void quintaroClicked(int row) {
    program->behaviour.Clicked(window::Rows()[static_cast<std::size_t>(row)].name);
}

EMSCRIPTEN_KEEPALIVE bool quintaroKeyTyped(int page, int key) {
    return program->behaviour.KeyTyped(KindAt(page), static_cast<char16_t>(key));
}

EMSCRIPTEN_KEEPALIVE void quintaroPageShown(int page) {
    program->behaviour.PageShown(KindAt(page));
}

EMSCRIPTEN_KEEPALIVE void quintaroTimerTicked() { program->behaviour.TimerTicked(); }

EMSCRIPTEN_KEEPALIVE char* quintaroBuffer(std::size_t size) { return browser::PageBuffer(size); }

// Text typed into a field, as UTF-16 units: room for `units` of them, and then only its digits
// kept (their number returned).
EMSCRIPTEN_KEEPALIVE char16_t* quintaroUnits(std::size_t units) {
    typed.resize(units);
    return typed.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t quintaroKeepDigits(std::size_t units) {
    const std::u16string digits = window::DigitsOf(std::u16string_view(typed).substr(0, units));
    std::copy(digits.begin(), digits.end(), typed.begin()); // where the page reads them
    return digits.size();
}

} // extern "C"
