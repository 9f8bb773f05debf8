#pragma once
// Helpers for the window tests: a shown window with a known random source, controls by
// name, and the few reads every test needs.

#include "Containers.h"
#include "Pages.h"
#include "Unit1.h"

#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace quintaro::testing {

// Makes the window with `random` (a fixed seed when null), shows it and waits until it is
// exposed and active, as the program does at start.
std::unique_ptr<TForm1> ShowWindow(std::unique_ptr<RandomSource> random = nullptr);

// The control `name` of `window`; fails the test when there is none of that type.
template <class T> T* Find(const TForm1& window, const QString& name) {
    auto* control = window.Control<T>(name);
    if (control == nullptr) {
        qFatal("no control %s of the expected kind", qPrintable(name));
    }
    return control;
}

// The same for a part that not every page has: null for an empty name.
template <class T> T* FindIfAny(const TForm1& window, const QString& name) {
    return name.isEmpty() ? nullptr : Find<T>(window, name);
}

// The controls of one page as widgets; null where the page has no such part.
struct PageWidgets {
    TTabSheet* sheet = nullptr;
    TEdit* entry = nullptr;
    TButton* check = nullptr;
    TButton* reset = nullptr;
    TButton* yes = nullptr;
    TButton* no = nullptr;
    TLabel* result = nullptr;
    TLabel* upper = nullptr;
    TLabel* lower = nullptr;
    TLabel* first = nullptr;
    TLabel* second = nullptr;
    QList<TRadioButton*> levels; // level 1 first
};

// The widgets of `page` in `window`; fails the test when one of them is missing.
PageWidgets WidgetsOf(const TForm1& window, const PageControls& page);

// The colour a label writes its text in.
QColor TextColour(const QWidget* label);

// Clicks a tab of the row of tabs, as the mouse would.
void ClickTab(TForm1& window, int index);

// Right-clicks `control` as the mouse does and hands the context menu that opens to `use`;
// the menu is closed afterwards, unless `use` closed it. False when no menu opened.
bool UseContextMenu(QWidget* control, const std::function<void(QMenu& menu)>& use);

// What a menu's entries read as drawn, without the marks of their access keys: each entry's
// words and, after a tab, its shortcut; separators are left out.
QStringList EntriesOf(const QMenu& menu);

} // namespace quintaro::testing
