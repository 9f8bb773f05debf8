#pragma once
// The window's layout as data: one row per control, at 120 pixels per inch, in an order
// where every parent comes before its children. BuildLayout makes the controls from it.

#include "Fonts.h"
#include "quintaro/window/Scaling.h"
#include "TLabel.h"

#include "quintaro/ExerciseKind.h"

#include <QObject>
#include <QRect>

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

// What a control is to its page; the window finds the controls its handlers work on by it.
enum class ControlRole {
    Frame,        // the page control, a page or a summary panel: it holds others
    TaskHeading,  // "Deine Aufgabe lautet:"
    TaskNumber,   // the number asked about, or the first of two
    SecondNumber, // the second number of the four two-number pages
    Sign,         // "+", "-", "x", ":", "Wurzel aus", "hoch 2", "="
    Question,     // "Ist diese Zahl eine Primzahl?", read with the number beside it
    Verdict,      // "RICHTIG GERECHNET!" or "FALSCH GERECHNET!", hidden between answers
    LevelFrame,   // the titled frame drawn around the level buttons
    Level,        // a level button; ControlRow::level says which
    PanelHeading, // "Zusammenfassung"
    RightCaption, // "Anzahl der richtigen Antworten:", read with the count beside it
    RightCount,
    WrongCaption,
    WrongCount,
    Reset,
    Check,
    EntryField,
    Yes,
    No,
};

using ClickHandler = void (TForm1::*)(QObject* Sender);
using KeyPressHandler = void (TForm1::*)(QObject* Sender, char16_t& Key);

inline constexpr int kNoTabStop = -1;

// A row names only what differs from these defaults; the table's helpers fill it in by name.
struct ControlRow {
    std::string_view name{};
    quintaro::ExerciseKind page = quintaro::ExerciseKind::Add; // the page control: the first
    ControlRole role = ControlRole::Frame;
    ControlKind kind = ControlKind::Label;
    std::string_view parent{}; // "" for the window itself
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string_view text{};   // caption, or the page's tab caption
    std::string_view spoken{}; // what a screen reader says for it, where not the text
    FontRole font = FontRole::Window;
    TLabel::Anchor anchor = TLabel::Anchor::Left;
    int tabOrder = kNoTabStop; // place among its parent's tab stops
    bool checked = false;
    int level = 0; // a level button's level, 1 first; 0 for every other control
    ClickHandler onClick = nullptr;
    KeyPressHandler onKeyPress = nullptr;
};

// The resolution the table's values are given at, and the window's client area there.
inline constexpr int kDesignPixelsPerInch = 120;
inline constexpr int kDesignClientWidth = 847;
inline constexpr int kDesignClientHeight = 456;

std::span<const ControlRow> LayoutRows();

// A text of the table as the controls take it.
inline QString FromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The resolution the window is built at on a screen of `pixelsPerInch`: below 96 the layout
// keeps the values of the table.
inline int LayoutResolution(int pixelsPerInch) {
    return pixelsPerInch < 96 ? kDesignPixelsPerInch : pixelsPerInch;
}

// A rectangle taken from `current` to `target` pixels per inch by its edges: the width and
// height follow from the mapped right and bottom edges, not from mapping the width and height.
inline QRect ScaleRect(const QRect& rect, int target, int current) {
    const auto s = [&](int value) { return ScaleValue(value, target, current); };
    const int left = s(rect.x());
    const int top = s(rect.y());
    return {left, top, s(rect.x() + rect.width()) - left, s(rect.y() + rect.height()) - top};
}

// A row's rectangle at `target` pixels per inch.
inline QRect RowRect(const ControlRow& row, int target) {
    return ScaleRect(QRect(row.left, row.top, row.width, row.height), target, kDesignPixelsPerInch);
}
