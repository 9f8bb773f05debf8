#pragma once
// The window's screen in the browser: the page's elements, named by the layout table's names,
// changed through the page's half of the program (page-library.js).

#include "quintaro/window/Screen.h"

#include <string>
#include <string_view>

namespace quintaro::browser {

class BrowserScreen final : public window::Screen {
public:
    void SetCaption(std::string_view control, std::string_view text) override;
    void SetVisible(std::string_view control, bool visible) override;
    void SetTextColour(std::string_view control, window::Colour colour) override;
    void SetDescription(std::string_view control, std::string_view text) override;
    void SetChecked(std::string_view control, bool checked) override;
    void ShowPage(std::string_view page) override;
    std::string FieldText(std::string_view field) const override;
    void EmptyField(std::string_view field) override;
    void FocusIfPossible(std::string_view control) override;
    void StartTimer(int milliseconds) override;
    void StopTimer() override;
    void Announce(std::string_view message) override;
};

// The bytes the page hands the program (a field's text): room for `size` of them.
char* PageBuffer(std::size_t size);

} // namespace quintaro::browser
