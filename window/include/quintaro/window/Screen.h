#pragma once
// What the window's behaviour needs of a screen: the few things it does to the controls of
// the table, each named by the table's name for it ("Label11", "Edit1"). The desktop's Qt
// widgets and the browser's page elements each implement it; the behaviour never learns
// which one it talks to.

#include "quintaro/window/Table.h"

#include <string>
#include <string_view>

namespace quintaro::window {

class Screen {
public:
    virtual ~Screen() = default;

    // A label's text.
    virtual void SetCaption(std::string_view control, std::string_view text) = 0;
    virtual void SetVisible(std::string_view control, bool visible) = 0;
    virtual void SetTextColour(std::string_view control, Colour colour) = 0;
    // What a screen reader reads with an answer control besides its name: the task.
    virtual void SetDescription(std::string_view control, std::string_view text) = 0;
    virtual void SetChecked(std::string_view control, bool checked) = 0;
    virtual void ShowPage(std::string_view page) = 0;

    // The text typed into an entry field, and emptying it (as a new field: nothing to undo).
    virtual std::string FieldText(std::string_view field) const = 0;
    virtual void EmptyField(std::string_view field) = 0;
    // Gives `control` the keyboard focus where it can take it: a control on a page that is
    // not on show cannot, and keeps none.
    virtual void FocusIfPossible(std::string_view control) = 0;

    // The verdict's timer: TimerTicked on the behaviour once `milliseconds` are up, then
    // after each further interval until stopped. Started only while stopped.
    virtual void StartTimer(int milliseconds) = 0;
    virtual void StopTimer() = 0;

    // Says `message` to a screen reader, wherever the focus is.
    virtual void Announce(std::string_view message) = 0;
};

} // namespace quintaro::window
