// The window's fonts, whether the system's font configuration knows Lato or not: the text is
// drawn in Lato, regular and bold, and measures as the layout was made for. CTest runs this
// once as the system is and once with a font configuration that holds no Lato.

#include "TestMain.h"

#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

class FontsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyRoleIsDrawnInLato_data() {
        QTest::addColumn<FontRole>("role");
        QTest::addColumn<bool>("bold");
        QTest::newRow("window, regular") << FontRole::Window << false;
        QTest::newRow("heading, bold") << FontRole::Heading << true;
        QTest::newRow("task, bold") << FontRole::Task << true;
        QTest::newRow("entry, regular") << FontRole::Entry << false;
    }

    void everyRoleIsDrawnInLato() {
        QFETCH(FontRole, role);
        QFETCH(bool, bold);
        if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))) {
            QSKIP("this system has Segoe UI, which the window takes as it is");
        }
        const QFontInfo drawn(MakeFont(role, DesignPixelHeight(role)));
        QCOMPARE(drawn.family(), QStringLiteral("Lato"));
        QCOMPARE(drawn.bold(), bold);
        // A real bold face, not regular made thicker.
        QCOMPARE(drawn.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    }

    // The longest counter caption at the window's 15 px is 209 px wide in Lato, the width its
    // label has in the layout.
    void counterCaptionMeasuresAsDesigned() {
        if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))) {
            QSKIP("this system has Segoe UI, which the window takes as it is");
        }
        const QFontMetrics metrics(MakeFont(FontRole::GreenCounter, 15));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Anzahl der richtigen Antworten:")), 209);
    }
};

QUINTARO_WINDOW_TEST_MAIN(FontsTest)
#include "FontsTest.moc"
