// Where the window opens: fully on the free area of its screen, moved from where the system
// put it by as little as possible.

#include "TestMain.h"
#include "WindowPlacement.h"
#include "WindowTesting.h"

#include <QScreen>
#include <QtTest>

using namespace quintaro::testing;

// Checks the placement first as plain arithmetic on rectangles, then on a real window. The table
// rows feed PlaceInside a frame and a free area and compare the top-left corner it returns. The
// last test pushes a TForm1 past two edges, calls KeepOnScreen before showing it, and measures the
// frame once the window is exposed.
class PlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeInside_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");

        const QRect screen(0, 0, 1280, 1024);
        // The window of 144 pixels per inch where Wine first put it.
        QTest::newRow("past the right edge")
            << QRect(320, 272, 1024, 578) << screen << QPoint(256, 272);
        QTest::newRow("fits, stays") << QRect(320, 272, 686, 396) << screen << QPoint(320, 272);
        // 594 + 686 = 1280 and 628 + 396 = 1024: the last pixels lie exactly on the screen's
        // edges, which still counts as inside.
        QTest::newRow("touches the corner, stays")
            << QRect(594, 628, 686, 396) << screen << QPoint(594, 628);
        QTest::newRow("past the bottom, above a taskbar")
            << QRect(100, 700, 686, 396) << QRect(0, 0, 1280, 984) << QPoint(100, 588);
        QTest::newRow("above and left of the screen")
            << QRect(-50, -20, 686, 396) << screen << QPoint(0, 0);
        QTest::newRow("a taskbar at the top")
            << QRect(10, 0, 686, 396) << QRect(0, 40, 1280, 984) << QPoint(10, 40);
        // The area's own origin counts: x becomes 1280 + 1280 - 1024 = 1536, y becomes 1024 - 578
        // = 446.
        QTest::newRow("second screen to the right")
            << QRect(2400, 500, 1024, 578) << QRect(1280, 0, 1280, 1024) << QPoint(1536, 446);
        // Aligning right and bottom would give -224 and -100; the top left corner wins over them.
        QTest::newRow("larger than the screen: title bar on it")
            << QRect(100, 100, 1024, 700) << QRect(0, 0, 800, 600) << QPoint(0, 0);
    }

    void placeInside() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(PlaceInside(frame, available), expected);
    }

    // The real window, created and put half off its screen, opens fully on it.
    void windowOpensOnItsScreen() {
        auto window = std::make_unique<TForm1>();
        const QRect free = window->screen()->availableGeometry();
        window->move(free.right() - window->width() / 2, free.bottom() - window->height() / 2);
        // Without this check the test could pass on a window that needed no move.
        QVERIFY(!free.contains(window->frameGeometry()));

        KeepOnScreen(*window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(free.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
        // Pushed out past the right and bottom, the window moved least ends flush with both edges.
        QCOMPARE(window->frameGeometry().right(), free.right());
        QCOMPARE(window->frameGeometry().bottom(), free.bottom());
    }
};

QUINTARO_WINDOW_TEST_MAIN(PlacementTest)
#include "PlacementTest.moc"
