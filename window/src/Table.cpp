/*
 * Holds the window layout as a table of rows, one for each control, plus the wording and font
 * rules that go with it. Builder functions fill in the fields that controls of one kind share, and
 * macros cover groups that recur across pages, so a table entry gives little more than what
 * differs. Rows and RowNamed hand out the table without copying it; a row names its parent by
 * string, and that parent's row stands earlier.
 */
#include "quintaro/window/Table.h"

#include "quintaro/Level.h"

#include <algorithm>
#include <array>

namespace quintaro::window {

namespace {

using enum ControlKind;
using enum ControlRole;
using enum FontRole;
constexpr auto L = Anchor::Left;
constexpr auto R = Anchor::Right;
constexpr auto Add = ExerciseKind::Add;
constexpr auto Sub = ExerciseKind::Sub;
constexpr auto Mul = ExerciseKind::Mul;
constexpr auto Div = ExerciseKind::Div;
constexpr auto Wurzel = ExerciseKind::Wurzel;
constexpr auto Quad = ExerciseKind::Quad;
constexpr auto Prim = ExerciseKind::Prim;

// Gives no position or size, so a page keeps the defaults of ControlRow. The name must match the
// parent string of the controls on the page: Label6 and Panel1 name "TabSheet1".
constexpr ControlRow Page(std::string_view name, ExerciseKind page, std::string_view caption) {
    return {
        .name = name, .page = page, .kind = TabSheet, .parent = "PageControl1", .text = caption};
}
// Spoken stays empty unless the shown text needs other words. A row that passes it must name the
// anchor too, because that argument comes first, as Label8 does with L before "plus".
constexpr ControlRow Lbl(std::string_view name, ExerciseKind page, ControlRole role,
                         std::string_view parent, int left, int top, int width, int height,
                         std::string_view text, FontRole font, Anchor anchor = L,
                         std::string_view spoken = "") {
    // Designated initialisers must follow the order in which ControlRow declares its fields, so
    // reordering that struct can stop these builders from compiling. Fields left out get their
    // default.
    return {.name = name,
            .page = page,
            .role = role,
            .kind = Label,
            .parent = parent,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .text = text,
            .spoken = spoken,
            .font = font,
            .anchor = anchor};
}
// The frame is not the parent of the level buttons: both name the page as parent, and the buttons
// are merely placed over the frame. Left 4 plus width 270 ends at 274, short of the summary
// panels, which start at 279 or further right.
constexpr ControlRow Group(std::string_view name, ExerciseKind page, std::string_view parent,
                           int tabOrder) {
    return {.name = name,
            .page = page,
            .role = LevelFrame,
            .kind = RadioGroup,
            .parent = parent,
            .left = 4,
            .top = 0,
            .width = 270,
            .height = 101,
            .text = "Bitte wähle deinen Schwierigkeitsgrad!",
            .tabOrder = tabOrder};
}
// A level button shows the engine's caption for its level; only the first is checked.
ControlRow Radio(std::string_view name, ExerciseKind page, int level, std::string_view parent,
                 int left, int top, int width, int height, int tabOrder, std::string_view handler,
                 std::string_view spoken = "") {
    // Checking by level and not by position matters on the first page, where RadioButton1 is
    // listed last, with tab order 8, and is still the one checked. The level must be one that
    // LevelOf knows for the page; the table uses 1 to 5 for Add and Sub, and 1 and 2 elsewhere.
    // LevelOf is called while kRows is being initialised, so it must work before main starts.
    return {.name = name,
            .page = page,
            .role = Level,
            .kind = RadioButton,
            .parent = parent,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .text = quintaro::LevelOf(page, level).caption,
            .spoken = spoken,
            .tabOrder = tabOrder,
            .checked = level == 1,
            .level = level,
            .handler = handler};
}
// Top 4 and height 97 put the lower edge at 101, level with that of the level frame. The rows from
// SUMMARY name this panel as parent and are placed relative to it: the reset button ends at 410 +
// 94 = 504, within the width of 525. Its tab order starts again at 0 inside the panel.
constexpr ControlRow Pnl(std::string_view name, ExerciseKind page, std::string_view parent,
                         int left, int tabOrder) {
    return {.name = name,
            .page = page,
            .kind = Panel,
            .parent = parent,
            .left = left,
            .top = 4,
            .width = 525,
            .height = 97,
            .spoken = "Zusammenfassung",
            .tabOrder = tabOrder};
}
// Serves the check, reset, yes and no buttons, which differ in role and handler. The handler is
// stored as text, so the compiler does not notice a misspelt one.
constexpr ControlRow Btn(std::string_view name, ExerciseKind page, ControlRole role,
                         std::string_view parent, int left, int top, int width, int height,
                         std::string_view text, int tabOrder, std::string_view handler,
                         std::string_view spoken = "") {
    // Tab order is given row by row because the pages differ: on the first page the check button
    // (6) comes before the entry field (7), while for Sub the field (7) comes before the button
    // (8).
    return {.name = name,
            .page = page,
            .role = role,
            .kind = Button,
            .parent = parent,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .text = text,
            .spoken = spoken,
            .tabOrder = tabOrder,
            .handler = handler};
}
// The prime page has no entry field, as it is answered with two buttons. On the other pages the
// field ends at 398 + 150 = 548, leaving 22 before the check button at 570, and at 276 + 44 = 320,
// leaving 20 above the verdict at 340.
constexpr ControlRow Edt(std::string_view name, ExerciseKind page, std::string_view parent,
                         int tabOrder, std::string_view handler) {
    return {.name = name,
            .page = page,
            .role = EntryField,
            .kind = Edit,
            .parent = parent,
            .left = 398,
            .top = 276,
            .width = 150,
            .height = 44,
            .spoken = "Deine Antwort",
            .font = Entry,
            .tabOrder = tabOrder,
            .handler = handler};
}

// The task heading, the verdict and the signs of an answer page.
#define HEADING(name, page, sheet)                                                                 \
    Lbl(name, page, TaskHeading, sheet, 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading, L,     \
        "Deine Aufgabe lautet")
// The position is a parameter because the prime page puts the verdict between its answer buttons:
// JA ends at 219 + 121 = 340, NEIN starts at 533, and the verdict runs from 368 to 511.
#define VERDICT(name, page, sheet, left, top)                                                      \
    Lbl(name, page, Verdict, sheet, left, top, 143, 41, "ERGEBNIS", Result)
// The sign ends at 366 + 23 = 389, just before the entry field at 398. Like the other macros it
// expands without a closing comma, so the table adds one after each use.
#define EQUALS(name, page, sheet, top)                                                             \
    Lbl(name, page, Sign, sheet, 366, top, 23, 45, "=", Task, L, "ist gleich")

// The six controls of a summary panel; the upper caption stands at 14 on the first page
// and at 13 on the others. A count is read with its caption; the caption alone is not read.
#define SUMMARY(page, panel, heading, upperCaption, upperLeft, upper, lowerCaption, lower, reset,  \
                handler)                                                                           \
    Lbl(heading, page, PanelHeading, panel, 220, 7, 133, 20, "Zusammenfassung", Heading),          \
        Lbl(upperCaption, page, RightCaption, panel, upperLeft, 30, 209, 20,                       \
            "Anzahl der richtigen Antworten:", GreenCounter),                                      \
        Lbl(upper, page, RightCount, panel, 230, 29, 71, 20, "noch keine", GreenCounter, L,        \
            "Anzahl der richtigen Antworten"),                                                     \
        Lbl(lowerCaption, page, WrongCaption, panel, 14, 58, 205, 20,                              \
            "Anzahl der falschen Antworten:", RedCounter),                                         \
        Lbl(lower, page, WrongCount, panel, 230, 58, 71, 20, "noch keine", RedCounter, L,          \
            "Anzahl der falschen Antworten"),                                                      \
        Btn(reset, page, Reset, panel, 410, 30, 94, 31, "zurücksetzen", 0, handler)

// Labels come first on every page so that they lie beneath its windowed controls, and a
// level frame comes before the level buttons that lie on it. A sign or range that speech
// misreads is given in words ("plus", "0 bis 10"); a word in capitals that it may spell,
// in plain letters ("Ja").
const std::array kRows{
    ControlRow{.name = "PageControl1",
               .kind = PageControl,
               .left = 12,
               .top = 9,
               .width = 826,
               .height = 427,
               .tabOrder = 0},

    // "Addition"
    Page("TabSheet1", Add, "Addition"),
    HEADING("Label6", Add, "TabSheet1"),
    Lbl("Label7", Add, TaskNumber, "TabSheet1", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label8", Add, Sign, "TabSheet1", 219, 280, 23, 45, "+", Task, L, "plus"),
    Lbl("Label9", Add, SecondNumber, "TabSheet1", 251, 280, 72, 45, "xxxx", Task, R),
    EQUALS("Label10", Add, "TabSheet1", 280),
    VERDICT("Label11", Add, "TabSheet1", 398, 340),
    Group("RadioGroup1", Add, "TabSheet1", 0),
    Radio("RadioButton2", Add, 2, "TabSheet1", 20, 63, 54, 21, 1, "RadioButtonClick", "0 bis 20"),
    Radio("RadioButton3", Add, 3, "TabSheet1", 110, 34, 54, 21, 2, "RadioButtonClick", "0 bis 50"),
    Radio("RadioButton4", Add, 4, "TabSheet1", 110, 63, 72, 21, 3, "RadioButtonClick", "0 bis 100"),
    Radio("RadioButton5", Add, 5, "TabSheet1", 190, 34, 85, 21, 4, "RadioButtonClick"),
    Pnl("Panel1", Add, "TabSheet1", 283, 5),
    SUMMARY(Add, "Panel1", "Label1", "Label2", 14, "Label3", "Label4", "Label5", "Button2",
            "Button2Click"),
    Btn("Button1", Add, Check, "TabSheet1", 570, 276, 151, 46, "überprüfen", 6, "Button1Click"),
    Edt("Edit1", Add, "TabSheet1", 7, "Edit1KeyPress"),
    Radio("RadioButton1", Add, 1, "TabSheet1", 20, 34, 54, 21, 8, "RadioButtonClick", "0 bis 10"),

    // "Subtraktion"
    Page("TabSheet2", Sub, "Subtraktion"),
    HEADING("Label17", Sub, "TabSheet2"),
    Lbl("Label18", Sub, TaskNumber, "TabSheet2", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label19", Sub, Sign, "TabSheet2", 219, 280, 13, 45, "-", Task, L, "minus"),
    Lbl("Label20", Sub, SecondNumber, "TabSheet2", 251, 280, 72, 45, "xxxx", Task, R),
    EQUALS("Label21", Sub, "TabSheet2", 280),
    VERDICT("Label22", Sub, "TabSheet2", 398, 340),
    Group("RadioGroup2", Sub, "TabSheet2", 0),
    Radio("RadioButton6", Sub, 1, "TabSheet2", 20, 34, 54, 21, 1, "RadioButtonSubClick",
          "0 bis 10"),
    Radio("RadioButton7", Sub, 2, "TabSheet2", 20, 63, 54, 21, 2, "RadioButtonSubClick",
          "0 bis 20"),
    Radio("RadioButton8", Sub, 3, "TabSheet2", 110, 34, 54, 21, 3, "RadioButtonSubClick",
          "0 bis 50"),
    Radio("RadioButton9", Sub, 4, "TabSheet2", 110, 63, 72, 21, 4, "RadioButtonSubClick",
          "0 bis 100"),
    Radio("RadioButton10", Sub, 5, "TabSheet2", 190, 34, 71, 21, 5, "RadioButtonSubClick"),
    Pnl("Panel2", Sub, "TabSheet2", 283, 6),
    SUMMARY(Sub, "Panel2", "Label12", "Label13", 13, "Label14", "Label15", "Label16", "Button3",
            "Button3Click"),
    Edt("Edit2", Sub, "TabSheet2", 7, "Edit2KeyPress"),
    Btn("Button4", Sub, Check, "TabSheet2", 570, 276, 151, 46, "überprüfen", 8, "Button4Click"),

    // "Multiplikation"
    Page("TabSheet3", Mul, "Multiplikation"),
    HEADING("Label28", Mul, "TabSheet3"),
    Lbl("Label29", Mul, TaskNumber, "TabSheet3", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label30", Mul, Sign, "TabSheet3", 219, 280, 18, 45, "x", Task, L, "mal"),
    Lbl("Label31", Mul, SecondNumber, "TabSheet3", 251, 280, 72, 45, "xxxx", Task, R),
    EQUALS("Label32", Mul, "TabSheet3", 280),
    VERDICT("Label33", Mul, "TabSheet3", 398, 340),
    Group("RadioGroup3", Mul, "TabSheet3", 0),
    Radio("RadioButton11", Mul, 1, "TabSheet3", 20, 34, 161, 21, 1, "RadioButtonMulClick"),
    Radio("RadioButton12", Mul, 2, "TabSheet3", 20, 63, 161, 21, 2, "RadioButtonMulClick"),
    Pnl("Panel3", Mul, "TabSheet3", 282, 3),
    SUMMARY(Mul, "Panel3", "Label23", "Label24", 13, "Label25", "Label26", "Label27", "Button5",
            "Button5Click"),
    Edt("Edit3", Mul, "TabSheet3", 4, "Edit3KeyPress"),
    Btn("Button6", Mul, Check, "TabSheet3", 570, 276, 151, 46, "überprüfen", 5, "Button6Click"),

    // "Division"
    Page("TabSheet4", Div, "Division"),
    HEADING("Label39", Div, "TabSheet4"),
    Lbl("Label40", Div, TaskNumber, "TabSheet4", 119, 279, 72, 45, "xxxx", Task),
    Lbl("Label41", Div, Sign, "TabSheet4", 219, 280, 9, 45, ":", Task, L, "geteilt durch"),
    Lbl("Label42", Div, SecondNumber, "TabSheet4", 251, 280, 72, 45, "xxxx", Task, R),
    EQUALS("Label43", Div, "TabSheet4", 280),
    VERDICT("Label44", Div, "TabSheet4", 398, 340),
    Group("RadioGroup4", Div, "TabSheet4", 0),
    Radio("RadioButton13", Div, 1, "TabSheet4", 20, 34, 161, 21, 1, "RadioButtonDivClick"),
    Radio("RadioButton14", Div, 2, "TabSheet4", 20, 63, 161, 21, 2, "RadioButtonDivClick"),
    Pnl("Panel4", Div, "TabSheet4", 282, 3),
    SUMMARY(Div, "Panel4", "Label34", "Label35", 13, "Label36", "Label37", "Label38", "Button7",
            "Button7Click"),
    Edt("Edit4", Div, "TabSheet4", 4, "Edit4KeyPress"),
    Btn("Button8", Div, Check, "TabSheet4", 570, 276, 151, 46, "überprüfen", 5, "Button8Click"),

    // "Wurzeln"
    Page("TabSheet5", Wurzel, "Wurzeln"),
    HEADING("Label50", Wurzel, "TabSheet5"),
    Lbl("Label54", Wurzel, Sign, "TabSheet5", 106, 279, 172, 45, "Wurzel aus", Task, R),
    Lbl("Label51", Wurzel, TaskNumber, "TabSheet5", 286, 279, 72, 45, "xxxx", Task, R),
    EQUALS("Label52", Wurzel, "TabSheet5", 280),
    VERDICT("Label53", Wurzel, "TabSheet5", 398, 340),
    Pnl("Panel5", Wurzel, "TabSheet5", 279, 0),
    SUMMARY(Wurzel, "Panel5", "Label45", "Label46", 13, "Label47", "Label48", "Label49", "Button9",
            "Button9Click"),
    Edt("Edit5", Wurzel, "TabSheet5", 1, "Edit5KeyPress"),
    Btn("Button10", Wurzel, Check, "TabSheet5", 570, 274, 151, 46, "überprüfen", 2,
        "Button10Click"),
    Group("RadioGroup5", Wurzel, "TabSheet5", 3),
    Radio("RadioButton15", Wurzel, 1, "TabSheet5", 20, 34, 161, 21, 4, "RadioButtonWurzelClick"),
    Radio("RadioButton16", Wurzel, 2, "TabSheet5", 20, 63, 161, 21, 5, "RadioButtonWurzelClick"),

    // "Quadratzahlen"
    Page("TabSheet6", Quad, "Quadratzahlen"),
    HEADING("Label60", Quad, "TabSheet6"),
    Lbl("Label63", Quad, TaskNumber, "TabSheet6", 149, 279, 72, 45, "xxxx", Task, R),
    Lbl("Label62", Quad, Sign, "TabSheet6", 250, 279, 104, 45, "hoch 2", Task, R),
    EQUALS("Label64", Quad, "TabSheet6", 279),
    VERDICT("Label61", Quad, "TabSheet6", 398, 340),
    Group("RadioGroup6", Quad, "TabSheet6", 0),
    Radio("RadioButton17", Quad, 1, "TabSheet6", 20, 34, 161, 21, 1, "RadioButtonQuadClick"),
    Radio("RadioButton18", Quad, 2, "TabSheet6", 20, 63, 161, 19, 2, "RadioButtonQuadClick"),
    Pnl("Panel6", Quad, "TabSheet6", 279, 3),
    SUMMARY(Quad, "Panel6", "Label55", "Label56", 13, "Label57", "Label58", "Label59", "Button11",
            "Button11Click"),
    Edt("Edit6", Quad, "TabSheet6", 4, "Edit6KeyPress"),
    Btn("Button12", Quad, Check, "TabSheet6", 570, 274, 151, 46, "überprüfen", 5, "Button12Click"),

    // "Primzahlen"
    Page("TabSheet7", Prim, "Primzahlen"),
    Lbl("Label65", Prim, Question, "TabSheet7", 219, 169, 435, 45, "Ist diese Zahl eine Primzahl?",
        Task, R),
    Lbl("Label71", Prim, TaskNumber, "TabSheet7", 409, 222, 72, 45, "xxxx", Task, R,
        "Ist diese Zahl eine Primzahl?"),
    VERDICT("Label72", Prim, "TabSheet7", 368, 347),
    Pnl("Panel7", Prim, "TabSheet7", 279, 0),
    SUMMARY(Prim, "Panel7", "Label66", "Label67", 13, "Label68", "Label69", "Label70", "Button13",
            "Button13Click"),
    Btn("Button14", Prim, Yes, "TabSheet7", 219, 270, 121, 81, "JA", 1, "Button14Click", "Ja"),
    Btn("Button15", Prim, No, "TabSheet7", 533, 270, 121, 81, "NEIN", 2, "Button15Click", "Nein"),
    Group("RadioGroup7", Prim, "TabSheet7", 3),
    Radio("RadioButton19", Prim, 1, "TabSheet7", 20, 34, 161, 21, 4, "RadioButtonPrimClick"),
    Radio("RadioButton20", Prim, 2, "TabSheet7", 20, 63, 161, 19, 5, "RadioButtonPrimClick"),
};

#undef SUMMARY
#undef EQUALS
#undef VERDICT
#undef HEADING

} // namespace

// The span points into the table itself, which lasts until the program ends. A forward pass meets
// each parent before its children, and new rows must keep that order. A static initialiser in
// another file must not call this, since kRows may not be built yet.
std::span<const ControlRow> Rows() { return kRows; }

// Searches from the start, so the first match would win if a name were used twice; names are
// unique, and a new row has to keep them so. The match is exact, including case: "button1" does
// not find "Button1".
const ControlRow* RowNamed(std::string_view name) {
    const auto row = std::find_if(kRows.begin(), kRows.end(), [&](const ControlRow& candidate) {
        return candidate.name == name;
    });
    // Turns the iterator into a pointer into the table, which the caller must not free; an unknown
    // name gives null.
    return row != kRows.end() ? &*row : nullptr;
}

// Both verdicts are written wholly in capitals, which PlainWords depends on to recast them for
// speech: "FALSCH GERECHNET!" becomes "Falsch gerechnet!". A small letter in one of them would
// make PlainWords return it unchanged.
Verdicts VerdictsOf(ExerciseKind kind) {
    if (kind == ExerciseKind::Prim) {
        return {"RICHTIG!", "FALSCH!"};
    }
    return {"RICHTIG GERECHNET!", "FALSCH GERECHNET!"};
}

// The sizes go with the label heights in the table: 15 with labels 20 high, 33 with those 45 high,
// and 30 with the verdict's 41, so a larger font means checking those heights too. Without a
// default case, compilers that warn about unhandled enum values point here when a FontRole is
// added.
int FontPixelHeight(FontRole role) {
    switch (role) {
    case FontRole::Window:
    case FontRole::Heading:
    case FontRole::GreenCounter:
    case FontRole::RedCounter:
        return 15;
    case FontRole::Task:
    case FontRole::Entry:
        return 33;
    case FontRole::Result:
        return 30;
    }
    return 15;
}

// Weight is independent of size: Task and Entry share the height of 33, but only Task is bold.
bool IsBold(FontRole role) {
    switch (role) {
    case FontRole::Heading:
    case FontRole::Task:
    case FontRole::Result:
        return true;
    case FontRole::Window:
    case FontRole::GreenCounter:
    case FontRole::RedCounter:
    case FontRole::Entry:
        return false;
    }
    return false;
}

// A counter role colours both a caption and its count, so the two labels on one line of the
// summary panel match. Other roles get a value-initialised Colour.
Colour TextColourOf(FontRole role) {
    switch (role) {
    case FontRole::GreenCounter:
        return kGreen;
    case FontRole::RedCounter:
        return kRed;
    case FontRole::Window:
    case FontRole::Heading:
    case FontRole::Task:
    case FontRole::Entry:
    case FontRole::Result:
        return {};
    }
    return {};
}

} // namespace quintaro::window
