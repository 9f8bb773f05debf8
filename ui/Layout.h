#pragma once
// The window's layout as data: one row per control, at 120 pixels per inch, in an order
// where every parent comes before its children. BuildLayout makes the controls from it.

#include "Fonts.h"
#include "TLabel.h"

#include <QObject>

#include <span>
#include <string_view>

class TForm1;

enum class ControlKind {
    PageControl,
    TabSheet,
    Label,
    RadioGroup,
    RadioButton,
    Panel,
    Button,
    Edit
};

using ClickHandler = void (TForm1::*)(QObject* Sender);
using KeyPressHandler = void (TForm1::*)(QObject* Sender, char16_t& Key);

inline constexpr int kNoTabStop = -1;

struct ControlRow {
    std::string_view name;
    ControlKind kind;
    std::string_view parent; // "" for the window itself
    int left, top, width, height;
    std::string_view text; // caption, or the page's tab caption
    FontRole font;
    TLabel::Anchor anchor;
    int tabOrder; // place among its parent's tab stops, or kNoTabStop
    bool checked;
    ClickHandler onClick;
    KeyPressHandler onKeyPress;
};

// The resolution the table's values are given at, and the window's client area there.
inline constexpr int kDesignPixelsPerInch = 120;
inline constexpr int kDesignClientWidth = 847;
inline constexpr int kDesignClientHeight = 456;

std::span<const ControlRow> LayoutRows();
