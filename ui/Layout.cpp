/*
 * Holds the window's controls as one constant table, a row for each control, and hands it out as a
 * read-only span. Small constexpr helpers fill in the fields that rows of one kind have in common,
 * so a call states only what differs, and one macro yields the contents of a summary panel. Rows
 * name their parent and have to come after it, because BuildLayout walks the table from the front
 * and looks the parent up among the controls already made. Positions are relative to that parent,
 * at the design resolution. Names have to be unique, since controls are registered under them.
 */
#include "Layout.h"

#include "Unit1.h"

#include <array>

namespace {

using enum ControlKind;
using enum FontRole;
// Also fills the anchor field of rows that are not labels, where BuildLayout does not read it.
constexpr auto L = TLabel::Anchor::Left;
// Used where a label has to line up by its right edge: Label62, with left 250 and width 104, is
// placed by 354, which is 12 short of the equals sign at 366.
constexpr auto R = TLabel::Anchor::Right;

// A page gives no rectangle: the zeros do not reach the widget, as BuildLayout skips setGeometry
// for pages and leaves their size to the page control. The order of the Page rows is the order of
// the tabs.
constexpr ControlRow Page(std::string_view name, std::string_view caption) {
    // Fields are filled by position, here and in the other helpers: name, kind, parent, left, top,
    // width, height, text, font, anchor, tab order, checked, click handler, key handler. Several
    // neighbours are plain integers, so two swapped values would still compile.
    return {name,   TabSheet, "PageControl1", 0,     0,       0,      0, caption,
            Window, L,        kNoTabStop,     false, nullptr, nullptr};
}
// Only part of the rectangle decides where a label goes: BuildLayout uses left and top, and adds
// the width only for a right anchor. The height, and the width of a left-anchored label, do not
// affect the placing. Inside a summary panel the position counts from the panel's corner, not the
// page's.
constexpr ControlRow Lbl(std::string_view name, std::string_view parent, int left, int top,
                         int width, int height, std::string_view text, FontRole font,
                         TLabel::Anchor anchor = L) {
    // kNoTabStop keeps labels out of the list from which the focus chain is built.
    return {name, Label, parent, left,       top,   width,   height,
            text, font,  anchor, kNoTabStop, false, nullptr, nullptr};
}
// The level buttons are not children of this frame but its siblings on the page, so moving the
// frame does not move them. Its tab order takes a number on the page, yet the focus chain passes
// over it.
constexpr ControlRow Group(std::string_view name, std::string_view parent, int tabOrder) {
    // The frame ends at 4 + 270 = 274, left of the summary panel, which starts between 279 and 283
    // depending on the page. Both end at the same height: 0 + 101 here, 4 + 97 for the panel.
    return {name,    RadioGroup, parent,   4,
            0,       270,        101,      "Bitte wähle deinen Schwierigkeitsgrad!",
            Window,  L,          tabOrder, false,
            nullptr, nullptr};
}
// Left and top count from the page, not from the level frame the button lies on. The tab order is
// shared with the other controls of the page: on TabSheet1 the button checked at the start has 8
// and so comes last, after Edit1 with 7. Exactly one button of each page is given as checked.
constexpr ControlRow Radio(std::string_view name, std::string_view parent, int left, int top,
                           int width, int height, std::string_view text, int tabOrder, bool checked,
                           ClickHandler handler) {
    // The buttons of one page share a handler; BuildLayout passes the clicked button as Sender, by
    // which the handler can tell them apart.
    return {name, RadioButton, parent, left,     top,     width,   height,
            text, Window,      L,      tabOrder, checked, handler, nullptr};
}
// The panel is no stop itself: its tab order tells where the controls inside it enter the page's
// chain. Panel2 has 6, so its button Button3 follows RadioButton10 with 5 and precedes Edit2 with
// 7.
constexpr ControlRow Pnl(std::string_view name, std::string_view parent, int left, int tabOrder) {
    // Top and size are the same on every page, only the left edge varies. The contents have to fit
    // in 525 by 97; the reset button, at 410 and 94 wide, ends at 504.
    return {name, Panel,  parent, left,     4,     525,     97,
            "",   Window, L,      tabOrder, false, nullptr, nullptr};
}
// Serves buttons on a page as well as the reset button in a summary panel. The parent decides what
// the position and the tab order count from, so the reset button's 0 does not clash with a 0 on
// the page.
constexpr ControlRow Btn(std::string_view name, std::string_view parent, int left, int top,
                         int width, int height, std::string_view text, int tabOrder,
                         ClickHandler handler) {
    return {name, Button, parent, left,     top,   width,   height,
            text, Window, L,      tabOrder, false, handler, nullptr};
}
// The entry field stands at the same place on each page that has one, so only its order and
// handler vary. TabSheet7 has none: it is answered with the two buttons JA and NEIN.
constexpr ControlRow Edt(std::string_view name, std::string_view parent, int tabOrder,
                         KeyPressHandler handler) {
    // The field ends at 398 + 150 = 548, before the button at 570, and at 276 + 44 = 320, above
    // the result label at 340, whose left edge it shares. This is the one helper that fills the
    // key handler and leaves the click handler null.
    return {name, Edit, parent, 398, 276, 150, 44, "", Entry, L, tabOrder, false, nullptr, handler};
}

// The six controls of a summary panel; the upper caption stands at 14 on the first page
// and at 13 on the others.
#define SUMMARY(panel, heading, upperCaption, upperLeft, upper, lowerCaption, lower, reset,        \
                handler)                                                                           \
    Lbl(heading, panel, 220, 7, 133, 20, "Zusammenfassung", Heading),                              \
        Lbl(upperCaption, panel, upperLeft, 30, 209, 20,                                           \
            "Anzahl der richtigen Antworten:", GreenCounter),                                      \
        Lbl(upper, panel, 230, 29, 71, 20, "noch keine", GreenCounter),                            \
        Lbl(lowerCaption, panel, 14, 58, 205, 20, "Anzahl der falschen Antworten:", RedCounter),   \
        Lbl(lower, panel, 230, 58, 71, 20, "noch keine", RedCounter),                              \
        Btn(reset, panel, 410, 30, 94, 31, "zurücksetzen", 0, handler)

// Labels come first on every page so that they lie beneath its windowed controls, and a
// level frame comes before the level buttons that lie on it.
const std::array kRows{
    ControlRow{"PageControl1", PageControl, "", 12, 9, 826, 427, "", Window, L, 0, false, nullptr,
               nullptr},

    // "Addition"
    Page("TabSheet1", "Addition"),
    Lbl("Label6", "TabSheet1", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label7", "TabSheet1", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label8", "TabSheet1", 219, 280, 23, 45, "+", Task),
    Lbl("Label9", "TabSheet1", 251, 280, 72, 45, "xxxx", Task, R),
    Lbl("Label10", "TabSheet1", 366, 280, 23, 45, "=", Task),
    Lbl("Label11", "TabSheet1", 398, 340, 143, 41, "ERGEBNIS", Result),
    Group("RadioGroup1", "TabSheet1", 0),
    Radio("RadioButton2", "TabSheet1", 20, 63, 54, 21, "0-20", 1, false, &TForm1::RadioButtonClick),
    Radio("RadioButton3", "TabSheet1", 110, 34, 54, 21, "0-50", 2, false,
          &TForm1::RadioButtonClick),
    Radio("RadioButton4", "TabSheet1", 110, 63, 72, 21, "0-100", 3, false,
          &TForm1::RadioButtonClick),
    Radio("RadioButton5", "TabSheet1", 190, 34, 85, 21, "ab 100", 4, false,
          &TForm1::RadioButtonClick),
    Pnl("Panel1", "TabSheet1", 283, 5),
    SUMMARY("Panel1", "Label1", "Label2", 14, "Label3", "Label4", "Label5", "Button2",
            &TForm1::Button2Click),
    Btn("Button1", "TabSheet1", 570, 276, 151, 46, "überprüfen", 6, &TForm1::Button1Click),
    Edt("Edit1", "TabSheet1", 7, &TForm1::Edit1KeyPress),
    Radio("RadioButton1", "TabSheet1", 20, 34, 54, 21, "0-10", 8, true, &TForm1::RadioButtonClick),

    // "Subtraktion"
    Page("TabSheet2", "Subtraktion"),
    Lbl("Label17", "TabSheet2", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label18", "TabSheet2", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label19", "TabSheet2", 219, 280, 13, 45, "-", Task),
    Lbl("Label20", "TabSheet2", 251, 280, 72, 45, "xxxx", Task, R),
    Lbl("Label21", "TabSheet2", 366, 280, 23, 45, "=", Task),
    Lbl("Label22", "TabSheet2", 398, 340, 143, 41, "ERGEBNIS", Result),
    Group("RadioGroup2", "TabSheet2", 0),
    Radio("RadioButton6", "TabSheet2", 20, 34, 54, 21, "0-10", 1, true,
          &TForm1::RadioButtonSubClick),
    Radio("RadioButton7", "TabSheet2", 20, 63, 54, 21, "0-20", 2, false,
          &TForm1::RadioButtonSubClick),
    Radio("RadioButton8", "TabSheet2", 110, 34, 54, 21, "0-50", 3, false,
          &TForm1::RadioButtonSubClick),
    Radio("RadioButton9", "TabSheet2", 110, 63, 72, 21, "0-100", 4, false,
          &TForm1::RadioButtonSubClick),
    Radio("RadioButton10", "TabSheet2", 190, 34, 71, 21, "ab 100", 5, false,
          &TForm1::RadioButtonSubClick),
    Pnl("Panel2", "TabSheet2", 283, 6),
    SUMMARY("Panel2", "Label12", "Label13", 13, "Label14", "Label15", "Label16", "Button3",
            &TForm1::Button3Click),
    Edt("Edit2", "TabSheet2", 7, &TForm1::Edit2KeyPress),
    Btn("Button4", "TabSheet2", 570, 276, 151, 46, "überprüfen", 8, &TForm1::Button4Click),

    // "Multiplikation"
    Page("TabSheet3", "Multiplikation"),
    Lbl("Label28", "TabSheet3", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label29", "TabSheet3", 121, 280, 72, 45, "xxxx", Task),
    Lbl("Label30", "TabSheet3", 219, 280, 18, 45, "x", Task),
    Lbl("Label31", "TabSheet3", 251, 280, 72, 45, "xxxx", Task, R),
    Lbl("Label32", "TabSheet3", 366, 280, 23, 45, "=", Task),
    Lbl("Label33", "TabSheet3", 398, 340, 143, 41, "ERGEBNIS", Result),
    Group("RadioGroup3", "TabSheet3", 0),
    Radio("RadioButton11", "TabSheet3", 20, 34, 161, 21, "kleines Einmaleins", 1, true,
          &TForm1::RadioButtonMulClick),
    Radio("RadioButton12", "TabSheet3", 20, 63, 161, 21, "großes Einmaleins", 2, false,
          &TForm1::RadioButtonMulClick),
    Pnl("Panel3", "TabSheet3", 282, 3),
    SUMMARY("Panel3", "Label23", "Label24", 13, "Label25", "Label26", "Label27", "Button5",
            &TForm1::Button5Click),
    Edt("Edit3", "TabSheet3", 4, &TForm1::Edit3KeyPress),
    Btn("Button6", "TabSheet3", 570, 276, 151, 46, "überprüfen", 5, &TForm1::Button6Click),

    // "Division"
    Page("TabSheet4", "Division"),
    Lbl("Label39", "TabSheet4", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label40", "TabSheet4", 119, 279, 72, 45, "xxxx", Task),
    Lbl("Label41", "TabSheet4", 219, 280, 9, 45, ":", Task),
    Lbl("Label42", "TabSheet4", 251, 280, 72, 45, "xxxx", Task, R),
    Lbl("Label43", "TabSheet4", 366, 280, 23, 45, "=", Task),
    Lbl("Label44", "TabSheet4", 398, 340, 143, 41, "ERGEBNIS", Result),
    Group("RadioGroup4", "TabSheet4", 0),
    Radio("RadioButton13", "TabSheet4", 20, 34, 161, 21, "kleines Einmaleins", 1, true,
          &TForm1::RadioButtonDivClick),
    Radio("RadioButton14", "TabSheet4", 20, 63, 161, 21, "großes Einmaleins", 2, false,
          &TForm1::RadioButtonDivClick),
    Pnl("Panel4", "TabSheet4", 282, 3),
    SUMMARY("Panel4", "Label34", "Label35", 13, "Label36", "Label37", "Label38", "Button7",
            &TForm1::Button7Click),
    Edt("Edit4", "TabSheet4", 4, &TForm1::Edit4KeyPress),
    Btn("Button8", "TabSheet4", 570, 276, 151, 46, "überprüfen", 5, &TForm1::Button8Click),

    // "Wurzeln"
    Page("TabSheet5", "Wurzeln"),
    Lbl("Label50", "TabSheet5", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label54", "TabSheet5", 106, 279, 172, 45, "Wurzel aus", Task, R),
    Lbl("Label51", "TabSheet5", 286, 279, 72, 45, "xxxx", Task, R),
    Lbl("Label52", "TabSheet5", 366, 280, 23, 45, "=", Task),
    Lbl("Label53", "TabSheet5", 398, 340, 143, 41, "ERGEBNIS", Result),
    Pnl("Panel5", "TabSheet5", 279, 0),
    SUMMARY("Panel5", "Label45", "Label46", 13, "Label47", "Label48", "Label49", "Button9",
            &TForm1::Button9Click),
    Edt("Edit5", "TabSheet5", 1, &TForm1::Edit5KeyPress),
    Btn("Button10", "TabSheet5", 570, 274, 151, 46, "überprüfen", 2, &TForm1::Button10Click),
    Group("RadioGroup5", "TabSheet5", 3),
    Radio("RadioButton15", "TabSheet5", 20, 34, 161, 21, "kleines Einmaleins", 4, true,
          &TForm1::RadioButtonWurzelClick),
    Radio("RadioButton16", "TabSheet5", 20, 63, 161, 21, "großes Einmaleins", 5, false,
          &TForm1::RadioButtonWurzelClick),

    // "Quadratzahlen"
    Page("TabSheet6", "Quadratzahlen"),
    Lbl("Label60", "TabSheet6", 20, 134, 153, 20, "Deine Aufgabe lautet:", Heading),
    Lbl("Label63", "TabSheet6", 149, 279, 72, 45, "xxxx", Task, R),
    Lbl("Label62", "TabSheet6", 250, 279, 104, 45, "hoch 2", Task, R),
    Lbl("Label64", "TabSheet6", 366, 279, 23, 45, "=", Task),
    Lbl("Label61", "TabSheet6", 398, 340, 143, 41, "ERGEBNIS", Result),
    Group("RadioGroup6", "TabSheet6", 0),
    Radio("RadioButton17", "TabSheet6", 20, 34, 161, 21, "kleines Einmaleins", 1, true,
          &TForm1::RadioButtonQuadClick),
    Radio("RadioButton18", "TabSheet6", 20, 63, 161, 19, "großes Einmaleins", 2, false,
          &TForm1::RadioButtonQuadClick),
    Pnl("Panel6", "TabSheet6", 279, 3),
    SUMMARY("Panel6", "Label55", "Label56", 13, "Label57", "Label58", "Label59", "Button11",
            &TForm1::Button11Click),
    Edt("Edit6", "TabSheet6", 4, &TForm1::Edit6KeyPress),
    Btn("Button12", "TabSheet6", 570, 274, 151, 46, "überprüfen", 5, &TForm1::Button12Click),

    // "Primzahlen"
    Page("TabSheet7", "Primzahlen"),
    Lbl("Label65", "TabSheet7", 219, 169, 435, 45, "Ist diese Zahl eine Primzahl?", Task, R),
    Lbl("Label71", "TabSheet7", 409, 222, 72, 45, "xxxx", Task, R),
    Lbl("Label72", "TabSheet7", 368, 347, 143, 41, "ERGEBNIS", Result),
    Pnl("Panel7", "TabSheet7", 279, 0),
    SUMMARY("Panel7", "Label66", "Label67", 13, "Label68", "Label69", "Label70", "Button13",
            &TForm1::Button13Click),
    Btn("Button14", "TabSheet7", 219, 270, 121, 81, "JA", 1, &TForm1::Button14Click),
    Btn("Button15", "TabSheet7", 533, 270, 121, 81, "NEIN", 2, &TForm1::Button15Click),
    Group("RadioGroup7", "TabSheet7", 3),
    Radio("RadioButton19", "TabSheet7", 20, 34, 161, 21, "Primzahlen bis 50", 4, true,
          &TForm1::RadioButtonPrimClick),
    Radio("RadioButton20", "TabSheet7", 20, 63, 161, 19, "Primzahlen ab 50", 5, false,
          &TForm1::RadioButtonPrimClick),
};

#undef SUMMARY

} // namespace

// The span refers to kRows itself and copies nothing; the array has static storage, so callers may
// keep the span and walk it repeatedly, as BuildLayout does, forwards for making the controls and
// backwards for lowering the labels.
std::span<const ControlRow> LayoutRows() { return kRows; }
