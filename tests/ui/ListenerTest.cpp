// Where no screen reader watches the window itself (in the browser), the announcer's listener
// hears what a desktop screen reader would say: the control that takes the focus with its
// name, kind and, for the answer field, the task; and every announcement after an answer, a
// level change, a reset and a page change, at the moment it is made. Accessibility stays off
// here, as in the browser, where Qt has no bridge to a screen reader.

#include "Pages.h"
#include "TestMain.h"
#include "WindowFacts.h"
#include "WindowTesting.h"

#include "Accessibility.h"
#include "Announcer.h"

#include <QAccessible>
#include <QTabBar>
#include <QtTest>

#include <utility>

using namespace quintaro::testing;

namespace {

const QString kLevelFrame = QStringLiteral("Bitte wähle deinen Schwierigkeitsgrad!");

QStringList& Heard() {
    static QStringList heard;
    return heard;
}

// What the listener heard since the last call, once the running events are handled.
QStringList HeardNow() {
    QCoreApplication::processEvents();
    return std::exchange(Heard(), {});
}

// The task on show on a page with two numbers, as it is read.
QString TaskOnShow(const TForm1& window, const PageControls& page) {
    return SpokenTask(page.caption, {Find<TLabel>(window, page.first)->text(),
                                     Find<TLabel>(window, page.second)->text()});
}

QString AdditionTask(const TForm1& window) { return TaskOnShow(window, Pages().front()); }

int AdditionAnswer(const TForm1& window) {
    const PageControls& page = Pages().front();
    return Find<TLabel>(window, page.first)->text().toInt() +
           Find<TLabel>(window, page.second)->text().toInt();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// Presses Tab (Shift+Tab with ShiftModifier) until the listener hears a control whose
// sentence starts with `name`; that sentence.
QString TabTo(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int step = 0; step < 12; ++step) {
        Press(Qt::Key_Tab, modifiers);
        for (const QString& line : HeardNow()) {
            if (line.startsWith(name + u'.')) {
                return line;
            }
        }
    }
    return QString();
}

} // namespace

class ListenerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(!QAccessible::isActive());
        Announcer::SetListener([](const QString& said) { Heard() << said; });
    }

    void cleanupTestCase() { Announcer::SetListener(nullptr); }

    void theListenerHearsFocusAndAnnouncements() {
        auto window = ShowWindow();
        FollowFocus(window.get());
        const PageControls& addition = Pages().front();
        TEdit* field = Find<TEdit>(*window, addition.entry);
        HeardNow();

        // Tab onto the answer field: its name, its kind, the task.
        QCOMPARE(TabTo(QStringLiteral("Deine Antwort")),
                 QStringLiteral("Deine Antwort. Eingabefeld. %1.").arg(AdditionTask(*window)));
        QVERIFY(field->hasFocus());

        // A wrong answer: one message, as the desktop's notification says it.
        const QString task = AdditionTask(*window);
        QTest::keyClicks(field, QString::number(AdditionAnswer(*window) + 1));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(HeardNow(),
                 QStringList{QStringLiteral("Falsch gerechnet. %1 Die Aufgabe bleibt. %2")
                                 .arg(SpokenTally("noch keine", "1"), task)});

        // The right answer: the next task, which is the one on show afterwards.
        QTest::keyClicks(field, QString::number(AdditionAnswer(*window)));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(HeardNow(), QStringList{QStringLiteral("Richtig gerechnet. %1 Nächste Aufgabe. %2")
                                             .arg(SpokenTally("1", "1"), AdditionTask(*window))});

        // The chosen level button, then Down: the newly chosen one, then the announcement.
        QCOMPARE(TabTo(QStringLiteral("0 bis 10")),
                 QStringLiteral("0 bis 10. Auswahlknopf, ausgewählt. %1").arg(kLevelFrame));
        Press(Qt::Key_Down);
        QCOMPARE(
            HeardNow(),
            (QStringList{
                QStringLiteral("0 bis 20. Auswahlknopf, ausgewählt. %1").arg(kLevelFrame),
                QStringLiteral("0 bis 20 gewählt. Neue Aufgabe. %1").arg(AdditionTask(*window))}));

        // The reset moves the focus to the answer field: that first, the announcement last.
        QCOMPARE(TabTo(QStringLiteral("zurücksetzen")), QStringLiteral("zurücksetzen. Knopf."));
        Press(Qt::Key_Space);
        QCOMPARE(HeardNow(),
                 (QStringList{
                     QStringLiteral("Deine Antwort. Eingabefeld. %1.").arg(AdditionTask(*window)),
                     QStringLiteral("Zurückgesetzt. %1 Die Aufgabe bleibt. %2")
                         .arg(SpokenTally("noch keine", "noch keine"), AdditionTask(*window))}));

        // Ctrl+Tab: whatever takes the focus on the new page, the page's name and task last.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        const QStringList heard = HeardNow();
        QVERIFY2(!heard.isEmpty(), "Ctrl+Tab is said");
        const PageControls& subtraction = PageAt(1);
        QVERIFY2(heard.last() == subtraction.caption + ". " + TaskOnShow(*window, subtraction),
                 qPrintable(heard.join(u'|')));
    }

    void theRowOfTabsSaysTheTabItMovesTo() {
        auto window = ShowWindow();
        FollowFocus(window.get());
        ClickTab(*window, 1);
        Find<TEdit>(*window, Pages().at(1).entry)->setFocus(Qt::MouseFocusReason);
        HeardNow();
        QCOMPARE(TabTo(QStringLiteral("Subtraktion"), Qt::ShiftModifier),
                 QStringLiteral("Subtraktion. Seitenreiter."));
        QVERIFY(window->findChild<QTabBar*>()->hasFocus());
        Press(Qt::Key_Right);
        const QStringList heard = HeardNow();
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard[0], QStringLiteral("Multiplikation. Seitenreiter."));
        QVERIFY2(heard[1].startsWith(QStringLiteral("Multiplikation. ")) &&
                     heard[1].contains(QStringLiteral(" mal ")),
                 qPrintable(heard[1]));
    }
};

QUINTARO_WINDOW_TEST_MAIN(ListenerTest)
#include "ListenerTest.moc"
