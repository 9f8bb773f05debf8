/*
 * Holds the hand-written table of pages and derives the other views from it: one page by exercise
 * kind or tab, the pages answered with a number, and a flat list of controls with their parent and
 * part. The table and the list are function-local statics, built on first use and then shared as
 * const, so references and pointers into them stay valid. The list is built from the table, so a
 * control is renamed or moved in the table alone.
 */
#include "Pages.h"

namespace quintaro::testing {

// Each row fills PageControls by position, so a part the page lacks still needs its empty string;
// without it the later names would shift to other parts. A row's position must equal its `index`,
// because PageAt looks up by position.
const std::vector<PageControls>& Pages() {
    // clang-format off
    static const std::vector<PageControls> pages{
        {ExerciseKind::Add, 0, "TabSheet1", "Addition",
         "Label6", "Label7", "Label8", "Label9", "Label10", "", "Label11", "RadioGroup1",
         {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"},
         "Panel1", "Label1", "Label2", "Label3", "Label4", "Label5", "Button2",
         "Button1", "Edit1", "", ""},
        {ExerciseKind::Sub, 1, "TabSheet2", "Subtraktion",
         "Label17", "Label18", "Label19", "Label20", "Label21", "", "Label22", "RadioGroup2",
         {"RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10"},
         "Panel2", "Label12", "Label13", "Label14", "Label15", "Label16", "Button3",
         "Button4", "Edit2", "", ""},
        {ExerciseKind::Mul, 2, "TabSheet3", "Multiplikation",
         "Label28", "Label29", "Label30", "Label31", "Label32", "", "Label33", "RadioGroup3",
         {"RadioButton11", "RadioButton12"},
         "Panel3", "Label23", "Label24", "Label25", "Label26", "Label27", "Button5",
         "Button6", "Edit3", "", ""},
        {ExerciseKind::Div, 3, "TabSheet4", "Division",
         "Label39", "Label40", "Label41", "Label42", "Label43", "", "Label44", "RadioGroup4",
         {"RadioButton13", "RadioButton14"},
         "Panel4", "Label34", "Label35", "Label36", "Label37", "Label38", "Button7",
         "Button8", "Edit4", "", ""},
        {ExerciseKind::Wurzel, 4, "TabSheet5", "Wurzeln",
         "Label50", "Label51", "Label54", "", "Label52", "", "Label53", "RadioGroup5",
         {"RadioButton15", "RadioButton16"},
         "Panel5", "Label45", "Label46", "Label47", "Label48", "Label49", "Button9",
         "Button10", "Edit5", "", ""},
        {ExerciseKind::Quad, 5, "TabSheet6", "Quadratzahlen",
         "Label60", "Label63", "Label62", "", "Label64", "", "Label61", "RadioGroup6",
         {"RadioButton17", "RadioButton18"},
         "Panel6", "Label55", "Label56", "Label57", "Label58", "Label59", "Button11",
         "Button12", "Edit6", "", ""},
        {ExerciseKind::Prim, 6, "TabSheet7", "Primzahlen",
         "", "Label71", "", "", "", "Label65", "Label72", "RadioGroup7",
         {"RadioButton19", "RadioButton20"},
         "Panel7", "Label66", "Label67", "Label68", "Label69", "Label70", "Button13",
         "", "", "Button14", "Button15"},
    };
    // clang-format on
    return pages;
}

// IndexOf has to give the row's position in the table; at() throws std::out_of_range past the last
// row.
const PageControls& PageOf(ExerciseKind kind) { return Pages().at(IndexOf(kind)); }

// Tabs run from 0 to 6. The cast turns a negative tab into a huge std::size_t, so at() throws for
// -1 as it does for 7.
const PageControls& PageAt(int tab) { return Pages().at(static_cast<std::size_t>(tab)); }

// Returns copies in tab order. A page's tab is its `index`, not its position in this vector.
std::vector<PageControls> AnswerPages() {
    std::vector<PageControls> pages;
    for (const PageControls& page : Pages()) {
        if (!page.IsPrime()) {
            pages.push_back(page);
        }
    }
    return pages;
}

const std::vector<DescribedControl>& DescribedControls() {
    static const std::vector<DescribedControl> controls = [] {
        std::vector<DescribedControl> all{
            {"PageControl1", Kind::PageControl, "Form1", "", "page control"}};
        for (const PageControls& page : Pages()) {
            const auto add = [&](const QString& name, Kind kind, const QString& parent,
                                 const QString& part) {
                // Parts the page lacks are dropped here, so the calls below can name every part
                // for every page.
                if (!name.isEmpty()) {
                    all.push_back({name, kind, parent, page.sheet, part});
                }
            };
            const QString& sheet = page.sheet;
            add(sheet, Kind::Page, "PageControl1", "page");
            add(page.heading, Kind::Label, sheet, "task heading");
            // On the one-number pages the number stands where the second number stands on
            // "Wurzeln" and where the first stands on the others; it is "the task label" on both.
            const bool twoNumbers = !page.second.isEmpty();
            // Label6 on "Addition" has Label8 as its partner and becomes "first task label";
            // Label51 on "Wurzeln" has none and becomes "task label".
            add(page.first, Kind::Label, sheet,
                page.IsPrime() ? "number asked about"
                               : (twoNumbers ? "first task label" : "task label"));
            add(page.sign, Kind::Label, sheet, "operator label");
            add(page.second, Kind::Label, sheet, "second task label");
            add(page.equals, Kind::Label, sheet, "equals label");
            add(page.question, Kind::Label, sheet, "question label");
            add(page.result, Kind::Label, sheet, "result label");
            add(page.frame, Kind::Frame, sheet, "level frame");
            for (qsizetype level = 0; level < page.levels.size(); ++level) {
                // Part names count levels from 1: RadioButton6, at position 0 of its page, becomes
                // "level 1".
                add(page.levels[level], Kind::LevelButton, sheet,
                    QStringLiteral("level %1").arg(level + 1));
            }
            add(page.panel, Kind::Panel, sheet, "summary panel");
            // The panel's contents take the panel as parent but keep the sheet as page: Label1
            // gets "Panel1" and "TabSheet1".
            add(page.panelHeading, Kind::Label, page.panel, "panel heading");
            add(page.upperCaption, Kind::Label, page.panel, "upper counter caption");
            add(page.upper, Kind::Label, page.panel, "upper counter");
            add(page.lowerCaption, Kind::Label, page.panel, "lower counter caption");
            add(page.lower, Kind::Label, page.panel, "lower counter");
            add(page.reset, Kind::Button, page.panel, "reset button");
            add(page.check, Kind::Button, sheet, "check button");
            add(page.entry, Kind::Entry, sheet, "entry field");
            add(page.yes, Kind::Button, sheet, "answer button yes");
            add(page.no, Kind::Button, sheet, "answer button no");
        }
        return all;
    }();
    return controls;
}

// Compares names exactly, case included, and gives null for a name not in the list, the empty one
// included.
const DescribedControl* Described(const QString& name) {
    for (const DescribedControl& control : DescribedControls()) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace quintaro::testing
