#pragma once
// The seven pages: which control of the window plays which part on which page. Written down
// here by hand, and not read from the window's own table, so that a control the window puts
// on another page or in another part is caught.
// Every window test takes its controls from here.

#include "quintaro/ExerciseKind.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quintaro::testing {

// The controls of one page by their part; empty where the page has no such part.
struct PageControls {
    ExerciseKind kind;
    int index;       // its place in the row of tabs
    QString sheet;   // "TabSheet1"
    QString caption; // "Addition"
    QString heading; // "Deine Aufgabe lautet:"
    QString first;   // the number asked about, or the first of two
    QString sign;    // "+", "-", "x", ":", "Wurzel aus", "hoch 2"
    QString second;  // the second of two numbers
    QString equals;
    QString question;   // "Ist diese Zahl eine Primzahl?"
    QString result;     // the verdict
    QString frame;      // the level frame
    QStringList levels; // level 1 first
    QString panel;
    QString panelHeading;
    QString upperCaption;
    QString upper; // right answers
    QString lowerCaption;
    QString lower; // wrong answers
    QString reset;
    QString check;
    QString entry;
    QString yes;
    QString no;

    bool IsPrime() const { return kind == ExerciseKind::Prim; }
};

// The pages in the order of their tabs.
const std::vector<PageControls>& Pages();
const PageControls& PageOf(ExerciseKind kind);
// The page of tab `tab`, 0 for "Addition".
const PageControls& PageAt(int tab);
// The six pages that are answered with a number.
std::vector<PageControls> AnswerPages();

// What kind of control a control is.
enum class Kind { PageControl, Page, Label, Frame, LevelButton, Panel, Button, Entry };

struct DescribedControl {
    QString name;
    Kind kind;
    QString parent; // "Form1" for the page control
    QString page;   // the page it stands on; empty for the page control
    QString part;   // "task heading", "level 2", "reset button", ...
};

// Every control of the window but the timer: the page control, then page by page.
const std::vector<DescribedControl>& DescribedControls();
const DescribedControl* Described(const QString& name);

} // namespace quintaro::testing
