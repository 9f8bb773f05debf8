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

QColor TextColour(const QWidget* label) {
    return label->palette().color(QPalette::Active, label->foregroundRole());
}

void ClickTab(TForm1& window, int index) {
    QTabBar* tabs = window.PageControl1()->TabRow();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

} // namespace quintaro::testing
