// How the controls behave under the keyboard and the mouse: the Tab path of every page, the
// level buttons of a page as one group, entry fields that take typed digits only, push
// buttons that no stray Enter presses, and how buttons paint. The verdict timer has tests of
// its own, against the clock.

#include "Pages.h"
#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"
#include "ScriptedRandom.h"

#include "quintaro/Generators.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

#include <map>

using namespace quintaro::testing;

namespace {

// The first draws make these tasks: 3 + 7, 9 - 4, 6 x 3, 63 : 7, Wurzel aus 25, 7 hoch 2 and
// the prime-page number 37. Every draw after that is a zero, so no test runs out of draws.
std::unique_ptr<TForm1> ShowScriptedWindow() {
    // The eleven values go out in page order: two each for the four arithmetic pages, one each for
    // roots, squares and primes. The pages from Multiplikation on do not show a draw as it is: 5
    // and 2 become 6 x 3, 6 and 8 become 63 : 7 (7 times 9), 4 becomes the root of 25, 6 becomes 7
    // hoch 2 and 35 becomes 37.
    auto script = std::make_unique<ScriptedRandom>(
        std::initializer_list<std::int32_t>{3, 7, 9, 4, 5, 2, 6, 8, 4, 6, 35});
    for (int spare = 0; spare < 40; ++spare) {
        script->Push({0});
    }
    return ShowWindow(std::move(script));
}

// Null when no widget of the application has the focus. FocusedName turns that into a text, but
// Press and Type hand the pointer on unchecked, so call them after a click or a change of tab has
// put the focus somewhere.
QWidget* Focused() { return QApplication::focusWidget(); }

// The focused control by name; the row of tabs is "tabs".
QString FocusedName(const TForm1& window) {
    QWidget* focused = Focused();
    if (focused == nullptr) {
        // A name no control uses, so that a failing comparison tells a lost focus from a wrong
        // one.
        return QStringLiteral("(nothing)");
    }
    // The row of tabs is recognised by its pointer, so the tests do not depend on the object name
    // the tab bar has.
    return focused == window.PageControl1()->TabRow() ? QStringLiteral("tabs")
                                                      : focused->objectName();
}

// Looks the focus up afresh on each call, so in a run of Tab presses each key goes to the control
// the one before it led to.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
}

// With no position given, QTest clicks the middle of the control.
void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Brings `tab` up with a click on its tab, which leaves the focus on the row of tabs.
void ComeFromTheTabs(TForm1& window, int tab) { ClickTab(window, tab); }

// Tabs from the row of tabs until `name` has the focus; false when it never gets it.
bool TabTo(TForm1& window, int tab, const QString& name) {
    // Starts from a known place, so the result does not depend on where the focus was. The name is
    // compared after each press, not before the first one.
    ComeFromTheTabs(window, tab);
    // A round is five stops in the paths tested below, four controls and the row of tabs, so
    // twelve presses go round more than twice. The limit makes an unreachable name end in false
    // and not in an endless loop.
    for (int step = 0; step < 12; ++step) {
        Press(Qt::Key_Tab);
        if (FocusedName(window) == name) {
            return true;
        }
    }
    return false;
}

// Types `text` into the focused control, key by key.
void Type(const QString& text) {
    // Goes through UTF-16 units, so a character outside the basic plane would be split into two
    // keys. Tests that need one send it as the text of a single event.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(Focused(), QString(c));
        } else { // a key of a German keyboard, such as ä
            // Qt's key codes for such letters are those of the capitals, while the text stays as
            // typed: ä (U+00E4) goes out with the key code of Ä (U+00C4) and the text "ä". ß has
            // no single capital here and keeps its own code.
            QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }
}

// Clicks into the entry field and types `text` into it.
void TypeInto(TForm1& window, const QString& entry, const QString& text) {
    // The click gives the field the focus, which Type relies on. With an empty text this does no
    // more than move the focus there, which the rows with an empty answer make use of.
    Click(Find<TEdit>(window, entry));
    Type(text);
}

// Gets a "wrong" verdict on show on the page of `tab` as a child would get one: the empty
// entry field checked, or on the prime page the answer that does not fit the number.
void ShowWrongVerdict(TForm1& window, int tab) {
    // Changing to the tab comes first, since the controls clicked below have to be on the page in
    // front.
    ClickTab(window, tab);
    const PageControls& page = PageAt(tab);
    if (!page.IsPrime()) {
        // The field is not cleared here, so the caller must not have typed into it. An empty
        // answer is judged wrong whatever the task is.
        Click(Find<TButton>(window, page.check));
        return;
    }
    // The number is read from the label, so this works for whatever was drawn. With 37 on show, a
    // prime, NEIN is the wrong answer and gets the click; with 50 it is JA.
    const int number = Find<TLabel>(window, page.first)->text().toInt();
    Click(Find<TButton>(window, quintaro::IsPrime(number) ? page.no : page.yes));
}

// The level buttons of all pages in one list, so that a test can also see a change on a page it
// did not touch.
QStringList AllRadioButtons() {
    QStringList names;
    for (const PageControls& page : Pages()) {
        names << page.levels;
    }
    return names;
}

// A snapshot by button name. Two of them compare equal when each button has the same state in
// both; the order inside the hash plays no part.
QHash<QString, bool> CheckedStates(const TForm1& window) {
    QHash<QString, bool> states;
    for (const QString& name : AllRadioButtons()) {
        states.insert(name, Find<TRadioButton>(window, name)->isChecked());
    }
    return states;
}

// Counts the clicks of every push button of the window.
class ClickCounter {
public:
    // The spies record from here on, so build the counter after the clicks that set a test up and
    // right before the key under test.
    explicit ClickCounter(const TForm1& window) {
        for (int number = 1; number <= 15; ++number) {
            const QString name = QStringLiteral("Button%1").arg(number);
            spies_.emplace(name, std::make_unique<QSignalSpy>(Find<TButton>(window, name),
                                                              &QAbstractButton::clicked));
        }
    }
    // "Button7 x1" for every button clicked, in button order.
    QStringList Clicked() const {
        QStringList clicked;
        // Counts through the numbers and not through the map, whose keys are sorted as text: there
        // "Button10" comes before "Button2".
        for (int number = 1; number <= 15; ++number) {
            const QString name = QStringLiteral("Button%1").arg(number);
            const auto count = spies_.at(name)->count();
            // Buttons without a click are left out, so a key that presses nothing gives an empty
            // list, and a second click shows as "x2".
            if (count > 0) {
                clicked << QStringLiteral("%1 x%2").arg(name).arg(count);
            }
        }
        return clicked;
    }

private:
    // Held by pointer because a QSignalSpy cannot be copied. The keys are the object names from
    // Button1 to Button15.
    std::map<QString, std::unique_ptr<QSignalSpy>> spies_;
};

// Counts the Enter key presses that reach the objects it watches.
class EnterWatcher final : public QObject {
public:
    // One key press counts once for each watched object it comes by, so a press that travels from
    // the page up to the window counts twice.
    int seen = 0;

protected:
    // Looks at the event and lets it pass: the base class returns false, so the watched object
    // still gets it and the window behaves as it does without the watcher.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt has two codes for it, Key_Return for the main key and Key_Enter for the one on
            // the keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ++seen;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The data tables hold QList<int>, the recorded draws are a vector of 32-bit numbers; this brings
// a row's list to the type that QCOMPARE meets on the other side.
std::vector<std::int32_t> ToDraws(const QList<int>& values) {
    return {values.cbegin(), values.cend()};
}

// `mark` is an earlier value of Requested().size(). What comes back are the requests made since
// then, in order, and an empty vector when there were none.
std::vector<std::int32_t> DrawsSince(const ScriptedRandom& draws, std::size_t mark) {
    const auto& requested = draws.Requested();
    return {requested.cbegin() + static_cast<std::ptrdiff_t>(mark), requested.cend()};
}

} // namespace

// Qt Test runs each slot with a partner ending in _data once per row of the table that partner
// fills. Each test shows a window of its own, so no level, focus or counter carries over from one
// row to the next. The clipboard is shared by the whole application, so the tests that paste set
// it themselves.
class ControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- Tab order ----------------------------------------------------------------------

    void tabVisitsThePageInItsOrder_data() {
        // Each path lists the stops between leaving the row of tabs and coming back to it; the
        // test adds "tabs" itself. A path has one level button, the checked one, because Tab
        // treats the group as a single stop.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("level"); // the level button to check first; "" keeps level 1
        QTest::addColumn<QStringList>("path");
        // With level 1 checked, Addition has its level button at the end of the path; the next two
        // rows show the other levels of the page at its start.
        QTest::newRow("Addition, 0-10")
            << 0 << ""
            << QStringList{PageAt(0).reset, PageAt(0).check, PageAt(0).entry, PageAt(0).levels[0]};
        QTest::newRow("Addition, 0-50: its button comes before the tally")
            << 0 << PageAt(0).levels[2]
            << QStringList{PageAt(0).levels[2], PageAt(0).reset, PageAt(0).check, PageAt(0).entry};
        QTest::newRow("Addition, ab 100")
            << 0 << PageAt(0).levels[4]
            << QStringList{PageAt(0).levels[4], PageAt(0).reset, PageAt(0).check, PageAt(0).entry};
        // On Addition the check button comes before the entry field; on this page and the other
        // calculation pages below the field comes first.
        QTest::newRow("Subtraktion, 0-10")
            << 1 << ""
            << QStringList{PageAt(1).levels[0], PageAt(1).reset, PageAt(1).entry, PageAt(1).check};
        QTest::newRow("Subtraktion, 0-100")
            << 1 << PageAt(1).levels[3]
            << QStringList{PageAt(1).levels[3], PageAt(1).reset, PageAt(1).entry, PageAt(1).check};
        QTest::newRow("Multiplikation, kleines Einmaleins")
            << 2 << ""
            << QStringList{PageAt(2).levels[0], PageAt(2).reset, PageAt(2).entry, PageAt(2).check};
        QTest::newRow("Multiplikation, großes Einmaleins")
            << 2 << PageAt(2).levels[1]
            << QStringList{PageAt(2).levels[1], PageAt(2).reset, PageAt(2).entry, PageAt(2).check};
        QTest::newRow("Division, kleines Einmaleins")
            << 3 << ""
            << QStringList{PageAt(3).levels[0], PageAt(3).reset, PageAt(3).entry, PageAt(3).check};
        QTest::newRow("Division, großes Einmaleins")
            << 3 << PageAt(3).levels[1]
            << QStringList{PageAt(3).levels[1], PageAt(3).reset, PageAt(3).entry, PageAt(3).check};
        QTest::newRow("Wurzeln, kleines Einmaleins: the level comes last")
            << 4 << ""
            << QStringList{PageAt(4).reset, PageAt(4).entry, PageAt(4).check, PageAt(4).levels[0]};
        QTest::newRow("Wurzeln, großes Einmaleins")
            << 4 << PageAt(4).levels[1]
            << QStringList{PageAt(4).reset, PageAt(4).entry, PageAt(4).check, PageAt(4).levels[1]};
        QTest::newRow("Quadratzahlen, kleines Einmaleins")
            << 5 << ""
            << QStringList{PageAt(5).levels[0], PageAt(5).reset, PageAt(5).entry, PageAt(5).check};
        QTest::newRow("Quadratzahlen, großes Einmaleins")
            << 5 << PageAt(5).levels[1]
            << QStringList{PageAt(5).levels[1], PageAt(5).reset, PageAt(5).entry, PageAt(5).check};
        // This page has no entry field and no check button; JA and NEIN take their place in the
        // path.
        QTest::newRow("Primzahlen, bis 50: the level comes last")
            << 6 << ""
            << QStringList{PageAt(6).reset, PageAt(6).yes, PageAt(6).no, PageAt(6).levels[0]};
        QTest::newRow("Primzahlen, ab 50")
            << 6 << PageAt(6).levels[1]
            << QStringList{PageAt(6).reset, PageAt(6).yes, PageAt(6).no, PageAt(6).levels[1]};
    }

    void tabVisitsThePageInItsOrder() {
        QFETCH(int, tab);
        QFETCH(QString, level);
        QFETCH(QStringList, path);

        auto window = ShowWindow();
        ClickTab(*window, tab);
        if (!level.isEmpty()) {
            Click(Find<TRadioButton>(*window, level));
            // Makes sure the row's level is set before the walk, so a failure further down is
            // about the Tab order and not about the click.
            QVERIFY(Find<TRadioButton>(*window, level)->isChecked());
        }
        // Taken after the level is set and before the first Tab, to be compared once both rounds
        // are done.
        const auto levels = CheckedStates(*window);
        // Clicking a level button took the focus off the row of tabs, so it has to be brought back
        // before counting stops.
        ComeFromTheTabs(*window, tab);
        QCOMPARE(FocusedName(*window), QStringLiteral("tabs"));

        QStringList forward;
        // One press more than the path has stops: the fifth press after four controls must land on
        // the row of tabs again, which shows that nothing else on the page takes the focus.
        for (qsizetype step = 0; step <= path.size(); ++step) {
            Press(Qt::Key_Tab);
            forward << FocusedName(*window);
        }
        QCOMPARE(forward, path + QStringList{"tabs"});

        // Goes on from where the round forward ended, on the row of tabs. A path of reset, check,
        // entry, level must come back as level, entry, check, reset and then "tabs".
        QStringList backward;
        for (qsizetype step = 0; step <= path.size(); ++step) {
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            backward << FocusedName(*window);
        }
        QStringList reversed(path.crbegin(), path.crend());
        QCOMPARE(backward, reversed + QStringList{"tabs"});

        // Passing through checks no other level.
        QCOMPARE(CheckedStates(*window), levels);
        // The focus rested on the row of tabs in between, and none of the key presses may have
        // turned the page.
        QCOMPARE(window->PageControl1()->currentIndex(), tab);
    }

    // ---- Level buttons ------------------------------------------------------------------

    // A page's level buttons are one group; its level handler runs once for every button
    // that turns checked, and never for the one that is checked already. The handler is seen
    // through what it does: it draws one new task at the new level and hides the verdict.
    void levelButtonTurnsChecked_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("levels"); // the page's buttons, level 1 first
        QTest::addColumn<QString>("start");      // checked before (level 1, or by a click)
        QTest::addColumn<QString>("way");        // click, code, or the arrow key pressed
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<int>>("draws");     // what the new task draws
        QTest::addColumn<QList<int>>("requested"); // the n of each of those draws
        QTest::addColumn<QStringList>("tasks");    // the task labels after it
        QTest::addColumn<QStringList>("shown");

        const QStringList add = PageAt(0).levels;
        const QStringList sub = PageAt(1).levels;
        const QStringList addTask{PageAt(0).first, PageAt(0).second};
        const QStringList subTask{PageAt(1).first, PageAt(1).second};

        // For 0-50 each number is drawn with n = 51, and an addition task shows its draws
        // unchanged: 17 and 42.
        QTest::newRow("click 0-50 on Addition")
            << 0 << add << PageAt(0).levels[0] << "click" << PageAt(0).levels[2]
            << QList<int>{17, 42} << QList<int>{51, 51} << addTask << QStringList{"17", "42"};
        // The first number is drawn with n = 201. The second has n = 151, one more than the 150
        // just drawn, which fits a subtraction whose result does not go below zero.
        QTest::newRow("click ab 100 on Subtraktion")
            << 1 << sub << PageAt(1).levels[0] << "click" << PageAt(1).levels[4]
            << QList<int>{150, 20} << QList<int>{201, 151} << subTask << QStringList{"150", "20"};
        // The factors are one more than their draws: 14 and 19 show as 15 and 20, and n = 20
        // reaches from 1 to 20.
        QTest::newRow("click großes Einmaleins on Multiplikation")
            << 2 << PageAt(2).levels << PageAt(2).levels[0] << "click" << PageAt(2).levels[1]
            << QList<int>{14, 19} << QList<int>{20, 20}
            << QStringList{PageAt(2).first, PageAt(2).second} << QStringList{"15", "20"};
        // The draws give the divisor and the quotient, each plus one: 11 and 12 become 12 and 13.
        // The label shows their product 156 and the divisor 12, so the division leaves no
        // remainder.
        QTest::newRow("click großes Einmaleins on Division")
            << 3 << PageAt(3).levels << PageAt(3).levels[0] << "click" << PageAt(3).levels[1]
            << QList<int>{11, 12} << QList<int>{20, 20}
            << QStringList{PageAt(3).first, PageAt(3).second} << QStringList{"156", "12"};
        // The draw gives the root and the label its square: 19 becomes 20, shown as 400.
        QTest::newRow("click großes Einmaleins on Wurzeln")
            << 4 << PageAt(4).levels << PageAt(4).levels[0] << "click" << PageAt(4).levels[1]
            << QList<int>{19} << QList<int>{20} << QStringList{PageAt(4).first}
            << QStringList{"400"};
        // Here the number itself is shown, one more than the draw: 12 becomes 13.
        QTest::newRow("click großes Einmaleins on Quadratzahlen")
            << 5 << PageAt(5).levels << PageAt(5).levels[0] << "click" << PageAt(5).levels[1]
            << QList<int>{12} << QList<int>{20} << QStringList{PageAt(5).first}
            << QStringList{"13"};
        // The number is the draw plus 50, so 101 shows as 151, and n = 151 covers 50 to 200.
        QTest::newRow("click Primzahlen ab 50")
            << 6 << PageAt(6).levels << PageAt(6).levels[0] << "click" << PageAt(6).levels[1]
            << QList<int>{101} << QList<int>{151} << QStringList{PageAt(6).first}
            << QStringList{"151"};
        // The "code" rows call setChecked without any mouse click, so they pass only if the
        // handler follows the change of state and not the click.
        QTest::newRow("code checks 0-100 on Addition")
            << 0 << add << PageAt(0).levels[0] << "code" << PageAt(0).levels[3]
            << QList<int>{99, 100} << QList<int>{101, 101} << addTask << QStringList{"99", "100"};
        // Goes back to level 1, so another level has to be set up by a click first; that click
        // draws a task of its own before the row's draws.
        QTest::newRow("code checks 0-10 again on Addition")
            << 0 << add << PageAt(0).levels[2] << "code" << PageAt(0).levels[0] << QList<int>{10, 1}
            << QList<int>{11, 11} << addTask << QStringList{"10", "1"};
        // The lowest draw, 0, gives the lowest number of the level, 50.
        QTest::newRow("code checks Primzahlen ab 50")
            << 6 << PageAt(6).levels << PageAt(6).levels[0] << "code" << PageAt(6).levels[1]
            << QList<int>{0} << QList<int>{151} << QStringList{PageAt(6).first}
            << QStringList{"50"};
        // In the rows with arrow keys, Down and Right go on to the next level of the group, Up and
        // Left back to the one before.
        QTest::newRow("Down from 0-10 to 0-20 on Addition")
            << 0 << add << PageAt(0).levels[0] << "Down" << PageAt(0).levels[1] << QList<int>{20, 5}
            << QList<int>{21, 21} << addTask << QStringList{"20", "5"};
        QTest::newRow("Right from 0-10 to 0-20 on Addition")
            << 0 << add << PageAt(0).levels[0] << "Right" << PageAt(0).levels[1]
            << QList<int>{4, 19} << QList<int>{21, 21} << addTask << QStringList{"4", "19"};
        QTest::newRow("Up from 0-50 to 0-20 on Addition")
            << 0 << add << PageAt(0).levels[2] << "Up" << PageAt(0).levels[1] << QList<int>{12, 13}
            << QList<int>{21, 21} << addTask << QStringList{"12", "13"};
        // The first draw has n = 51 for the level 0-50; the second has 51 as well because the
        // first number is 50.
        QTest::newRow("Left from 0-100 to 0-50 on Subtraktion")
            << 1 << sub << PageAt(1).levels[3] << "Left" << PageAt(1).levels[2] << QList<int>{50, 0}
            << QList<int>{51, 51} << subTask << QStringList{"50", "0"};
        QTest::newRow("Down from kleines to großes Einmaleins on Wurzeln")
            << 4 << PageAt(4).levels << PageAt(4).levels[0] << "Down" << PageAt(4).levels[1]
            << QList<int>{9} << QList<int>{20} << QStringList{PageAt(4).first}
            << QStringList{"100"};
        // On the lower level the number is the draw plus 2: a draw of 0 shows 2, and n = 49 ends
        // at 50.
        QTest::newRow("Up from Primzahlen ab 50 to bis 50")
            << 6 << PageAt(6).levels << PageAt(6).levels[1] << "Up" << PageAt(6).levels[0]
            << QList<int>{0} << QList<int>{49} << QStringList{PageAt(6).first} << QStringList{"2"};
    }

    void levelButtonTurnsChecked() {
        QFETCH(int, tab);
        QFETCH(QStringList, levels);
        QFETCH(QString, start);
        QFETCH(QString, way);
        QFETCH(QString, target);
        QFETCH(QList<int>, draws);
        QFETCH(QList<int>, requested);
        QFETCH(QStringList, tasks);
        QFETCH(QStringList, shown);

        // The start draws, zeros for a level set up by a click, the row's draws and spare
        // zeros. A handler that runs when it should not takes draws out of turn, and the
        // draws requested show it.
        auto script = std::make_unique<ScriptedRandom>(
            std::initializer_list<std::int32_t>{3, 7, 9, 4, 5, 2, 6, 8, 4, 6, 35});
        // Taken before the script is moved away. Moving a unique_ptr leaves the object where it
        // is, so the test can go on pushing draws and reading the requests through this reference.
        ScriptedRandom& random = *script;
        // Level 1 is checked when the window opens, so it needs no click to set it up.
        const bool setUp = start != levels.first();
        // The four arithmetic pages draw two numbers for a task, the pages for roots, squares and
        // primes one. Starting Subtraktion at 0-100 thus takes two zeros, starting Primzahlen at
        // ab 50 takes one.
        const std::size_t setUpDraws = !setUp ? 0U : (tab < 4 ? 2U : 1U);
        for (std::size_t draw = 0; draw < setUpDraws; ++draw) {
            random.Push({0});
        }
        // These must lie right behind the set-up zeros: the script is used up in order, so one
        // draw too many or too few would shift the numbers of the new task.
        for (const int value : draws) {
            random.Push({value});
        }
        for (int spare = 0; spare < 10; ++spare) {
            random.Push({0});
        }
        auto window = ShowWindow(std::move(script));
        TRadioButton* startButton = Find<TRadioButton>(*window, start);
        TRadioButton* targetButton = Find<TRadioButton>(*window, target);
        TLabel* result = Find<TLabel>(*window, PageAt(tab).result);

        ClickTab(*window, tab);
        if (setUp) {
            Click(startButton);
            QVERIFY(startButton->isChecked());
        }
        // Eleven draws for the first tasks of all pages plus those of the set-up click. Bringing
        // up the tab has drawn nothing, and the row's own draws come next.
        QCOMPARE(random.Requested().size(), 11 + setUpDraws);
        // Puts a verdict on show, since a handler that hides the verdict could not be noticed
        // without one.
        ShowWrongVerdict(*window, tab);
        QVERIFY(result->isVisible());
        // Text and colour are kept to show later that the level handler hides the label and leaves
        // the rest of it alone.
        const QString verdict = result->text();
        const QColor colour = TextColour(result);
        // Set after the verdict, so that draws made up to here do not count. It stays in force
        // until the new task has been compared.
        std::size_t mark = random.Requested().size();

        // The checked one, clicked or set from code again, raises nothing.
        Click(startButton);
        startButton->setChecked(true);
        QCOMPARE(DrawsSince(random, mark), std::vector<std::int32_t>{});
        QVERIFY(result->isVisible());
        // An arrow key moves on from the focused button, so the keys below would test something
        // else if the focus were anywhere but here.
        QCOMPARE(Focused(), static_cast<QWidget*>(startButton));

        // The states right before the step under test; the buttons of the other pages are measured
        // against them.
        const auto before = CheckedStates(*window);
        if (way == "click") {
            Click(targetButton);
        } else if (way == "code") {
            targetButton->setChecked(true);
        } else {
            const QHash<QString, Qt::Key> keys{{"Down", Qt::Key_Down},
                                               {"Right", Qt::Key_Right},
                                               {"Up", Qt::Key_Up},
                                               {"Left", Qt::Key_Left}};
            // The key goes to the start button. It has to do two things at once: move the focus,
            // compared in the next line, and check the button it arrives at, compared further
            // down.
            Press(keys.value(way));
            QCOMPARE(FocusedName(*window), target);
        }

        QVERIFY(targetButton->isChecked());
        for (const QString& name : AllRadioButtons()) {
            // Three cases: the target is on, the other buttons of its page are off, and buttons of
            // other pages are as they were. Groups that reached across pages would fail in the
            // third case.
            const bool expected = name == target          ? true
                                  : levels.contains(name) ? false
                                                          : before.value(name);
            QVERIFY2(Find<TRadioButton>(*window, name)->isChecked() == expected, qPrintable(name));
        }
        // Exactly one task was drawn, with the right limits and in the right order. A handler that
        // also ran for the button turning off would ask for more draws than the row lists.
        QCOMPARE(DrawsSince(random, mark), ToDraws(requested));
        for (qsizetype index = 0; index < tasks.size(); ++index) {
            QCOMPARE(Find<TLabel>(*window, tasks[index])->text(), shown[index]);
        }
        QVERIFY(!result->isVisible());
        // The hidden label still holds the old verdict in the old colour.
        QCOMPARE(result->text(), verdict);
        QCOMPARE(TextColour(result), colour);

        // Clicking it once more, now that it is checked, draws nothing.
        mark = random.Requested().size();
        // The target is now in the position the start button had before: checked already, so a
        // click on it must not bring a new task.
        Click(targetButton);
        QCOMPARE(DrawsSince(random, mark), std::vector<std::int32_t>{});
    }

    // ---- Entry fields -------------------------------------------------------------------

    void typingTakesDigitsOnly_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits") << 0 << PageAt(0).entry << "0123456789"
                                << "0123456789";
        // An empty expected text means that every key of the row is refused.
        QTest::newRow("letters") << 0 << PageAt(0).entry << "abcXYZ"
                                 << "";
        QTest::newRow("minus sign") << 0 << PageAt(0).entry << "-"
                                    << "";
        QTest::newRow("comma") << 0 << PageAt(0).entry << ","
                               << "";
        QTest::newRow("point") << 0 << PageAt(0).entry << "."
                               << "";
        QTest::newRow("space") << 0 << PageAt(0).entry << " "
                               << "";
        // The first two characters are not ASCII and go through the branch of Type that gives the
        // key code and the text itself.
        QTest::newRow("umlaut, sharp s and plus") << 0 << PageAt(0).entry << "äß+"
                                                  << "";
        // Refused characters leave no gap and do not stop the typing: of "1a-2,3. 4" the digits 1,
        // 2, 3 and 4 remain, in that order.
        QTest::newRow("digits among others keep their order") << 0 << PageAt(0).entry << "1a-2,3. 4"
                                                              << "1234";
        // One row for each further page with an entry field, to show that the rule holds there
        // too: "-7x8" leaves "78".
        QTest::newRow("Subtraktion") << 1 << PageAt(1).entry << "-7x8"
                                     << "78";
        QTest::newRow("Multiplikation") << 2 << PageAt(2).entry << "4*5"
                                        << "45";
        QTest::newRow("Division") << 3 << PageAt(3).entry << "6:3"
                                  << "63";
        QTest::newRow("Wurzeln") << 4 << PageAt(4).entry << "v9"
                                 << "9";
        QTest::newRow("Quadratzahlen") << 5 << PageAt(5).entry << "2^2"
                                       << "22";
    }

    void typingTakesDigitsOnly() {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, expected);

        auto window = ShowWindow();
        ClickTab(*window, tab);
        TypeInto(*window, entry, typed);
        // Type sends each character to whatever has the focus, so a refused key must not move it;
        // otherwise the rest of the text would go elsewhere.
        QCOMPARE(FocusedName(*window), entry);
        QCOMPARE(Find<TEdit>(*window, entry)->text(), expected);
    }

    // Only the digits 0 to 9 get in when typed, whatever the keyboard or the input method
    // sends: a key's text or an input method's commit, with "12" in the field before.
    void onlyDigitsGetInWhenTyped_data() {
        QTest::addColumn<bool>("commit"); // an input method's commit, else a key's text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");

        const int plain = Qt::NoModifier;
        // Adds a row sent as a key event. The modifiers default to none; the expected text is the
        // whole field, the "12" typed before included.
        const auto key = [&](const char* name, const QString& typed, const char* expected,
                             int modifiers = Qt::NoModifier) {
            QTest::newRow(name) << false << typed << modifiers << QString::fromUtf8(expected);
        };
        // Adds a row sent as an input method's commit. Such an event has no modifiers, so the
        // column is filled with none and not used.
        const auto commit = [&](const char* name, const QString& typed, const char* expected) {
            QTest::newRow(name) << true << typed << plain << QString::fromUtf8(expected);
        };
        key("key: a digit", "3", "123");
        // One character but two UTF-16 units, sent together as the text of one event.
        key("key: an emoji, outside the basic plane", QStringLiteral("\U0001F600"), "12");
        // Unicode counts this character as a decimal digit, as it does the full-width seven and
        // the Arabic-Indic three below. These rows tell a test for 0 to 9 from one for digits of
        // any script.
        key("key: a mathematical digit one", QStringLiteral("\U0001D7D9"), "12");
        key("key: zero-width joiner", QStringLiteral("\u200D"), "12");
        key("key: zero-width joiner with Ctrl+Shift", QStringLiteral("\u200D"), "12",
            Qt::ControlModifier | Qt::ShiftModifier);
        key("key: soft hyphen", QStringLiteral("\u00AD"), "12");
        key("key: right-to-left override", QStringLiteral("\u202E"), "12");
        key("key: private-use character", QStringLiteral("\uE000"), "12");
        key("key: full-width seven", QStringLiteral("\uFF17"), "12");
        key("key: Arabic-Indic three", QStringLiteral("\u0663"), "12");
        key("key: superscript two", QStringLiteral("\u00B2"), "12");
        key("key: no-break space", QStringLiteral("\u00A0"), "12");
        key("key: a letter with Meta", "a", "12", Qt::MetaModifier);
        // Windows reports AltGr as Ctrl and Alt together, and on a German keyboard AltGr+Q types
        // the @ sign.
        key("key: AltGr+Q", "@", "12", Qt::ControlModifier | Qt::AltModifier);
        // The text of a single key event is sifted character by character: of "4x" the 4 gets in
        // behind "12" and the x does not.
        key("key: two characters, one a digit", "4x", "124");
        commit("commit: a digit", "3", "123");
        commit("commit: digits", "345", "12345");
        commit("commit: an emoji", QStringLiteral("\U0001F600"), "12");
        commit("commit: a mathematical digit one", QStringLiteral("\U0001D7D9"), "12");
        commit("commit: full-width digits", QStringLiteral("\uFF13\uFF14"), "12");
        commit("commit: zero-width joiner", QStringLiteral("\u200D"), "12");
        commit("commit: a tab", "\t", "12");
        // A commit is sifted in the same way: "3a4" adds 3 and 4 to "12".
        commit("commit: only its digits get in", "3a4", "1234");
    }

    void onlyDigitsGetInWhenTyped() {
        QFETCH(bool, commit);
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);

        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        // The text to start from goes in by ordinary keys, with the cursor left behind the 2, so
        // accepted characters are appended.
        TypeInto(*window, PageAt(0).entry, "12");
        QCOMPARE(edit->text(), QStringLiteral("12"));
        if (commit) {
            // Sent straight to the field, because a commit from an input method does not arrive as
            // a key press.
            QInputMethodEvent event;
            event.setCommitString(typed);
            QApplication::sendEvent(edit, &event);
        } else {
            // The key code says nothing here, so what the field does can depend on the text and
            // the modifiers alone.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed,
                                Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(edit->text(), expected);
    }

    // A refused character leaves the text as it was, the selection included.
    void refusedKeyKeepsTheSelection() {
        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        TypeInto(*window, PageAt(0).entry, "12");
        // Selects both digits. In a line edit an accepted character replaces the selection, so a
        // character that got in and was taken out afterwards would have wiped the "12".
        Press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        // One refused character of a single UTF-16 unit and one of two.
        for (const QString& typed : {QStringLiteral("x"), QStringLiteral("\U0001F600")}) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
            QCOMPARE(edit->text(), QStringLiteral("12"));
            QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        }
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("\u00AD"));
        QApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        // Also shows that the refused commit has kept the selection: the 5 replaces both digits.
        // Without the selection the text would now hold three digits.
        QTest::keyClicks(edit, "5");
        QCOMPARE(edit->text(), QStringLiteral("5"));
    }

    void editingKeysWork() {
        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        TypeInto(*window, PageAt(0).entry, "12345");
        Press(Qt::Key_Left);
        Press(Qt::Key_Left); // 123|45
        // Takes away the 3 in front of the cursor and leaves 12|45.
        Press(Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1245"));
        Press(Qt::Key_Delete); // 12|5
        QCOMPARE(edit->text(), QStringLiteral("125"));
        // Moves behind the 5, to 125|, so the 6 is appended.
        Press(Qt::Key_Right);
        QTest::keyClicks(Focused(), "6");
        QCOMPARE(edit->text(), QStringLiteral("1256"));
        // Three steps back from the end of 1256 put the cursor at 1|256, where the 9 goes in.
        Press(Qt::Key_Left);
        Press(Qt::Key_Left);
        Press(Qt::Key_Left);
        QTest::keyClicks(Focused(), "9");
        QCOMPARE(edit->text(), QStringLiteral("19256"));
    }

    void pastedTextIsTakenUpToItsFirstLineBreak_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("back"); // Left presses after typing
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        // Unlike typed characters, pasted ones are not sifted for digits: signs, letters and
        // spaces get in, and a line break is what ends the text taken.
        QTest::newRow("minus sign") << "" << 0 << "-12"
                                    << "-12";
        QTest::newRow("letters") << "" << 0 << "abc"
                                 << "abc";
        QTest::newRow("dollar and hex digits") << "" << 0 << "$1F"
                                               << "$1F";
        QTest::newRow("comma and space behind digits") << "7" << 0 << "1, 2"
                                                       << "71, 2";
        QTest::newRow("line feed") << "" << 0 << "ab\ncd"
                                   << "ab";
        // One step left gives 12|3. The "ab" goes in at the cursor, "cd" is dropped and the 3
        // behind the cursor stays.
        QTest::newRow("line feed, cursor in the middle") << "123" << 1 << "ab\ncd"
                                                         << "12ab3";
        QTest::newRow("carriage return and line feed") << "12" << 0 << "34\r\n56"
                                                       << "1234";
        // With the break in front there is nothing to insert, so the field keeps its text.
        QTest::newRow("break first") << "5" << 0 << "\nxyz"
                                     << "5";
        // A carriage return on its own is a line break too, so the 9 behind it does not get in.
        // Two steps left of "56" put the cursor at the start.
        QTest::newRow("break first, cursor at the start") << "56" << 2 << "\r9"
                                                          << "56";
    }

    void pastedTextIsTakenUpToItsFirstLineBreak() {
        QFETCH(QString, typed);
        QFETCH(int, back);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);

        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        TypeInto(*window, PageAt(0).entry, typed);
        for (int step = 0; step < back; ++step) {
            Press(Qt::Key_Left);
        }
        QApplication::clipboard()->setText(clipboard);
        // Makes sure the clipboard has kept the text with its line breaks, so a failure below is
        // down to the field.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), expected);
    }

    void textHasNoLengthLimit() {
        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        Click(edit);
        // A QLineEdit holds at most 32767 characters unless told otherwise, so this length passes
        // only if the limit has been raised.
        const QString digits(100000, QLatin1Char('7'));
        QApplication::clipboard()->setText(digits);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text().size(), 100000);
        // Typing has to work beyond that length as well as pasting; the added 1 must come out at
        // the very end.
        QTest::keyClicks(Focused(), "1");
        QCOMPARE(edit->text().size(), 100001);
        QVERIFY(edit->text().endsWith(QStringLiteral("71")));
    }

    // Enter in an entry field checks the answer at once; the field never sees the Enter,
    // and nothing else does either.
    void enterChecksTheAnswer_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("counted"); // the counter that goes up to 1
        QTest::addColumn<QString>("other");   // the one that stays "noch keine"

        const int plain = Qt::NoModifier;
        // Qt marks a key of the number pad with this modifier, so a check that accepts Enter
        // without any modifier at all would miss the keypad's.
        const int keypad = Qt::KeypadModifier;
        // The answers belong to the tasks of ShowScriptedWindow: 3 + 7 = 10, 6 x 3 = 18, 63 : 7 =
        // 9, the root of 25 is 5 and 7 hoch 2 = 49. No sum there comes near 999.
        QTest::newRow("Return, wrong sum")
            << 0 << PageAt(0).entry << "999" << int(Qt::Key_Return) << plain << PageAt(0).result
            << "FALSCH GERECHNET!" << PageAt(0).lower << PageAt(0).upper;
        QTest::newRow("keypad Enter, right sum")
            << 0 << PageAt(0).entry << "10" << int(Qt::Key_Enter) << keypad << PageAt(0).result
            << "RICHTIG GERECHNET!" << PageAt(0).upper << PageAt(0).lower;
        // An empty field is not passed over: it counts as a wrong answer.
        QTest::newRow("Return on an empty field, Subtraktion")
            << 1 << PageAt(1).entry << "" << int(Qt::Key_Return) << plain << PageAt(1).result
            << "FALSCH GERECHNET!" << PageAt(1).lower << PageAt(1).upper;
        QTest::newRow("keypad Enter, right product")
            << 2 << PageAt(2).entry << "18" << int(Qt::Key_Enter) << keypad << PageAt(2).result
            << "RICHTIG GERECHNET!" << PageAt(2).upper << PageAt(2).lower;
        QTest::newRow("Return, right quotient")
            << 3 << PageAt(3).entry << "9" << int(Qt::Key_Return) << plain << PageAt(3).result
            << "RICHTIG GERECHNET!" << PageAt(3).upper << PageAt(3).lower;
        // 25 is the number on show, not its root 5, so repeating it is wrong.
        QTest::newRow("keypad Enter, the square instead of its root")
            << 4 << PageAt(4).entry << "25" << int(Qt::Key_Enter) << keypad << PageAt(4).result
            << "FALSCH GERECHNET!" << PageAt(4).lower << PageAt(4).upper;
        QTest::newRow("Return, right square")
            << 5 << PageAt(5).entry << "49" << int(Qt::Key_Return) << plain << PageAt(5).result
            << "RICHTIG GERECHNET!" << PageAt(5).upper << PageAt(5).lower;
    }

    void enterChecksTheAnswer() {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(QString, verdict);
        QFETCH(QString, counted);
        QFETCH(QString, other);

        auto window = ShowScriptedWindow();
        TEdit* edit = Find<TEdit>(*window, entry);
        ClickTab(*window, tab);
        TypeInto(*window, entry, answer);
        QCOMPARE(edit->text(), answer);

        // The spies and the watcher start after the answer has been typed, so they see nothing but
        // the effects of the Enter.
        QSignalSpy texts(edit, &QLineEdit::textChanged);
        const ClickCounter clicks(*window);
        EnterWatcher watcher;
        // A key press that a widget does not accept goes on to its parents. Watching the page and
        // the window therefore shows whether the Enter got past the entry field.
        Find<TTabSheet>(*window, PageAt(tab).sheet)->installEventFilter(&watcher);
        window->installEventFilter(&watcher);

        QTest::keyClick(Focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QVERIFY(Find<TLabel>(*window, result)->isVisible());
        QCOMPARE(Find<TLabel>(*window, result)->text(), verdict);
        QCOMPARE(Find<TLabel>(*window, counted)->text(), QStringLiteral("1"));
        QCOMPARE(Find<TLabel>(*window, other)->text(), QStringLiteral("noch keine"));
        // Checking empties the field, ready for the next answer.
        QCOMPARE(edit->text(), QString());
        // Looks at each text the field went through and not just at the last one: a line break
        // that got in and was cleared together with the answer would show up here.
        for (const QList<QVariant>& change : std::as_const(texts)) {
            const QString text = change.at(0).toString();
            QVERIFY2(!text.contains(u'\r') && !text.contains(u'\n'), qPrintable(text));
        }
        // The answer is checked without the check button being clicked, not even from code.
        QCOMPARE(clicks.Clicked(), QStringList{});
        QCOMPARE(watcher.seen, 0);
        // The focus stays in the field, so the next answer can be typed without the mouse.
        QCOMPARE(FocusedName(*window), entry);
    }

    // Ctrl+M types the character 13, as Enter does, and checks the answer too; Ctrl with
    // other letters stays a shortcut of the field. The key event is built as Windows and X11
    // deliver it: key M, Ctrl held, the control character as text.
    void ctrlMChecksTheAnswer_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verdict"); // empty: no check at all
        QTest::addColumn<QString>("counted"); // the counter that goes up to 1

        QTest::newRow("Ctrl+M, right sum") << int(Qt::Key_M) << "\r"
                                           << "10"
                                           << "RICHTIG GERECHNET!" << PageAt(0).upper;
        QTest::newRow("Ctrl+M, wrong sum") << int(Qt::Key_M) << "\r"
                                           << "999"
                                           << "FALSCH GERECHNET!" << PageAt(0).lower;
        // The line feed, character 10, is not the character 13 and checks nothing, though it ends
        // a pasted text.
        QTest::newRow("Ctrl+J, a line feed") << int(Qt::Key_J) << "\n"
                                             << "10"
                                             << ""
                                             << "";
        QTest::newRow("Ctrl+A, select all") << int(Qt::Key_A) << "\x01"
                                            << "10"
                                            << ""
                                            << "";
    }

    void ctrlMChecksTheAnswer() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, verdict);
        QFETCH(QString, counted);

        auto window = ShowScriptedWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        TypeInto(*window, PageAt(0).entry, answer);
        QSignalSpy texts(edit, &QLineEdit::textChanged);

        // The text is given explicitly, because it is the character 13 under the key M that
        // matters here.
        QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key(key), text, Qt::ControlModifier);

        const TLabel* result = Find<TLabel>(*window, PageAt(0).result);
        // Rows without a verdict must leave everything as it was: no label on show, the answer
        // still in the field and both counters at "noch keine".
        if (verdict.isEmpty()) {
            QVERIFY(!result->isVisible());
            QCOMPARE(edit->text(), answer);
            for (const QString& counter : {PageAt(0).upper, PageAt(0).lower}) {
                QCOMPARE(Find<TLabel>(*window, counter)->text(), QStringLiteral("noch keine"));
            }
            return;
        }
        QVERIFY(result->isVisible());
        QCOMPARE(result->text(), verdict);
        QCOMPARE(Find<TLabel>(*window, counted)->text(), QStringLiteral("1"));
        QCOMPARE(edit->text(), QString());
        for (const QList<QVariant>& change : std::as_const(texts)) {
            QVERIFY(!change.at(0).toString().contains(u'\r'));
        }
        QCOMPARE(FocusedName(*window), PageAt(0).entry);
    }

    // ---- Push buttons -------------------------------------------------------------------

    // The entry field's context menu speaks German, as every other word of the window does,
    // and so do the names of the keys it shows.
    void contextMenuIsGerman() {
        auto window = ShowWindow();
        TEdit* edit = Find<TEdit>(*window, PageAt(0).entry);
        TypeInto(*window, PageAt(0).entry, "12");
        QStringList entries;
        // The callback copies the entries out while it has the menu, so the comparisons below work
        // on plain texts.
        QVERIFY(UseContextMenu(edit, [&](QMenu& menu) { entries = EntriesOf(menu); }));
        QStringList words;
        QStringList shortcuts;
        for (const QString& entry : entries) {
            // An entry consists of its words, a tab and the name of its keys, as in "Kopieren",
            // tab, "Strg+C". An entry without keys has no second part and adds nothing to the
            // shortcuts.
            const QStringList parts = entry.split(QLatin1Char('\t'));
            words << parts.first();
            shortcuts << parts.mid(1);
        }
        const QStringList german{
            QStringLiteral("Rückgängig"),      QStringLiteral("Wiederherstellen"),
            QStringLiteral("Ausschneiden"),    QStringLiteral("Kopieren"),
            QStringLiteral("Einfügen"),        QStringLiteral("Löschen"),
            QStringLiteral("Alles auswählen"),
        };
        // Compares whole lists, so the order of the entries counts and an additional entry fails
        // as well.
        QCOMPARE(words, german);
        for (const QString& shortcut : shortcuts) {
            QVERIFY2(shortcut.startsWith(QStringLiteral("Strg+")), qPrintable(shortcut));
        }
    }

    void noButtonIsTheDefault() {
        auto window = ShowWindow();
        for (int number = 1; number <= 15; ++number) {
            const QString name = QStringLiteral("Button%1").arg(number);
            const TButton* button = Find<TButton>(*window, name);
            // In a dialog, Enter presses the default button from other controls too, and an
            // autoDefault button becomes the default while it has the focus. Both must be off for
            // Enter to work on the focused button alone.
            QVERIFY2(!button->isDefault(), qPrintable(name));
            QVERIFY2(!button->autoDefault(), qPrintable(name));
        }
    }

    // Only the push button that has the focus is pressed, by Enter (no Shift, Ctrl or Alt)
    // or Space, as by a click; Enter anywhere else presses no button at all.
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("clicked");

        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        // The expected clicks are written in the form ClickCounter gives. On Addition the reset
        // button is Button2 and the check button Button1.
        QTest::newRow("Enter presses zurücksetzen")
            << 0 << PageAt(0).reset << enter << int(Qt::NoModifier) << QStringList{"Button2 x1"};
        // The keypad modifier that comes with this key must not count as a held Shift, Ctrl or
        // Alt.
        QTest::newRow("keypad Enter presses überprüfen")
            << 0 << PageAt(0).check << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
            << QStringList{"Button1 x1"};
        QTest::newRow("Space presses überprüfen")
            << 0 << PageAt(0).check << space << int(Qt::NoModifier) << QStringList{"Button1 x1"};
        QTest::newRow("Ctrl+Enter leaves überprüfen alone")
            << 0 << PageAt(0).check << enter << int(Qt::ControlModifier) << QStringList{};
        QTest::newRow("Shift+Enter leaves überprüfen alone")
            << 0 << PageAt(0).check << enter << int(Qt::ShiftModifier) << QStringList{};
        QTest::newRow("Alt+Enter leaves überprüfen alone")
            << 0 << PageAt(0).check << enter << int(Qt::AltModifier) << QStringList{};
        QTest::newRow("Enter presses überprüfen on Wurzeln")
            << 4 << PageAt(4).check << enter << int(Qt::NoModifier) << QStringList{"Button10 x1"};
        QTest::newRow("Enter presses JA")
            << 6 << PageAt(6).yes << enter << int(Qt::NoModifier) << QStringList{"Button14 x1"};
        QTest::newRow("Space presses NEIN")
            << 6 << PageAt(6).no << space << int(Qt::NoModifier) << QStringList{"Button15 x1"};
        QTest::newRow("Ctrl+Enter leaves JA alone")
            << 6 << PageAt(6).yes << enter << int(Qt::ControlModifier) << QStringList{};
        // "tabs" is not the name of a control; the test takes it as the sign to leave the focus on
        // the row of tabs.
        QTest::newRow("Enter on the row of tabs presses nothing")
            << 0 << "tabs" << enter << int(Qt::NoModifier) << QStringList{};
        QTest::newRow("Enter on a level button presses nothing")
            << 0 << PageAt(0).levels[0] << enter << int(Qt::NoModifier) << QStringList{};
        QTest::newRow("Enter on a level button of Primzahlen presses nothing")
            << 6 << PageAt(6).levels[0] << enter << int(Qt::NoModifier) << QStringList{};
    }

    void keysPressTheFocusedButton() {
        QFETCH(int, tab);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, clicked);

        auto window = ShowScriptedWindow();
        if (focus == "tabs") {
            ComeFromTheTabs(*window, tab);
        } else {
            // Gets there with Tab, because a click on a push button would press it, and a click on
            // a level button could set off its handler.
            QVERIFY(TabTo(*window, tab, focus));
        }
        // Built once the focus is in place, so the single key press below is all that it can
        // count.
        const ClickCounter clicks(*window);
        QTest::keyClick(Focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.Clicked(), clicked);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc makes for it has to be
// included below, after the class.
QUINTARO_WINDOW_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
