// The seven pages at work: answers typed, pasted and checked by click or Enter, level
// changes, resets, the prime page's JA and NEIN, and a session driven by the keyboard alone.
// Every task comes from a scripted random source, so each step knows what must be on show
// afterwards. When the verdicts vanish is for the timer's own tests, against the clock.

#include "Pages.h"
#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"
#include "ScriptedRandom.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

#include <optional>
#include <vector>

using namespace quintaro::testing;

namespace {

using Draws = std::vector<std::int32_t>;

// The verdict colours are compared for exact equality with the label's text colour, so another
// shade of green or red counts as a difference.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
// A counter that has counted nothing shows these words instead of 0, both at the start and after a
// reset. From the first counted answer on it shows plain digits, such as "1".
const QString kNone = QStringLiteral("noch keine");

// A task as the scripted draws make it: the numbers shown, the answer a child would give,
// and the n of every Draw(n) it takes (which tells the level it was drawn at).
struct Task {
    // Values the random source hands out, in the order the page asks for them. They are raw draws,
    // not the numbers on show: a draw of 5 on the multiplication page appears as 6.
    Draws draws;
    // Written as DrawsSince() returns it, the ranges separated by single spaces. On the
    // subtraction page the second range depends on the first number: after a 6 it is 7, which
    // allows 0 to 6, so the result can't go below zero and the entry reads "11 7".
    QString requested;
    QString first;
    QString second; // empty on the pages with one number
    // Kept apart from the numbers on show because the tests type it or derive a wrong answer from
    // it. Several tests rely on the start answers not being 0.
    int answer = 0;
};

// One answer page: its controls and the tasks whose draws are valid only at the level they
// belong to.
struct AnswerPage : PageControls {
    Task start;  // drawn at start, level 1
    Task next;   // drawn at level 1 after a right answer
    Task level2; // drawn at level 2
    // On the pages with index 2 to 5 this holds the same values as level2, so there a test with
    // either task expects the same numbers and ranges.
    Task top;    // drawn at the highest level
};

// The pages stand in tab order, which Start() relies on when it queues the start tasks. How draws
// become tasks differs by page: addition shows 7 and 9 as drawn; multiplication adds one to each,
// so 5 and 6 give 6 times 7; division draws divisor and quotient, so 7 and 9 give 80 divided by 8
// with the answer 10; Wurzeln turns 9 into 100 with the answer 10; the squares page turns 8 into 9
// with the answer 81.
const std::vector<AnswerPage>& ScriptedPages() {
    // Built once and kept until the program ends, so the Task pointers that PageState holds stay
    // valid in every test.
    static const std::vector<AnswerPage> pages{
        {PageAt(0),
         {{7, 9}, "11 11", "7", "9", 16},
         {{2, 5}, "11 11", "2", "5", 7},
         {{20, 13}, "21 21", "20", "13", 33},
         {{150, 200}, "201 201", "150", "200", 350}},
        {PageAt(1),
         {{10, 0}, "11 11", "10", "0", 10},
         {{6, 2}, "11 7", "6", "2", 4},
         {{20, 7}, "21 21", "20", "7", 13},
         {{180, 35}, "201 181", "180", "35", 145}},
        {PageAt(2),
         {{5, 6}, "10 10", "6", "7", 42},
         {{2, 8}, "10 10", "3", "9", 27},
         {{19, 16}, "20 20", "20", "17", 340},
         {{19, 16}, "20 20", "20", "17", 340}},
        {PageAt(3),
         {{7, 9}, "10 10", "80", "8", 10},
         {{1, 3}, "10 10", "8", "2", 4},
         {{16, 19}, "20 20", "340", "17", 20},
         {{16, 19}, "20 20", "340", "17", 20}},
        {PageAt(4),
         {{9}, "10", "100", "", 10},
         {{3}, "10", "16", "", 4},
         {{18}, "20", "361", "", 19},
         {{18}, "20", "361", "", 19}},
        {PageAt(5),
         {{8}, "10", "9", "", 81},
         {{4}, "10", "5", "", 25},
         {{14}, "20", "15", "", 225},
         {{14}, "20", "15", "", 225}},
    };
    return pages;
}

// The prime page has no entry in ScriptedPages(), because it has buttons instead of an answer
// field. Its tab index is therefore kept here, right after the six answer pages 0 to 5.
constexpr int kPrimeTab = 6;
constexpr std::int32_t kFortyNine = 47; // the draw that puts 49 on the prime page (2 + 47)

// The window, started with every page's start task and `primeDraw` for the prime page,
// and the random source it draws from (owned by the window).
struct Session {
    // Owns the random source as well, so `random` below may be used only while this window exists.
    std::unique_ptr<TForm1> window;
    ScriptedRandom* random = nullptr;

    // Queues the draws one by one behind those still waiting. This must happen before the click or
    // key that makes the page draw, since the new task is made while that event is handled.
    void Push(const Draws& draws) const {
        for (const std::int32_t draw : draws) {
            random->Push({draw});
        }
    }
    // Counts the draws the window has taken, not those queued, so Push() leaves it unchanged.
    // After Start() it is 11: two for each of the first four pages, one for each of the next two
    // and one for the prime page. Tests compare with 11 to prove that nothing new was drawn.
    std::size_t Drawn() const { return random->Requested().size(); }
    // The n of every draw since `from`, separated by spaces.
    QString DrawsSince(std::size_t from) const {
        // Takes `from` as an earlier result of Drawn(). If nothing was drawn since, the loop
        // doesn't run and the result is empty.
        QStringList ns;
        const auto& requested = random->Requested();
        for (std::size_t index = from; index < requested.size(); ++index) {
            ns << QString::number(requested[index]);
        }
        return ns.join(QLatin1Char(' '));
    }
    TTimer* Timer() const { return window->Timer1(); }
};

// Queues the start draws before the window is built, because the pages take their first tasks
// during ShowWindow(). The order must match the order in which the pages draw: the answer pages by
// tab, then the prime page. With the default the prime page opens with 49.
Session Start(std::int32_t primeDraw = kFortyNine) {
    auto random = std::make_unique<ScriptedRandom>();
    for (const AnswerPage& page : ScriptedPages()) {
        for (const std::int32_t draw : page.start.draws) {
            random->Push({draw});
        }
    }
    random->Push({primeDraw});
    Session session;
    // The plain pointer has to be taken before the next line moves the ownership into the window;
    // after the move `random` is null.
    session.random = random.get();
    session.window = ShowWindow(std::move(random));
    return session;
}

// The controls of one answer page.
struct Controls : PageWidgets {
    // Added to the page's widgets only so that a failure message can name the page.
    QString caption;
};

// The inner value fills the PageWidgets base and the caption the added field. The pointers refer
// to this window's controls and are of no use once the Session is gone.
Controls ControlsOf(const TForm1& window, const AnswerPage& page) {
    return {WidgetsOf(window, page), page.caption};
}

// What a result label shows: its text and colour (unchecked when not given) and whether it
// is on show.
struct Verdict {
    bool shown = false;
    // An unset value means "don't check", while a set but empty string means "must be empty".
    // Hidden() and Emptied() differ in exactly this.
    std::optional<QString> text;
    std::optional<QColor> colour;
};

// The answer pages and the prime page word their verdicts differently, hence two pairs of
// expectations.
Verdict Right() { return {true, QStringLiteral("RICHTIG GERECHNET!"), kGreen}; }
Verdict Wrong() { return {true, QStringLiteral("FALSCH GERECHNET!"), kRed}; }
Verdict PrimeRight() { return {true, QStringLiteral("RICHTIG!"), kGreen}; }
Verdict PrimeWrong() { return {true, QStringLiteral("FALSCH!"), kRed}; }
// Hidden, with the text and colour it had.
Verdict HiddenAfter(Verdict verdict) {
    // A level change only hides the label, so the old wording and colour must still be there.
    // After a wrong answer this expects the label hidden, reading "FALSCH GERECHNET!" in red.
    verdict.shown = false;
    return verdict;
}
// For a page on which nothing has been checked yet: only the visibility counts, whatever text the
// label holds.
Verdict Hidden() { return {}; }
// The state after a reset, which clears the text as well as hiding the label. The colour is left
// unchecked.
Verdict Emptied() { return {false, QString(), std::nullopt}; }

// What an answer page must show after a step.
struct PageState {
    // The defaults describe an untouched page: hidden verdict, nothing counted, empty field.
    // `upper` is the counter of right answers and `lower` the counter of wrong ones.
    Verdict verdict;
    QString upper = kNone;
    QString lower = kNone;
    // Null skips the comparison of the task. The pointer isn't owned; it points into
    // ScriptedPages().
    const Task* task = nullptr;
    QString entry;
    // Unlike the task, a null here is checked too: it expects that no control has the focus.
    QWidget* focus = nullptr;
};

// Accepts null so that a message about the focus can still be written when no control has it.
QString Name(const QObject* object) {
    return object == nullptr ? QStringLiteral("(nobody)") : object->objectName();
}

QString VerdictDifferences(const TLabel* label, const Verdict& verdict) {
    QStringList problems;
    // isHidden() tells whether the label itself was hidden, not whether it can be seen at the
    // moment. That makes the check valid for pages behind another tab, whose labels aren't visible
    // although nobody hid them. The two flags being equal is the error: hidden while it should be
    // shown, or the reverse.
    if (label->isHidden() == verdict.shown) {
        problems << QStringLiteral("%1 is %2")
                        .arg(Name(label),
                             verdict.shown ? QStringLiteral("hidden") : QStringLiteral("on show"));
    }
    // A null QString equals an empty one in Qt, so the QString() from Emptied() matches a label
    // whose text is "".
    if (verdict.text && label->text() != *verdict.text) {
        problems << QStringLiteral("%1 reads \"%2\", expected \"%3\"")
                        .arg(Name(label), label->text(), *verdict.text);
    }
    if (verdict.colour && TextColour(label) != *verdict.colour) {
        problems << QStringLiteral("%1 is in %2, expected %3")
                        .arg(Name(label), TextColour(label).name(), verdict.colour->name());
    }
    return problems.join(QStringLiteral("; "));
}

QString CounterDifferences(const TLabel* upper, const QString& expectedUpper, const TLabel* lower,
                           const QString& expectedLower) {
    QStringList problems;
    // Both pairs are checked even if the first one differs, so one message reports both counters.
    for (const auto& [label, expected] :
         {std::pair{upper, expectedUpper}, std::pair{lower, expectedLower}}) {
        if (label->text() != expected) {
            problems << QStringLiteral("%1 reads \"%2\", expected \"%3\"")
                            .arg(Name(label), label->text(), expected);
        }
    }
    return problems.join(QStringLiteral("; "));
}

// Everything that differs between the page on screen and `state`, or nothing.
QString Differences(const Controls& c, const PageState& state) {
    QStringList problems;
    // Leaves out empty results. Two empty entries would join to "; ", which is not empty, and a
    // matching page would then be reported as different.
    const auto add = [&](const QString& found) {
        if (!found.isEmpty()) {
            problems << found;
        }
    };
    add(VerdictDifferences(c.result, state.verdict));
    add(CounterDifferences(c.upper, state.upper, c.lower, state.lower));
    if (state.task != nullptr) {
        if (c.first->text() != state.task->first) {
            problems << QStringLiteral("%1 reads \"%2\", expected \"%3\"")
                            .arg(Name(c.first), c.first->text(), state.task->first);
        }
        // Pages with one number have no second label, so the pointer is tested first; the empty
        // `second` of their tasks is then never compared.
        if (c.second != nullptr && c.second->text() != state.task->second) {
            problems << QStringLiteral("%1 reads \"%2\", expected \"%3\"")
                            .arg(Name(c.second), c.second->text(), state.task->second);
        }
    }
    if (c.entry->text() != state.entry) {
        problems << QStringLiteral("%1 holds \"%2\", expected \"%3\"")
                        .arg(Name(c.entry), c.entry->text(), state.entry);
    }
    // Compares the controls themselves and not their names, so the focus must be on exactly the
    // control that belongs to this window.
    if (QApplication::focusWidget() != state.focus) {
        problems << QStringLiteral("the focus is on %1, expected on %2")
                        .arg(Name(QApplication::focusWidget()), Name(state.focus));
    }
    return problems.join(QStringLiteral("; "));
}

// A macro and not a function, because QVERIFY2 reports the line it stands on and returns from the
// function around it. That function is often a helper, so a failure ends the helper only and the
// caller goes on. A PageState written in place needs parentheses around it, or the preprocessor
// would split it at its commas.
#define EXPECT_PAGE(controls, state, step)                                                         \
    do {                                                                                           \
        const QString problems_ = Differences(controls, state);                                    \
        QVERIFY2(                                                                                  \
            problems_.isEmpty(),                                                                   \
            qPrintable(                                                                            \
                QStringLiteral("%1, %2: %3").arg((controls).caption, QString(step), problems_)));  \
    } while (false)

// Keys and clicks, always to the control that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sending keys to the focused control, and not to a named one, makes each step also depend on
    // the focus being where the step before left it.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void Type(int number) { Type(QString::number(number)); }
// Goes through the real clipboard and the Ctrl+V shortcut, so the text arrives in one piece as it
// would for a user. The clipboard is overwritten by each call, so nothing from an earlier test is
// pasted.
void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Press(Qt::Key_V, Qt::ControlModifier);
}
void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Presses `key` on the focused control until `target` has the focus; false when it does not
// get there within a round of the page's stops.
bool MoveFocusTo(QWidget* target, Qt::Key key = Qt::Key_Tab,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Presses nothing if the target already has the focus. The limit of 16 presses keeps a control
    // that can't be reached from hanging the test: the loop ends and the last line returns false.
    for (int step = 0; step < 16 && QApplication::focusWidget() != target; ++step) {
        // With no focused control there is nothing to send the key to, so the search ends here.
        if (QApplication::focusWidget() == nullptr) {
            return false;
        }
        Press(key, modifiers);
    }
    return QApplication::focusWidget() == target;
}

// --- The cases every answer page goes through ---------------------------------------------

enum class Case {
    // The values travel through the test table as int and are cast back in answerPages(), which
    // has one branch for each of them.
    RightByClick,
    RightByEnter,
    RightByKeypadEnter,
    WrongKeepsTask,
    EmptyEnterRepeated,
    PastedNoNumber,
    PastedNumberInAnotherForm,
    RightAfterWrong,
    LevelChange,
    Reset,
    CheckedLevelClicked,
    EnterPressesNoOtherButton,
};

// Opens the page with the mouse and clicks into its entry field.
void OpenPage(Session& s, const AnswerPage& page, const Controls& c) {
    // The tab must be opened first, since the click below needs the field on show. Afterwards the
    // field has the focus, which Type(), Press() and Paste() depend on.
    ClickTab(*s.window, page.index);
    Click(c.entry);
}

// One body for the three ways of handing in an answer. For addition, 16 is typed for 7 + 9; after
// the check the verdict is right, the upper counter reads "1" and the next task 2 + 5 is on show
// with an empty, focused field.
void RightAnswer(const AnswerPage& page, Case how) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    EXPECT_PAGE(c, (PageState{Hidden(), kNone, kNone, &page.start, "", c.entry}), "opened");

    Type(page.start.answer);
    EXPECT_PAGE(c,
                (PageState{Hidden(), kNone, kNone, &page.start, QString::number(page.start.answer),
                           c.entry}),
                "answer typed");
    s.Push(page.next.draws);
    // Taken just before the check, so that DrawsSince() sees only the draws the check itself
    // causes.
    const std::size_t before = s.Drawn();
    switch (how) {
    case Case::RightByEnter:
        Press(Qt::Key_Return);
        break;
    case Case::RightByKeypadEnter:
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        break;
    // Stands for RightByClick, the one remaining case that answerPages() sends here.
    default:
        Click(c.check);
        break;
    }
    EXPECT_PAGE(c, (PageState{Right(), "1", kNone, &page.next, "", c.entry}), "right answer");
    // The ranges asked for show the level the new task was drawn at: "11 11" for addition is the
    // first level, while the second would ask for "21 21".
    QCOMPARE(s.DrawsSince(before), page.next.requested);
    QVERIFY(s.Timer()->Enabled());
}

void WrongKeepsTask(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    // One too many, so wrong on every page: 17 instead of 16 for addition.
    Type(page.start.answer + 1);
    Click(c.check);
    EXPECT_PAGE(c, (PageState{Wrong(), kNone, "1", &page.start, "", c.entry}), "wrong by click");
    QVERIFY(s.Timer()->Enabled());

    // Ten times the answer is a wrong answer only because no start answer is 0; addition types
    // 160. It also shows that the field was emptied after the first check, as leftover digits
    // would be part of the expected text.
    Type(page.start.answer * 10);
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Wrong(), kNone, "2", &page.start, "", c.entry}), "wrong by Enter");
    // Still the 11 draws of the start, so neither wrong answer made a new task.
    QCOMPARE(s.Drawn(), std::size_t{11});
}

void EmptyEnterRepeated(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    for (int count = 1; count <= 3; ++count) {
        // Works again in each round because the focus stays in the field after a check. The
        // counter must follow exactly, from "1" to "3", and the button below makes it "4".
        Press(Qt::Key_Return);
        EXPECT_PAGE(c,
                    (PageState{Wrong(), kNone, QString::number(count), &page.start, "", c.entry}),
                    QStringLiteral("Enter number %1 on the empty field").arg(count));
    }
    Click(c.check);
    EXPECT_PAGE(c, (PageState{Wrong(), kNone, "4", &page.start, "", c.entry}),
                "check button on the empty field");
    QCOMPARE(s.Drawn(), std::size_t{11});
}

void PastedNoNumber(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    const QString answer = QString::number(page.start.answer);
    // Texts close to a number that must still be refused: a space inside or after it, a leading
    // tab, a decimal part, a detached or doubled sign, a prefix without digits, a G among hex
    // digits. 2147483648 is one more than a signed 32-bit integer can hold.
    const QStringList texts{
        "abc",        "1 2",         answer + " ",  "\t" + answer, answer + ".0",
        answer + ",", "- " + answer, "++" + answer, "$",           "0x",
        "-",          "0x1G",        "2147483648",  "99999999999", answer + "a",
    };
    int wrong = 0;
    for (const QString& text : texts) {
        Paste(text);
        // Checks the field before anything is handed in: the pasted text must be there unchanged
        // and the counter must still be the old one. For the first text no verdict exists yet;
        // from the second on the wrong verdict of the text before is still on show.
        EXPECT_PAGE(
            c,
            (PageState{wrong == 0 ? Hidden() : Wrong(), kNone,
                       wrong == 0 ? kNone : QString::number(wrong), &page.start, text, c.entry}),
            QStringLiteral("\"%1\" pasted").arg(text));
        // Alternates between Enter and the button, so the 15 texts cover both ways: the first goes
        // by Enter, the second by click.
        if (wrong % 2 == 0) {
            Press(Qt::Key_Return);
        } else {
            Click(c.check);
        }
        ++wrong;
        EXPECT_PAGE(c,
                    (PageState{Wrong(), kNone, QString::number(wrong), &page.start, "", c.entry}),
                    QStringLiteral("\"%1\" checked").arg(text));
    }
    QCOMPARE(s.Drawn(), std::size_t{11});
}

void PastedNumberInAnotherForm(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    const QString answer = QString::number(page.start.answer);
    // The answer in base 16 with small letters: 42 becomes "2a", and the forms below then paste
    // "$2A", "0x2a" and "X2a". Leading spaces, a plus sign and leading zeros are accepted as well,
    // while PastedNoNumber() expects a leading tab and a trailing space to be refused.
    const QString hex = QString::number(page.start.answer, 16);
    // What is pasted, and what the field then holds: a paste is taken up to its first line
    // break.
    const QList<std::pair<QString, QString>> forms{
        {"  " + answer, "  " + answer}, {"$" + hex.toUpper(), "$" + hex.toUpper()},
        {"0x" + hex, "0x" + hex},       {"X" + hex, "X" + hex},
        {"+" + answer, "+" + answer},   {"00" + answer, "00" + answer},
        {answer + "\n7", answer},       {"  " + answer + "\r\nabc", "  " + answer},
    };
    int right = 0;
    for (const auto& [pasted, held] : forms) {
        Paste(pasted);
        // Makes sure the paste itself went as expected, so a failure later on is about reading the
        // number and not about the clipboard.
        QCOMPARE(c.entry->text(), held);
        // The same task comes again, which a new task may well do.
        s.Push(page.start.draws);
        const std::size_t before = s.Drawn();
        Press(Qt::Key_Return);
        ++right;
        // The same draws are queued for each round, so the start task returns and the same answer
        // stays right. Only the counter moves, up to "8" after the last form.
        EXPECT_PAGE(c,
                    (PageState{Right(), QString::number(right), kNone, &page.start, "", c.entry}),
                    QStringLiteral("\"%1\" checked").arg(held));
        QCOMPARE(s.DrawsSince(before), page.start.requested);
    }
}

void RightAfterWrong(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    Type(page.start.answer + 2);
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Wrong(), kNone, "1", &page.start, "", c.entry}), "wrong answer");

    Type(page.start.answer);
    s.Push(page.next.draws);
    const std::size_t before = s.Drawn();
    Click(c.check);
    // The right verdict replaces the wrong one, and the wrong answer stays counted, so both
    // counters read "1".
    EXPECT_PAGE(c, (PageState{Right(), "1", "1", &page.next, "", c.entry}), "then the right one");
    QCOMPARE(s.DrawsSince(before), page.next.requested);
}

void LevelChange(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    // An empty answer gives a wrong verdict, a count and a running timer, so the level change
    // below has something to hide and something to leave alone.
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Wrong(), kNone, "1", &page.start, "", c.entry}), "empty answer");
    QVERIFY(s.Timer()->Enabled());

    Type(page.start.answer); // typed but never checked
    TRadioButton* topLevel = c.levels.last();
    s.Push(page.top.draws);
    std::size_t before = s.Drawn();
    Click(topLevel);
    // The typed answer is dropped without being counted: the lower counter stays at "1" and the
    // field is empty. The focus is on the clicked level button, which is why the field has to be
    // clicked again before the next answer.
    EXPECT_PAGE(c, (PageState{HiddenAfter(Wrong()), kNone, "1", &page.top, "", topLevel}),
                "highest level clicked");
    QCOMPARE(s.DrawsSince(before), page.top.requested);
    QVERIFY(topLevel->isChecked());
    QVERIFY(!c.levels.first()->isChecked());
    // Hiding the verdict at a level change doesn't stop the timer.
    QVERIFY(s.Timer()->Enabled());

    // The next task comes from the new level as well.
    Click(c.entry);
    Type(page.top.answer);
    s.Push(page.top.draws);
    before = s.Drawn();
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Right(), "1", "1", &page.top, "", c.entry}),
                "right answer at the new level");
    QCOMPARE(s.DrawsSince(before), page.top.requested);

    // Back to the first level, with the timer off: it stays off.
    Click(c.reset);
    QVERIFY(!s.Timer()->Enabled());
    s.Push(page.next.draws);
    before = s.Drawn();
    Click(c.levels.first());
    EXPECT_PAGE(c, (PageState{Emptied(), kNone, kNone, &page.next, "", c.levels.first()}),
                "first level clicked after a reset");
    QCOMPARE(s.DrawsSince(before), page.next.requested);
    QVERIFY(!s.Timer()->Enabled());
}

void Reset(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    Type(page.start.answer);
    s.Push(page.start.draws); // the same task again
    Press(Qt::Key_Return);
    // The start task is on show again after the right answer, so three more than its answer is
    // wrong. Both counters then hold something for the reset to clear.
    Type(page.start.answer + 3);
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Wrong(), "1", "1", &page.start, "", c.entry}),
                "one right and one wrong answer");
    Type(page.start.answer); // typed but never checked
    Click(c.reset);
    EXPECT_PAGE(c, (PageState{Emptied(), kNone, kNone, &page.start, "", c.entry}), "reset");
    QVERIFY(!s.Timer()->Enabled());
    QVERIFY(c.levels.first()->isChecked());
    // The start draws plus those of the one right answer: 13 on pages with two numbers, 12 on
    // those with one. The wrong answer and the reset drew nothing.
    QCOMPARE(s.Drawn(), 11 + page.start.draws.size());

    // The answer that was right before is still right.
    Type(page.start.answer);
    s.Push(page.next.draws);
    Press(Qt::Key_Return);
    EXPECT_PAGE(c, (PageState{Right(), "1", kNone, &page.next, "", c.entry}),
                "the same answer after the reset");
}

void CheckedLevelClicked(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    Type(page.start.answer + 1);
    Press(Qt::Key_Return);
    Type(page.start.answer); // stays in the field: nothing empties it
    s.Push(page.next.draws); // there to take, should the click draw
    Click(c.levels.first());
    // The answer in the field, the verdict, the counter and the task are all as before the click;
    // only the focus has moved to the level button.
    EXPECT_PAGE(c,
                (PageState{Wrong(), kNone, "1", &page.start, QString::number(page.start.answer),
                           c.levels.first()}),
                "checked level clicked");
    QVERIFY(c.levels.first()->isChecked());
    QCOMPARE(s.Drawn(), std::size_t{11});
    QVERIFY(s.Timer()->Enabled());
}

void EnterPressesNoOtherButton(const AnswerPage& page) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    Type(page.start.answer);
    s.Push(page.next.draws);
    Click(c.check);
    EXPECT_PAGE(c, (PageState{Right(), "1", kNone, &page.next, "", c.entry}), "right by click");

    // One check, no second check, no reset, nothing on another page.
    Type(page.next.answer + 1);
    Press(Qt::Key_Return);
    // If Enter also pressed the check button, the emptied field would be checked as a second wrong
    // answer and the lower counter would read "2". If it pressed the reset, both counters would be
    // cleared.
    EXPECT_PAGE(c, (PageState{Wrong(), "1", "1", &page.next, "", c.entry}), "wrong by Enter");
    QVERIFY(s.Timer()->Enabled());
    QCOMPARE(s.Drawn(), std::size_t{11 + page.next.draws.size()});
    // The other pages must be untouched: no count and no verdict. Their controls can be read
    // although their tabs aren't open.
    for (const AnswerPage& other : ScriptedPages()) {
        if (other.index == page.index) {
            continue;
        }
        const Controls o = ControlsOf(*s.window, other);
        QVERIFY2(CounterDifferences(o.upper, kNone, o.lower, kNone).isEmpty(),
                 qPrintable(other.caption));
        QVERIFY2(o.result->isHidden(), qPrintable(other.caption));
    }
    // The prime page isn't part of ScriptedPages(), so the loop above leaves it out and it is
    // checked here.
    QCOMPARE(Find<TLabel>(*s.window, PageAt(6).upper)->text(), kNone);
    QCOMPARE(Find<TLabel>(*s.window, PageAt(6).lower)->text(), kNone);
    QVERIFY(Find<TLabel>(*s.window, PageAt(6).result)->isHidden());
}

// --- What takes an answer out of the field, and what tries to bring it back ---------------

enum class Emptying { WrongAnswer, RightAnswer, LevelChange, Reset };
// The keys go to the focused control, while the two menu ways go through the context menu of the
// field.
enum class Recall { CtrlZ, CtrlShiftZ, CtrlY, MenuUndo, MenuRedo };

// Clicks the context menu's entry for `sequence` (undo or redo), found by the shortcut it
// shows, whatever language its words are in. Returns what went wrong, or nothing.
QString ClickMenuEntry(QWidget* field, QKeySequence::StandardKey sequence) {
    // A Qt menu entry carries its shortcut behind a tab character. Matching the end of the entry's
    // text, tab included, finds undo by "Ctrl+Z" and doesn't take "Ctrl+Shift+Z" for it.
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(sequence).toString(QKeySequence::NativeText);
    // Stays as the result if the function below is never called. If a menu opens, the function
    // either clears the text or replaces it with the entries it found.
    QString problem = QStringLiteral("no context menu opened");
    UseContextMenu(field, [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->text().endsWith(shortcut)) {
                problem.clear();
                // A greyed entry does nothing when clicked, as a child would find out.
                QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                                  menu.actionGeometry(action).center());
                return;
            }
        }
        problem =
            QStringLiteral("no entry with %1 in %2").arg(shortcut, EntriesOf(menu).join(", "));
    });
    return problem;
}

QString TryRecall(QWidget* field, Recall way) {
    switch (way) {
    case Recall::CtrlZ:
        Press(Qt::Key_Z, Qt::ControlModifier);
        return {};
    case Recall::CtrlShiftZ:
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        return {};
    case Recall::CtrlY:
        Press(Qt::Key_Y, Qt::ControlModifier);
        return {};
    case Recall::MenuUndo:
        return ClickMenuEntry(field, QKeySequence::Undo);
    case Recall::MenuRedo:
        return ClickMenuEntry(field, QKeySequence::Redo);
    }
    // Reached only by a value outside the enumeration, as each named way returns above.
    return {};
}

// Only typing fills the field: once a check, a new task, a level change or a reset has
// emptied it, undo and redo find nothing to bring back, neither the answer nor what stood
// before it. Typing after that is undone as in any text box, back to the empty field.
void EmptiedFieldKeepsNothing(const AnswerPage& page, Emptying how, Recall way) {
    Session s = Start();
    const Controls c = ControlsOf(*s.window, page);
    OpenPage(s, page, c);
    // Typed, taken back and typed again: an edit history of more than one step.
    Type(9);
    // Leaves an empty field with a history behind it, so undo has more than one older state it
    // could return to.
    Press(Qt::Key_Backspace);
    // For a right answer the text has to be the real one. In the other cases 1234 will do, as it
    // is wrong for both pages tested: their start answers are 16 and 10.
    Type(how == Emptying::RightAnswer ? QString::number(page.start.answer)
                                      : QStringLiteral("1234"));
    switch (how) {
    case Emptying::WrongAnswer:
        Press(Qt::Key_Return);
        EXPECT_PAGE(c, (PageState{Wrong(), kNone, "1", &page.start, "", c.entry}), "checked");
        break;
    case Emptying::RightAnswer:
        s.Push(page.next.draws);
        Press(Qt::Key_Return);
        EXPECT_PAGE(c, (PageState{Right(), "1", kNone, &page.next, "", c.entry}), "checked");
        break;
    case Emptying::LevelChange:
        s.Push(page.level2.draws);
        Click(c.levels[1]);
        // The level button took the focus, and the recall keys go to the focused control, so the
        // field is clicked again first.
        Click(c.entry);
        EXPECT_PAGE(c, (PageState{Hidden(), kNone, kNone, &page.level2, "", c.entry}),
                    "level changed");
        break;
    case Emptying::Reset:
        Click(c.reset);
        EXPECT_PAGE(c, (PageState{Emptied(), kNone, kNone, &page.start, "", c.entry}), "reset");
        break;
    }

    // Tried twice, because an undo or redo that seems to do nothing the first time could still
    // bring back an older step the second time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QString problem = TryRecall(c.entry, way);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(c.entry->text().isEmpty(),
                 qPrintable(QStringLiteral("attempt %1 brought back \"%2\"")
                                .arg(attempt)
                                .arg(c.entry->text())));
    }

    Type(5);
    // Takes back the 5. The second undo finds nothing older, so the history starts at the emptied
    // field; the redo after it brings the 5 back, which shows that undo itself still works.
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.entry->text(), QString());
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.entry->text(), QString());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.entry->text(), QStringLiteral("5"));
}

// --- The prime page -----------------------------------------------------------------------

struct PrimePage {
    TButton* yes = nullptr;
    TButton* no = nullptr;
    TButton* reset = nullptr;
    TLabel* number = nullptr;
    TLabel* result = nullptr;
    TLabel* upper = nullptr;
    TLabel* lower = nullptr;
    TRadioButton* low = nullptr;
    TRadioButton* high = nullptr;
};

// Picks from the page's widgets the ones this page has. The first level button is "bis 50"
// (numbers 2 to 50), the second "ab 50" (numbers 50 to 200).
PrimePage PrimeControls(const TForm1& window) {
    const PageWidgets w = WidgetsOf(window, PageOf(quintaro::ExerciseKind::Prim));
    return {w.yes, w.no, w.reset, w.first, w.result, w.upper, w.lower, w.levels[0], w.levels[1]};
}

struct PrimeState {
    Verdict verdict;
    QString upper = kNone;
    QString lower = kNone;
    // Unlike the task of a PageState this is compared every time, so each expected state has to
    // name the number on show.
    QString number;
    QWidget* focus = nullptr;
};

// The counterpart of Differences() for a page without an entry field: again an empty result means
// that everything matches.
QString PrimeDifferences(const PrimePage& p, const PrimeState& state) {
    QStringList problems;
    const QString verdict = VerdictDifferences(p.result, state.verdict);
    if (!verdict.isEmpty()) {
        problems << verdict;
    }
    const QString counters = CounterDifferences(p.upper, state.upper, p.lower, state.lower);
    if (!counters.isEmpty()) {
        problems << counters;
    }
    if (p.number->text() != state.number) {
        problems << QStringLiteral("Label71 reads \"%1\", expected \"%2\"")
                        .arg(p.number->text(), state.number);
    }
    if (QApplication::focusWidget() != state.focus) {
        problems << QStringLiteral("the focus is on %1, expected on %2")
                        .arg(Name(QApplication::focusWidget()), Name(state.focus));
    }
    return problems.join(QStringLiteral("; "));
}

// Like EXPECT_PAGE it returns from the function around it at the first difference, and its state
// argument needs parentheses when written in place.
#define EXPECT_PRIME(page, state, step)                                                            \
    do {                                                                                           \
        const QString problems_ = PrimeDifferences(page, state);                                   \
        QVERIFY2(problems_.isEmpty(),                                                              \
                 qPrintable(QStringLiteral("Primzahlen, %1: %2").arg(QString(step), problems_)));  \
    } while (false)

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// get its rows. Each test starts its own Session, so no counters, tasks or levels carry over from
// one to the next.
class PagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answerPages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("which");
        const std::pair<Case, const char*> cases[] = {
            {Case::RightByClick, "right answer by click brings a new task"},
            {Case::RightByEnter, "right answer by Enter brings a new task"},
            {Case::RightByKeypadEnter, "right answer by keypad Enter brings a new task"},
            {Case::WrongKeepsTask, "wrong answer keeps the task"},
            {Case::EmptyEnterRepeated, "each check of the empty field counts one more wrong"},
            {Case::PastedNoNumber, "pasted text that is no number counts wrong"},
            {Case::PastedNumberInAnotherForm, "pasted number in another form counts right"},
            {Case::RightAfterWrong, "right answer after a wrong one counts and brings a new task"},
            {Case::LevelChange, "level change drops the task uncounted"},
            {Case::Reset, "reset keeps the task"},
            {Case::CheckedLevelClicked, "clicking the checked level button changes nothing"},
            {Case::EnterPressesNoOtherButton, "Enter in the field presses no other button"},
        };
        // Crosses the six answer pages with the twelve cases, which makes 72 rows. Each row has
        // its own window, and its name gives the page and the case.
        for (int page = 0; page < static_cast<int>(ScriptedPages().size()); ++page) {
            for (const auto& [which, name] : cases) {
                const QString row =
                    ScriptedPages()[static_cast<std::size_t>(page)].caption + ": " + name;
                QTest::newRow(qPrintable(row)) << page << static_cast<int>(which);
            }
        }
    }

    void answerPages() {
        QFETCH(int, page);
        QFETCH(int, which);
        const AnswerPage& p = ScriptedPages()[static_cast<std::size_t>(page)];
        // A check that fails in one of these functions returns only to this switch. Nothing
        // follows it, so no further test for a failure is needed here. A new case needs a branch
        // here and a row in the table above.
        switch (static_cast<Case>(which)) {
        case Case::RightByClick:
        case Case::RightByEnter:
        case Case::RightByKeypadEnter:
            RightAnswer(p, static_cast<Case>(which));
            break;
        case Case::WrongKeepsTask:
            WrongKeepsTask(p);
            break;
        case Case::EmptyEnterRepeated:
            EmptyEnterRepeated(p);
            break;
        case Case::PastedNoNumber:
            PastedNoNumber(p);
            break;
        case Case::PastedNumberInAnotherForm:
            PastedNumberInAnotherForm(p);
            break;
        case Case::RightAfterWrong:
            RightAfterWrong(p);
            break;
        case Case::LevelChange:
            LevelChange(p);
            break;
        case Case::Reset:
            Reset(p);
            break;
        case Case::CheckedLevelClicked:
            CheckedLevelClicked(p);
            break;
        case Case::EnterPressesNoOtherButton:
            EnterPressesNoOtherButton(p);
            break;
        }
    }

    // With 49 on show, JA is wrong and keeps the number; NEIN is then right and brings the
    // next one.
    void primeWrongAnswerKeepsTheNumber() {
        Session s = Start(kFortyNine);
        const PrimePage p = PrimeControls(*s.window);
        ClickTab(*s.window, kPrimeTab);
        EXPECT_PRIME(p,
                     (PrimeState{Hidden(), kNone, kNone, "49", s.window->PageControl1()->TabRow()}),
                     "opened");
        // 49 is 7 times 7, so JA is wrong. The clicked button keeps the focus, there being no
        // field to return it to.
        Click(p.yes);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), kNone, "1", "49", p.yes}), "JA for 49");
        QVERIFY(s.Timer()->Enabled());

        // On the lower level the number is the draw plus 2, so 0 brings the 2 and, further down,
        // 45 brings 47. The range of 49 values covers 2 to 50.
        s.Push({0});
        const std::size_t before = s.Drawn();
        Click(p.no);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", "1", "2", p.no}), "NEIN for 49");
        QCOMPARE(s.DrawsSince(before), QStringLiteral("49"));

        // 2 is a prime.
        s.Push({45});
        Click(p.yes);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "2", "1", "47", p.yes}), "JA for 2");
        // `before` was taken ahead of the NEIN above and not renewed, so both right answers show
        // up here.
        QCOMPARE(s.DrawsSince(before), QStringLiteral("49 49"));
    }

    void primeAnswers_data() {
        QTest::addColumn<bool>("upperLevel");
        QTest::addColumn<int>("draw");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("saysPrime");
        QTest::addColumn<bool>("right");
        // The rows cover both ends of each range: 2 and 50 below, 50 and 200 above. The number is
        // the draw plus 2 on the lower level and plus 50 on the upper one, so 119 gives 169, which
        // is 13 times 13 and no prime. 50 belongs to both ranges and is tested in each.
        QTest::newRow("2 up to 50: JA is right") << false << 0 << "2" << true << true;
        QTest::newRow("2 up to 50: NEIN is wrong") << false << 0 << "2" << false << false;
        QTest::newRow("47 up to 50: JA is right") << false << 45 << "47" << true << true;
        QTest::newRow("49 up to 50: NEIN is right") << false << 47 << "49" << false << true;
        QTest::newRow("50 up to 50: NEIN is right") << false << 48 << "50" << false << true;
        QTest::newRow("50 up to 50: JA is wrong") << false << 48 << "50" << true << false;
        QTest::newRow("50 from 50: NEIN is right") << true << 0 << "50" << false << true;
        QTest::newRow("50 from 50: JA is wrong") << true << 0 << "50" << true << false;
        QTest::newRow("169 from 50: NEIN is right") << true << 119 << "169" << false << true;
        QTest::newRow("199 from 50: JA is right") << true << 149 << "199" << true << true;
        QTest::newRow("199 from 50: NEIN is wrong") << true << 149 << "199" << false << false;
        QTest::newRow("200 from 50: NEIN is right") << true << 150 << "200" << false << true;
    }

    void primeAnswers() {
        QFETCH(bool, upperLevel);
        QFETCH(int, draw);
        QFETCH(QString, number);
        QFETCH(bool, saysPrime);
        QFETCH(bool, right);
        // On the lower level the number to test comes from the start itself. On the upper one the
        // page starts with 49, and the number is drawn when the level is changed below.
        Session s = Start(upperLevel ? kFortyNine : draw);
        const PrimePage p = PrimeControls(*s.window);
        ClickTab(*s.window, kPrimeTab);
        if (upperLevel) {
            s.Push({draw});
            const std::size_t before = s.Drawn();
            Click(p.high);
            // The upper level asks for 151 values, 50 to 200 with both ends included.
            QCOMPARE(s.DrawsSince(before), QStringLiteral("151"));
        }
        QCOMPARE(p.number->text(), number);

        // After a right answer a number from the same range: 3, or 51.
        s.Push({1});
        const std::size_t before = s.Drawn();
        TButton* button = saysPrime ? p.yes : p.no;
        Click(button);
        if (right) {
            EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", kNone, upperLevel ? "51" : "3", button}),
                         "answered");
            QCOMPARE(s.DrawsSince(before),
                     upperLevel ? QStringLiteral("151") : QStringLiteral("49"));
        } else {
            EXPECT_PRIME(p, (PrimeState{PrimeWrong(), kNone, "1", number, button}), "answered");
            // The draw queued above stays unused, as a wrong answer keeps the number.
            QCOMPARE(s.Drawn(), before);
        }
        QVERIFY(s.Timer()->Enabled());
        // Answering, right or wrong, must not move the level.
        QCOMPARE(p.high->isChecked(), upperLevel);
    }

    // The clicked button keeps the focus, and Enter presses it again, for the number then on
    // show.
    void primeEnterPressesTheFocusedButton() {
        Session s = Start(0); // 2
        const PrimePage p = PrimeControls(*s.window);
        ClickTab(*s.window, kPrimeTab);
        s.Push({kFortyNine});
        Click(p.yes);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", kNone, "49", p.yes}), "JA for 2");

        // The same button now answers for a different number: JA was right for 2 and is wrong for
        // 49. Both Enter keys are tried, and each counts one more wrong answer.
        Press(Qt::Key_Return);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), "1", "1", "49", p.yes}), "Enter: JA for 49");
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), "1", "2", "49", p.yes}),
                     "keypad Enter: JA for 49");

        s.Push({45});
        Click(p.no);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "2", "2", "47", p.no}), "NEIN for 49");
        Press(Qt::Key_Return);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), "2", "3", "47", p.no}), "Enter: NEIN for 47");
        // Both queued draws were used up by the two right answers; the three wrong ones took none.
        QVERIFY(s.random->Exhausted());
    }

    // A reset keeps the number: the answer that was right before it is still right after it.
    void primeResetKeepsTheNumber() {
        Session s = Start(kFortyNine);
        const PrimePage p = PrimeControls(*s.window);
        ClickTab(*s.window, kPrimeTab);
        s.Push({kFortyNine}); // 49 again, as a new number may be the same
        Click(p.no);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", kNone, "49", p.no}), "NEIN for 49");
        QVERIFY(s.random->Exhausted());
        Click(p.yes);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), "1", "1", "49", p.yes}), "JA for 49");
        QVERIFY(s.Timer()->Enabled());

        Click(p.reset);
        // The focus stays on the reset button here, while on the answer pages a reset moves it to
        // the field.
        EXPECT_PRIME(p, (PrimeState{Emptied(), kNone, kNone, "49", p.reset}), "reset");
        QVERIFY(!s.Timer()->Enabled());
        QVERIFY(p.low->isChecked());
        // The 11 draws of the start and one for the right answer. The wrong answer and the reset
        // added none.
        QCOMPARE(s.Drawn(), std::size_t{12});

        s.Push({0});
        Click(p.no);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", kNone, "2", p.no}), "NEIN for 49 again");
    }

    // A level change draws from the new range and hides the verdict; counters and the timer
    // go on as they were. Clicking the checked level does nothing.
    void primeLevelChange() {
        Session s = Start(kFortyNine);
        const PrimePage p = PrimeControls(*s.window);
        ClickTab(*s.window, kPrimeTab);
        Click(p.yes);

        s.Push({150});
        std::size_t before = s.Drawn();
        Click(p.high);
        // 150 drawn on the upper level gives 200. The verdict is only hidden, so its text and
        // colour are still those of the wrong answer.
        EXPECT_PRIME(p, (PrimeState{HiddenAfter(PrimeWrong()), kNone, "1", "200", p.high}),
                     "\"Primzahlen ab 50\" clicked");
        QCOMPARE(s.DrawsSince(before), QStringLiteral("151"));
        QVERIFY(p.high->isChecked() && !p.low->isChecked());
        QVERIFY(s.Timer()->Enabled());

        s.Push({0});
        before = s.Drawn();
        Click(p.no);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", "1", "50", p.no}), "NEIN for 200");
        QCOMPARE(s.DrawsSince(before), QStringLiteral("151"));

        // Queued for a click that must not take it, so a draw made by mistake would change the
        // number on show to 62. The click on the lower level further down uses it instead.
        s.Push({12});
        Click(p.high);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", "1", "50", p.high}),
                     "checked level clicked");
        // The 12 is still waiting, which proves that clicking the checked level drew nothing.
        QVERIFY(!s.random->Exhausted());

        before = s.Drawn();
        Click(p.low); // takes the 12 pushed above: 14
        EXPECT_PRIME(p, (PrimeState{HiddenAfter(PrimeRight()), "1", "1", "14", p.low}),
                     "\"Primzahlen bis 50\" clicked");
        QCOMPARE(s.DrawsSince(before), QStringLiteral("49"));
        QVERIFY(s.Timer()->Enabled());
    }

    void emptiedFieldKeepsNothing_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("way");
        const std::pair<Emptying, const char*> emptyings[] = {
            {Emptying::WrongAnswer, "after a wrong answer"},
            {Emptying::RightAnswer, "after a right answer and its new task"},
            {Emptying::LevelChange, "after a level change"},
            {Emptying::Reset, "after a reset"},
        };
        const std::pair<Recall, const char*> ways[] = {
            {Recall::CtrlZ, "Ctrl+Z"},
            {Recall::CtrlShiftZ, "Ctrl+Shift+Z"},
            {Recall::CtrlY, "Ctrl+Y"},
            {Recall::MenuUndo, "the context menu's undo"},
            {Recall::MenuRedo, "the context menu's redo"},
        };
        // Addition, where the check button comes before the field, and Wurzeln, with one
        // number.
        for (const int page : {0, 4}) {
            for (const auto& [how, when] : emptyings) {
                for (const auto& [way, name] : ways) {
                    const QString row = ScriptedPages()[static_cast<std::size_t>(page)].caption +
                                        ": " + name + " " + when + " brings nothing back";
                    QTest::newRow(qPrintable(row))
                        << page << static_cast<int>(how) << static_cast<int>(way);
                }
            }
        }
    }

    void emptiedFieldKeepsNothing() {
        QFETCH(int, page);
        QFETCH(int, how);
        QFETCH(int, way);
        EmptiedFieldKeepsNothing(ScriptedPages()[static_cast<std::size_t>(page)],
                                 static_cast<Emptying>(how), static_cast<Recall>(way));
    }

    // Within one task the field keeps its edits, as any text box does.
    void typingIsUndoneAsInAnyTextBox() {
        Session s = Start();
        const AnswerPage& page = ScriptedPages()[0];
        const Controls c = ControlsOf(*s.window, page);
        OpenPage(s, page, c);
        Press(Qt::Key_Return); // a check first: the history starts after it
        Type(123);
        // With everything selected, the 7 typed next replaces the 123 in one edit, so a single
        // undo brings all of it back.
        c.entry->selectAll();
        Type(7);
        QCOMPARE(c.entry->text(), QStringLiteral("7"));
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c.entry->text(), QStringLiteral("123"));
        // An empty result means that the menu opened and the entry was found and clicked. Keys and
        // menu are mixed on purpose here, since both have to work on the same history.
        QCOMPARE(ClickMenuEntry(c.entry, QKeySequence::Redo), QString());
        QCOMPARE(c.entry->text(), QStringLiteral("7"));
        QCOMPARE(ClickMenuEntry(c.entry, QKeySequence::Undo), QString());
        QCOMPARE(c.entry->text(), QStringLiteral("123"));
        Press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(c.entry->text(), QStringLiteral("7"));
    }

    // --- The keyboard alone -----------------------------------------------------------------

    void keyboardOnlySession() {
        Session s = Start(kFortyNine);
        QTabBar* tabs = s.window->PageControl1()->TabRow();
        QCOMPARE(QApplication::focusWidget(), tabs);

        // The arrow keys move along the row of tabs.
        Press(Qt::Key_Right);
        // Moving the focus along the row also opens the page, with no further key needed.
        QCOMPARE(s.window->PageControl1()->currentIndex(), 1);
        Press(Qt::Key_Left);
        QCOMPARE(s.window->PageControl1()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), tabs);

        for (const AnswerPage& page : ScriptedPages()) {
            if (page.index > 0) {
                // To the next page: the arrow key and Ctrl+Tab in turn.
                if (page.index % 2 == 1) {
                    Press(Qt::Key_Right);
                } else {
                    Press(Qt::Key_Tab, Qt::ControlModifier);
                }
            }
            QCOMPARE(s.window->PageControl1()->currentIndex(), page.index);
            // Holds after Ctrl+Tab as well as after an arrow key, since the focus was already on
            // the tabs. KeyboardRound() and the next arrow key start from there.
            QCOMPARE(QApplication::focusWidget(), tabs);
            KeyboardRound(s, page);
            // A failed check inside KeyboardRound() returns only from that function. Without this
            // test the session would go on from an unknown focus and state and report errors that
            // only follow from the first.
            if (QTest::currentTestFailed()) {
                return;
            }
            // Tab has to lead from the reset field back round to the tabs, which proves that the
            // page doesn't hold the focus captive.
            QVERIFY2(MoveFocusTo(tabs), qPrintable(page.caption + ": Tab never reached the tabs"));
        }

        Press(Qt::Key_Right);
        QCOMPARE(s.window->PageControl1()->currentIndex(), kPrimeTab);
        PrimeKeyboardRound(s);
        if (QTest::currentTestFailed()) {
            return;
        }

        // Shift+Tab back to the tabs and Left: "Quadratzahlen" as the session left it.
        QVERIFY(MoveFocusTo(tabs, Qt::Key_Tab, Qt::ShiftModifier));
        Press(Qt::Key_Left);
        QCOMPARE(s.window->PageControl1()->currentIndex(), 5);
        const AnswerPage& quad = ScriptedPages()[5];
        const Controls c = ControlsOf(*s.window, quad);
        // The other page and its reset changed nothing here: the task of the second level is still
        // on show, the counters are clear and, as checked below, the level is still chosen.
        EXPECT_PAGE(c, (PageState{Emptied(), kNone, kNone, &quad.level2, "", tabs}),
                    "back after the session");
        QVERIFY(c.levels[1]->isChecked());
    }

private:
    // On an answer page, from the row of tabs: the next level by arrow key, a right and a
    // wrong answer typed, and a reset by Space or Enter.
    static void KeyboardRound(Session& s, const AnswerPage& page) {
        const Controls c = ControlsOf(*s.window, page);
        // Tab stops at the checked level button, which is the first one as long as the level
        // hasn't been changed.
        QVERIFY2(MoveFocusTo(c.levels.first()),
                 qPrintable(page.caption + ": Tab never reached the checked level"));
        EXPECT_PAGE(c, (PageState{Hidden(), kNone, kNone, &page.start, "", c.levels.first()}),
                    "Tab to the level buttons");

        s.Push(page.level2.draws);
        std::size_t before = s.Drawn();
        // The arrow key both moves the focus and chooses the level, so the new task is drawn at
        // once. Its draws therefore have to be queued before the key.
        Press(Qt::Key_Down);
        EXPECT_PAGE(c, (PageState{Hidden(), kNone, kNone, &page.level2, "", c.levels[1]}),
                    "arrow down to the second level");
        QVERIFY(c.levels[1]->isChecked());
        QCOMPARE(s.DrawsSince(before), page.level2.requested);

        QVERIFY2(MoveFocusTo(c.entry), qPrintable(page.caption + ": Tab never reached the field"));
        Type(page.level2.answer);
        s.Push(page.level2.draws); // the same task again
        before = s.Drawn();
        Press(Qt::Key_Return);
        EXPECT_PAGE(c, (PageState{Right(), "1", kNone, &page.level2, "", c.entry}),
                    "right answer and Enter");
        QCOMPARE(s.DrawsSince(before), page.level2.requested);

        Type(page.level2.answer + 1);
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_PAGE(c, (PageState{Wrong(), "1", "1", &page.level2, "", c.entry}),
                    "wrong answer and keypad Enter");
        QVERIFY(s.Timer()->Enabled());

        QVERIFY2(MoveFocusTo(c.reset), qPrintable(page.caption + ": Tab never reached the reset"));
        EXPECT_PAGE(c, (PageState{Wrong(), "1", "1", &page.level2, "", c.reset}),
                    "Tab to the reset button");
        // Pages with an even index use Space and the others Enter, so both keys are shown to press
        // a focused reset button.
        Press(page.index % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_PAGE(c, (PageState{Emptied(), kNone, kNone, &page.level2, "", c.entry}), "reset");
        QVERIFY(!s.Timer()->Enabled());
        // The level change and the right answer each took one set of the second level's draws. A
        // leftover would upset the rounds that follow, as it would be drawn ahead of their own.
        QVERIFY(s.random->Exhausted());
    }

    // On the prime page, from the row of tabs: the upper level by arrow key, NEIN and JA by
    // Enter and Space, and a reset.
    static void PrimeKeyboardRound(Session& s) {
        const PrimePage p = PrimeControls(*s.window);
        QVERIFY2(MoveFocusTo(p.low), "Primzahlen: Tab never reached the checked level");
        EXPECT_PRIME(p, (PrimeState{Hidden(), kNone, kNone, "49", p.low}), "Tab to the levels");

        s.Push({0});
        std::size_t before = s.Drawn();
        // A draw of 0 on the upper level gives 50, the lowest number there.
        Press(Qt::Key_Down);
        EXPECT_PRIME(p, (PrimeState{Hidden(), kNone, kNone, "50", p.high}), "arrow down");
        QVERIFY(p.high->isChecked());
        QCOMPARE(s.DrawsSince(before), QStringLiteral("151"));

        QVERIFY(MoveFocusTo(p.no, Qt::Key_Tab, Qt::ShiftModifier));
        // Brings 197, a prime: NEIN is then wrong for it and JA right, so both buttons are used on
        // the same number.
        s.Push({147});
        before = s.Drawn();
        Press(Qt::Key_Return);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "1", kNone, "197", p.no}),
                     "Enter on NEIN for 50");
        QCOMPARE(s.DrawsSince(before), QStringLiteral("151"));

        Press(Qt::Key_Space);
        EXPECT_PRIME(p, (PrimeState{PrimeWrong(), "1", "1", "197", p.no}), "Space on NEIN for 197");

        QVERIFY(MoveFocusTo(p.yes, Qt::Key_Tab, Qt::ShiftModifier));
        s.Push({150});
        Press(Qt::Key_Space);
        EXPECT_PRIME(p, (PrimeState{PrimeRight(), "2", "1", "200", p.yes}), "Space on JA for 197");

        QVERIFY(MoveFocusTo(p.reset, Qt::Key_Tab, Qt::ShiftModifier));
        Press(Qt::Key_Return);
        // The number 200 and the upper level outlast the reset; only the counters and the verdict
        // are cleared.
        EXPECT_PRIME(p, (PrimeState{Emptied(), kNone, kNone, "200", p.reset}), "Enter on reset");
        QVERIFY(!s.Timer()->Enabled());
        QVERIFY(p.high->isChecked());
        QVERIFY(s.random->Exhausted());
    }
};

// The moc file has to be included after the class, because its Q_OBJECT is declared in a .cpp file
// and the generated code needs the full class definition.
QUINTARO_WINDOW_TEST_MAIN(PagesTest)
#include "PagesTest.moc"
