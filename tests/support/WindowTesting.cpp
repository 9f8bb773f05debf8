#include "WindowTesting.h"

#include "Containers.h"

#include <QTabBar>
#include <QTest>

namespace quintaro::testing {

std::unique_ptr<TForm1> ShowWindow(std::unique_ptr<RandomSource> random) {
    if (!random) {
        random = std::make_unique<SeededRandom>(20261216);
    }
    auto window = std::make_unique<TForm1>(std::move(random));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("the window was never exposed");
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qFatal("the window never became active");
    }
    return window;
}

PageWidgets WidgetsOf(const TForm1& window, const PageControls& page) {
    PageWidgets widgets;
    widgets.sheet = Find<TTabSheet>(window, page.sheet);
    widgets.entry = FindIfAny<TEdit>(window, page.entry);
    widgets.check = FindIfAny<TButton>(window, page.check);
    widgets.reset = Find<TButton>(window, page.reset);
    widgets.yes = FindIfAny<TButton>(window, page.yes);
    widgets.no = FindIfAny<TButton>(window, page.no);
    widgets.result = Find<TLabel>(window, page.result);
    widgets.upper = Find<TLabel>(window, page.upper);
    widgets.lower = Find<TLabel>(window, page.lower);
    widgets.first = Find<TLabel>(window, page.first);
    widgets.second = FindIfAny<TLabel>(window, page.second);
    for (const QString& level : page.levels) {
        widgets.levels.append(Find<TRadioButton>(window, level));
    }
    return widgets;
}

QColor TextColour(const QWidget* label) {
    return label->palette().color(QPalette::Active, label->foregroundRole());
}

void ClickTab(TForm1& window, int index) {
    QTabBar* tabs = window.PageControl1()->TabRow();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

} // namespace quintaro::testing
