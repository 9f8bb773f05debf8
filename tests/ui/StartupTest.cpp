#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"

#include <QtTest>

using namespace quintaro::testing;

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countersAreGreenAndRed() {
        auto window = ShowWindow();
        QCOMPARE(TextColour(Find<TLabel>(*window, "Label2")), QColor(0, 128, 0));
        QCOMPARE(TextColour(Find<TLabel>(*window, "Label5")), QColor(255, 0, 0));
    }
};

QUINTARO_WINDOW_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
