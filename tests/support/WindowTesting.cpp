#include "WindowTesting.h"

#include "Containers.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

bool UseContextMenu(QWidget* control, const std::function<void(QMenu& menu)>& use) {
    // The menu runs its own event loop until it closes, so it is used from inside that loop.
    bool opened = false;
    QTimer::singleShot(0, control, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        opened = true;
        use(*menu);
        if (menu->isVisible()) {
            menu->close();
        }
    });
    // Through the window, as the platform delivers a click: the window makes the context menu
    // event of it.
    QWindow* window = control->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                      control->mapTo(control->window(), control->rect().center()));
    QApplication::processEvents();
    // The offscreen platform makes the menu the active window and leaves none active once it
    // has closed; a desktop gives the activation back to the window, as is done here.
    control->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(control->window())) {
        return false;
    }
    return opened;
}

QStringList EntriesOf(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            QString text = action->text();
            entries << text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        }
    }
    return entries;
}

} // namespace quintaro::testing
