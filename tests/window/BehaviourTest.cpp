// The window's behaviour as a child meets it, on a screen that keeps what it was told: what
// each answer, level change, reset and page change shows and says, where the focus goes and
// when the verdict's second runs. The right answer is worked out from the numbers on show.

#include "RecordingScreen.h"

#include "quintaro/RandomSource.h"
#include "quintaro/window/Behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quintaro::testing {
namespace {

using window::WindowBehaviour;

// The controls of one page, by the names the window gives them.
struct PageControls {
    const char* label;
    ExerciseKind kind;
    const char* sheet;
    const char* caption;
    const char* field;
    const char* first;
    // Empty on pages whose task has one number. RightText then takes 0 for it, and SpokenTask must
    // not reach its default case, which reads this caption.
    const char* second;
    const char* verdict;
    const char* right;
    const char* wrong;
    const char* check;
    const char* reset;
    const char* spokenSign; // how the task sentence joins the two numbers
};

// Tests index this table directly: row 0 must stay the addition page and row 1 the subtraction
// page. The prime page is not listed, because it is answered with two buttons and has no field.
const PageControls kAnswerPages[] = {
    {"Addition", ExerciseKind::Add, "TabSheet1", "Addition", "Edit1", "Label7", "Label9", "Label11",
     "Label3", "Label5", "Button1", "Button2", "plus"},
    {"Subtraktion", ExerciseKind::Sub, "TabSheet2", "Subtraktion", "Edit2", "Label18", "Label20",
     "Label22", "Label14", "Label16", "Button4", "Button3", "minus"},
    {"Multiplikation", ExerciseKind::Mul, "TabSheet3", "Multiplikation", "Edit3", "Label29",
     "Label31", "Label33", "Label25", "Label27", "Button6", "Button5", "mal"},
    {"Division", ExerciseKind::Div, "TabSheet4", "Division", "Edit4", "Label40", "Label42",
     "Label44", "Label36", "Label38", "Button8", "Button7", "geteilt durch"},
    {"Wurzeln", ExerciseKind::Wurzel, "TabSheet5", "Wurzeln", "Edit5", "Label51", "", "Label53",
     "Label47", "Label49", "Button10", "Button9", ""},
    {"Quadratzahlen", ExerciseKind::Quad, "TabSheet6", "Quadratzahlen", "Edit6", "Label63", "",
     "Label61", "Label57", "Label59", "Button12", "Button11", ""},
};

const window::Colour kShownGreen{0, 128, 0};
const window::Colour kShownRed{255, 0, 0};

// Throws when the caption does not start with a number, so a control that was never given one
// fails the test.
long long Number(const std::string& caption) { return std::stoll(caption); }

// The answer a child works out from the numbers on show.
long long RightAnswer(ExerciseKind kind, long long a, long long b) {
    // Division is on whole numbers and drops any remainder: 12 and 4 give 3, and 13 and 4 would
    // too. The divisor on show must not be 0.
    switch (kind) {
    case ExerciseKind::Add:
        return a + b;
    case ExerciseKind::Sub:
        return a - b;
    case ExerciseKind::Mul:
        return a * b;
    case ExerciseKind::Div:
        return a / b;
    case ExerciseKind::Wurzel:
        // Rounded and not cut off, so a root that came out a hair below a whole number still gives
        // that number: 49 gives 7.
        return std::llround(std::sqrt(static_cast<double>(a)));
    case ExerciseKind::Quad:
        return a * a;
    case ExerciseKind::Prim:
        break;
    }
    return 0;
}

bool IsPrime(long long n) {
    if (n < 2) {
        return false;
    }
    // Trying divisors up to the square root is enough, since a larger one would have a smaller
    // partner. The bound includes the root itself: 49 is caught at d = 7, while for 2 the loop
    // does not run.
    for (long long d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

// Each test gets a fresh fixture, so tallies, levels and spoken sentences start anew for every
// test but add up inside one. Tests set the screen's page and fields as the child would, call the
// window, then read back what it told the screen.
class Behaviour : public ::testing::Test {
protected:
    void SetUp() override { window.Start(); }

    // The child goes to the page and types `text` into its field.
    void Type(const PageControls& page, const std::string& text) {
        // Set on the screen directly, without telling the window. It matters for the focus: the
        // screen accepts it only for a control whose sheet is the page on show.
        screen.page = page.sheet;
        screen.fields[page.field] = text;
    }
    // Must be called before Check, because a right answer puts new numbers on show. With 7 and 5
    // on the addition page it gives "12".
    std::string RightText(const PageControls& page) const {
        const long long a = Number(screen.Caption(page.first));
        const long long b = *page.second != '\0' ? Number(screen.Caption(page.second)) : 0;
        return std::to_string(RightAnswer(page.kind, a, b));
    }
    // The task as a screen reader reads it, from the numbers on show.
    std::string SpokenTask(const PageControls& page) const {
        // Read at the time of the call, so after a right answer this is the new task. With 7 and 5
        // on the addition page the result is "7 plus 5 ist gleich".
        const std::string a = screen.Caption(page.first);
        switch (page.kind) {
        case ExerciseKind::Wurzel:
            return "Wurzel aus " + a + " ist gleich";
        case ExerciseKind::Quad:
            return a + " hoch 2 ist gleich";
        default:
            return a + " " + page.spokenSign + " " + screen.Caption(page.second) + " ist gleich";
        }
    }

    RecordingScreen screen;
    SeededRandom random{20261218};
    // Declared last because it is built from the two members above; members are built in the order
    // they stand and destroyed in reverse.
    WindowBehaviour window{screen, random};
};

TEST_F(Behaviour, StartShowsEveryPageUntouched) {
    EXPECT_EQ(screen.page, "TabSheet1");
    EXPECT_FALSE(screen.timerRunning);
    for (const PageControls& page : kAnswerPages) {
        SCOPED_TRACE(page.label);
        // The screen reports a control as shown until told otherwise, so this holds only if Start
        // hid the verdict itself.
        EXPECT_FALSE(screen.Shown(page.verdict));
        EXPECT_EQ(screen.Caption(page.right), "noch keine");
        EXPECT_EQ(screen.Caption(page.wrong), "noch keine");
        EXPECT_FALSE(screen.Caption(page.first).empty());
        EXPECT_EQ(screen.descriptions[page.field], SpokenTask(page));
        EXPECT_EQ(window.LevelOn(page.kind), 1);
    }
    for (const char* first : {"RadioButton1", "RadioButton6", "RadioButton11", "RadioButton13",
                              "RadioButton15", "RadioButton17", "RadioButton19"}) {
        // A button that was never set reads as false here, so Start has to check each one itself.
        EXPECT_TRUE(screen.checked[first]) << first;
    }
    EXPECT_TRUE(screen.said.empty()); // nothing is said before the child does anything
}

TEST_F(Behaviour, RightAnswerCountsShowsGreenAndDrawsTheNextTask) {
    for (const PageControls& page : kAnswerPages) {
        SCOPED_TRACE(page.label);
        Type(page, RightText(page));
        window.Check(page.kind);
        EXPECT_TRUE(screen.Shown(page.verdict));
        EXPECT_EQ(screen.Caption(page.verdict), "RICHTIG GERECHNET!");
        EXPECT_EQ(screen.colours[page.verdict], kShownGreen);
        // Still 1 on the later pages of the loop, so each page keeps a tally of its own.
        EXPECT_EQ(screen.Caption(page.right), "1");
        EXPECT_EQ(screen.Caption(page.wrong), "noch keine");
        EXPECT_EQ(screen.fields[page.field], "");
        EXPECT_EQ(screen.focus, page.field);
        EXPECT_TRUE(screen.timerRunning);
        EXPECT_EQ(screen.timerMilliseconds, 1000);
        // Said at once: the verdict, both tallies and the task now on show.
        EXPECT_EQ(screen.said.back(), "Richtig gerechnet. Richtige Antworten 1, falsche Antworten "
                                      "noch keine. Nächste Aufgabe. " +
                                          SpokenTask(page));
        EXPECT_EQ(screen.descriptions[page.field], SpokenTask(page));
    }
}

TEST_F(Behaviour, WrongAnswerCountsShowsRedAndKeepsTheTask) {
    const PageControls& page = kAnswerPages[0];
    for (const std::string& text : {std::string("abc"), std::string(), std::string("99999")}) {
        SCOPED_TRACE(text);
        const std::string first = screen.Caption(page.first);
        const std::string second = screen.Caption(page.second);
        // The entry "99999" is not typed itself; it selects the near miss. If 12 is right, 13 is
        // typed, so the text is a valid number and is wrong by its value alone.
        Type(page, text == "99999" ? std::to_string(std::stoll(RightText(page)) + 1) : text);
        window.Check(page.kind);
        EXPECT_EQ(screen.Caption(page.verdict), "FALSCH GERECHNET!");
        EXPECT_EQ(screen.colours[page.verdict], kShownRed);
        EXPECT_EQ(screen.Caption(page.first), first);
        EXPECT_EQ(screen.Caption(page.second), second);
        EXPECT_EQ(screen.fields[page.field], "");
        EXPECT_EQ(screen.Caption(page.right), "noch keine");
    }
    // Counted over the whole loop: text that is no number and an empty field add to the tally just
    // like the near miss.
    EXPECT_EQ(screen.Caption(page.wrong), "3");
    EXPECT_EQ(screen.said.back(), "Falsch gerechnet. Richtige Antworten noch keine, falsche "
                                  "Antworten 3. Die Aufgabe bleibt. " +
                                      SpokenTask(page));
}

TEST_F(Behaviour, VerdictSecondKeepsItsFirstDeadline) {
    const PageControls& add = kAnswerPages[0];
    const PageControls& sub = kAnswerPages[1];
    Type(add, "x");
    window.Check(add.kind);
    Type(sub, "x");
    window.Check(sub.kind); // within the second: the timer runs on, not anew
    EXPECT_EQ(screen.timerStarts, 1);
    EXPECT_TRUE(screen.Shown(add.verdict));
    EXPECT_TRUE(screen.Shown(sub.verdict));

    // One tick hides the verdicts of both pages, though the second came later and so was on show
    // for less time.
    window.TimerTicked();
    EXPECT_FALSE(screen.Shown(add.verdict));
    EXPECT_FALSE(screen.Shown(sub.verdict));
    EXPECT_FALSE(screen.timerRunning);

    // The earlier check emptied this field, so this is another wrong answer. With the timer
    // stopped by the tick, it has to be started again.
    window.Check(add.kind);
    EXPECT_EQ(screen.timerStarts, 2);
}

TEST_F(Behaviour, ResetEmptiesTalliesHidesTheVerdictAndKeepsTheTask) {
    for (const PageControls& page : kAnswerPages) {
        SCOPED_TRACE(page.label);
        Type(page, RightText(page));
        window.Check(page.kind);
        Type(page, "0x");
        window.Check(page.kind);
        // Taken only now, since the right answer above drew a new task; this is the one reset has
        // to keep.
        const std::string task = SpokenTask(page);
        // Left-over text and a cleared focus, because Check has already emptied the field and
        // focused it; without them the two checks below would pass even if reset did nothing.
        screen.fields[page.field] = "12";
        screen.focus.clear();
        EXPECT_TRUE(window.Clicked(page.reset));
        EXPECT_EQ(screen.Caption(page.right), "noch keine");
        EXPECT_EQ(screen.Caption(page.wrong), "noch keine");
        EXPECT_FALSE(screen.Shown(page.verdict));
        EXPECT_EQ(screen.Caption(page.verdict), "");
        EXPECT_FALSE(screen.timerRunning);
        EXPECT_EQ(screen.fields[page.field], "");
        EXPECT_EQ(screen.focus, page.field);
        EXPECT_EQ(SpokenTask(page), task);
        EXPECT_EQ(screen.said.back(), "Zurückgesetzt. Richtige Antworten noch keine, falsche "
                                      "Antworten noch keine. Die Aufgabe bleibt. " +
                                          task);
    }
}

TEST_F(Behaviour, FocusStaysWhereItIsForAPageNotOnShow) {
    const PageControls& sub = kAnswerPages[1];
    screen.page = "TabSheet1";
    screen.focus = "Button1";
    window.Clicked(sub.reset); // a page not on show cannot take the focus
    EXPECT_EQ(screen.focus, "Button1");
}

TEST_F(Behaviour, LevelButtonDrawsAtItsLevelAndSaysItsName) {
    const PageControls& add = kAnswerPages[0];
    screen.page = add.sheet;
    Type(add, "x");
    window.Check(add.kind);
    // Stops the test if no verdict is up, since the check below that the level change hides it
    // would then prove nothing.
    ASSERT_TRUE(screen.Shown(add.verdict));

    EXPECT_TRUE(window.Clicked("RadioButton2")); // "0-20", read "0 bis 20"
    EXPECT_EQ(window.LevelOn(add.kind), 2);
    EXPECT_FALSE(screen.Shown(add.verdict));
    EXPECT_EQ(screen.said.back(), "0 bis 20 gewählt. Neue Aufgabe. " + SpokenTask(add));

    // Every task of level "0-10" keeps both numbers within 10; "ab 100" starts at 100.
    window.Clicked("RadioButton1");
    // The first round looks at the task the click drew, the later ones at tasks drawn by right
    // answers. A wrong answer would keep the task, and the loop would test the same one again.
    for (int answer = 0; answer < 20; ++answer) {
        EXPECT_LE(Number(screen.Caption(add.first)), 10);
        EXPECT_LE(Number(screen.Caption(add.second)), 10);
        Type(add, RightText(add));
        window.Check(add.kind);
    }
    window.Clicked("RadioButton5");
    // rfind from position 0 matches only at the start, so 0 means the sentence begins with these
    // words; the task that follows is left open.
    EXPECT_EQ(screen.said.back().rfind("ab 100 gewählt. Neue Aufgabe. ", 0), 0U);
}

TEST_F(Behaviour, PrimePageAnswersWithJaAndNein) {
    const std::string number = screen.Caption("Label71");
    // Worked out before the first click, because the right button draws a new number. Button14
    // says yes and Button15 no: with 7 on show, Button15 is clicked first and Button14 second.
    const bool prime = IsPrime(Number(number));
    window.Clicked(prime ? "Button15" : "Button14"); // the wrong one first
    EXPECT_EQ(screen.Caption("Label72"), "FALSCH!");
    EXPECT_EQ(screen.colours["Label72"], kShownRed);
    EXPECT_EQ(screen.Caption("Label71"), number);
    EXPECT_EQ(screen.said.back(), "Falsch. Richtige Antworten noch keine, falsche Antworten 1. "
                                  "Die Zahl bleibt. Ist diese Zahl eine Primzahl? " +
                                      number);

    window.Clicked(prime ? "Button14" : "Button15");
    EXPECT_EQ(screen.Caption("Label72"), "RICHTIG!");
    EXPECT_EQ(screen.colours["Label72"], kShownGreen);
    EXPECT_EQ(screen.Caption("Label68"), "1");
    EXPECT_EQ(screen.said.back(), "Richtig. Richtige Antworten 1, falsche Antworten 1. Nächste "
                                  "Zahl. Ist diese Zahl eine Primzahl? " +
                                      screen.Caption("Label71"));
    EXPECT_EQ(screen.descriptions["Button14"],
              "Ist diese Zahl eine Primzahl? " + screen.Caption("Label71"));
}

TEST_F(Behaviour, OnlyEnterInAFieldChecks) {
    const PageControls& add = kAnswerPages[0];
    Type(add, RightText(add));
    EXPECT_FALSE(window.KeyTyped(add.kind, u'5'));
    EXPECT_FALSE(screen.Shown(add.verdict));
    EXPECT_TRUE(window.KeyTyped(add.kind, window::kEnterKey));
    EXPECT_EQ(screen.Caption(add.verdict), "RICHTIG GERECHNET!");
    EXPECT_FALSE(window.KeyTyped(ExerciseKind::Prim, window::kEnterKey)); // no field there
}

TEST_F(Behaviour, ClicksOnWhatDoesNothingSayNothing) {
    for (const char* name : {"Label7", "Panel1", "RadioGroup1", "TabSheet2", "Edit1", "NoSuch"}) {
        EXPECT_FALSE(window.Clicked(name)) << name;
    }
    EXPECT_TRUE(screen.said.empty());
}

TEST_F(Behaviour, PageOnShowIsSaidWithItsTask) {
    for (const PageControls& page : kAnswerPages) {
        window.PageShown(page.kind);
        EXPECT_EQ(screen.said.back(), std::string(page.caption) + ". " + SpokenTask(page));
    }
    window.PageShown(ExerciseKind::Prim);
    EXPECT_EQ(screen.said.back(),
              "Primzahlen. Ist diese Zahl eine Primzahl? " + screen.Caption("Label71"));
}

struct TypedCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; it must also be unique in the list.
    const char* name;
    std::u16string typed;
    std::u16string taken;
};

class DigitsOnly : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DigitsOnly, FieldTakesTheDigitsOfWhatIsTyped) {
    EXPECT_EQ(window::DigitsOf(GetParam().typed), GetParam().taken);
}

// Unwanted characters are dropped and the rest is kept, so "-3" gives "3". Only 0 to 9 count: the
// Arabic-Indic and fullwidth digits are dropped, though Unicode calls them digits too.
INSTANTIATE_TEST_SUITE_P(Typed, DigitsOnly,
                         ::testing::Values(TypedCase{"digit", u"7", u"7"},
                                           TypedCase{"letter", u"a", u""},
                                           TypedCase{"minus", u"-3", u"3"},
                                           TypedCase{"pasted_with_spaces", u" 1 2 ", u"12"},
                                           TypedCase{"arabic_indic_digit", u"\u0663", u""},
                                           TypedCase{"fullwidth_digit", u"\uff13", u""},
                                           TypedCase{"line_break", u"4\n5", u"45"},
                                           TypedCase{"empty", u"", u""}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace quintaro::testing
