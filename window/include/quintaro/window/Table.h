#pragma once
// What the window is, as plain data: one row per control, at 120 pixels per inch, in an order
// where every parent comes before its children. The desktop window and the browser page are
// both built from it; neither adds a control, a rectangle or a text of its own.

#include "quintaro/ExerciseKind.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quintaro::window {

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

// The look of a text: one family at a height in pixels, bold or not, and a colour.
enum class FontRole { Window, Heading, GreenCounter, RedCounter, Task, Entry, Result };

// Where a label's anchor lies: its left edge grows the text rightwards, its right edge
// leftwards (a number that stands right-aligned before a sign).
enum class Anchor { Left, Right };

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kRed{255, 0, 0};

inline constexpr int kNoTabStop = -1;

// A row names only what differs from these defaults.
struct ControlRow {
    std::string_view name{};
    ExerciseKind page = ExerciseKind::Add; // the page control: the first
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
    Anchor anchor = Anchor::Left;
    int tabOrder = kNoTabStop; // place among its parent's tab stops
    bool checked = false;
    int level = 0;              // a level button's level, 1 first; 0 for every other control
    std::string_view handler{}; // the window's event handler bound to it ("Button1Click")
};

// The verdicts a page shows after an answer, in FontRole::Result.
struct Verdicts {
    std::string_view right;
    std::string_view wrong;
};
Verdicts VerdictsOf(ExerciseKind kind);

// The resolution the table's values are given at, and the window's client area there.
inline constexpr int kTablePixelsPerInch = 120;
inline constexpr int kTableClientWidth = 847;
inline constexpr int kTableClientHeight = 456;

std::span<const ControlRow> Rows();

// The row of the control `name`; null for an unknown name.
const ControlRow* RowNamed(std::string_view name);

// A text's height in pixels at the table's resolution, and whether it is bold.
int FontPixelHeight(FontRole role);
bool IsBold(FontRole role);

// The colour a label of `role` is drawn in at start; the verdict's changes with each answer.
Colour TextColourOf(FontRole role);

// The family every text asks for first, and the one that takes its place where a system
// lacks it (shipped with the program, cut to a German page's letters in the browser).
inline constexpr std::string_view kFontFamily = "Segoe UI";
inline constexpr std::string_view kStandInFontFamily = "Lato";

} // namespace quintaro::window
