// The trainer's operations: start, right and wrong answers, the prime page, reset, level
// change, the counter texts and the tallies at their limit. The draws are scripted, so every
// test knows which task comes next and which ranges were asked for.

#include "ScriptedRandom.h"

#include "quintaro/Trainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quintaro {
namespace {

using testing::ScriptedRandom;
using Draws = std::vector<std::int32_t>;

// The largest 32-bit signed value, 2147483647, used below as the ceiling of a tally. The limit
// tests expect a count to stay here, since one more would overflow the type.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr ExerciseKind kAdd = ExerciseKind::Add;
constexpr ExerciseKind kSub = ExerciseKind::Sub;
constexpr ExerciseKind kMul = ExerciseKind::Mul;
constexpr ExerciseKind kDiv = ExerciseKind::Div;
constexpr ExerciseKind kWurzel = ExerciseKind::Wurzel;
constexpr ExerciseKind kQuad = ExerciseKind::Quad;
constexpr ExerciseKind kPrim = ExerciseKind::Prim;

// Adds the draws behind those already scripted, so they are handed out in list order. An empty
// list adds nothing, which suits cases whose answer is wrong and must not draw.
void PushAll(ScriptedRandom& random, const Draws& draws) {
    for (const std::int32_t draw : draws) {
        random.Push({draw});
    }
}

// A task on every page and tallies that differ everywhere, so a change to the wrong record
// or the wrong counter shows.
ExerciseTable SampleTable() {
    // The five values of a record are the first number, the second number, the expected result,
    // the right tally and the wrong tally. Pages with one number keep 0 as the second. On the
    // prime page the expected value is a flag, 1 for prime and 0 for not prime, so 49 carries 0.
    ExerciseTable table;
    table[kAdd] = {3, 4, 7, 2, 1};      // 3 + 4
    table[kSub] = {9, 2, 7, 4, 3};      // 9 - 2
    table[kMul] = {3, 5, 15, 6, 5};     // 3 * 5
    table[kDiv] = {12, 3, 4, 8, 7};     // 12 : 3
    table[kWurzel] = {49, 0, 7, 10, 9}; // root of 49
    table[kQuad] = {6, 0, 36, 12, 11};  // 6 squared
    table[kPrim] = {49, 0, 0, 14, 13};  // 49 is not prime
    return table;
}

// A right and a wrong answer to the sample task of each answer page.
struct SampleAnswers {
    // The texts only fit the tasks in SampleTable, so a changed sample task needs its row here
    // changed too. Prim has no row because that page is answered with yes or no rather than with
    // text.
    ExerciseKind kind;
    const char* right;
    const char* wrong;
};
// The wrong answers are mostly results of a mistaken operation: 11 is 9 + 2 on the Sub page, 8 is
// 3 + 5 on Mul, 36 is 12 * 3 on Div, and 12 is 6 doubled on Quad. For Wurzel it is the square
// itself.
constexpr SampleAnswers kSampleAnswers[] = {
    {kAdd, "7", "8"},  {kSub, "7", "11"},    {kMul, "15", "8"},
    {kDiv, "4", "36"}, {kWurzel, "7", "49"}, {kQuad, "36", "12"},
};

// Answers the sample task of `kind` rightly or wrongly, on any page including Prim.
CheckResult Answer(Trainer& trainer, ExerciseKind kind, bool right, int level) {
    // The flag has to be inverted here because the sample number is composite: a right answer says
    // "not prime" and passes false, a wrong one passes true. With a prime as the sample number
    // this line would turn every verdict around.
    if (kind == kPrim) {
        return trainer.CheckPrimeAnswer(!right, level); // the sample number 49 is not prime
    }
    // The answers hold only while the page still shows its sample task. A wrong answer keeps that
    // task, but a right answer, a level change or a new task replaces it, so tests must give the
    // wrong answer first and the right one last.
    for (const SampleAnswers& answers : kSampleAnswers) {
        if (answers.kind == kind) {
            return trainer.CheckAnswer(kind, right ? answers.right : answers.wrong, level);
        }
    }
    // ADD_FAILURE records the failure without leaving the function, so the caller goes on with an
    // empty result and may report further mismatches after this one.
    ADD_FAILURE() << "no sample answer";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Start

TEST(TrainerStart, ClearsTalliesAndDrawsFirstTasksAtLevelOneInPageOrder) {
    // Add 3 + 4; Sub 7 - 2; Mul 5 * 6; Div divisor 3, quotient 4; root 7; square of 9; prime 7.
    ScriptedRandom random{3, 4, 7, 2, 4, 5, 2, 3, 6, 8, 5};
    // Starting from the sample table matters: its tallies are all above zero, so the zeros
    // expected below can only come from StartExercises.
    Trainer trainer(random, SampleTable());
    const StartResult shown = trainer.StartExercises();

    // The second Sub draw asks for minuend + 1.
    EXPECT_EQ(random.Requested(), (Draws{11, 11, 11, 8, 10, 10, 10, 10, 10, 10, 49}));
    // Together with the list of ranges this shows that the start takes exactly eleven draws: two
    // for each of the four pages with two numbers and one for each of the other three.
    EXPECT_TRUE(random.Exhausted());

    // The entries are in page order, as IndexOf picks them. Mul, Div, Wurzel and Quad add 1 to a
    // draw, so a 0 never reaches the task: draws 2 and 3 give divisor 3 and quotient 4, shown as
    // 12 and 3. Prim adds 2, so draw 5 shows 7.
    const ShownTask tasks[] = {{"3", "4"}, {"7", "2"}, {"5", "6"}, {"12", "3"},
                               {"49", ""}, {"9", ""},  {"7", ""}};
    // The last two values are the cleared tallies. The expected value of Prim is 1 here because 7
    // is prime.
    const Exercise records[] = {{3, 4, 7, 0, 0},  {7, 2, 5, 0, 0},  {5, 6, 30, 0, 0},
                                {12, 3, 4, 0, 0}, {49, 0, 7, 0, 0}, {9, 0, 81, 0, 0},
                                {7, 0, 1, 0, 0}};
    for (const ExerciseKind kind : kAllExercises) {
        const std::size_t i = IndexOf(kind);
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(shown[i].task, tasks[i]);
        EXPECT_EQ(trainer.TaskOf(kind), tasks[i]);
        EXPECT_EQ(shown[i].score, (ShownScore{"noch keine", "noch keine"}));
        EXPECT_EQ(trainer[kind], records[i]);
    }
}

// Follows one page through three answers. The start leaves 3 + 4 on the Add page, the right 7
// replaces it with 1 + 1, the wrong 3 keeps that task, and 2 is then right. The counters reach 2
// and 1 independently of each other.
TEST(TrainerStart, TalliesCountUpFromNothing) {
    ScriptedRandom random{3, 4, 7, 2, 4, 5, 2, 3, 6, 8, 5};
    Trainer trainer(random);
    trainer.StartExercises();

    // A right answer draws the next task at once, so its two draws must be scripted before the
    // answer is given; the start has used up the earlier ones.
    random.Push({1, 1});
    const CheckResult first = trainer.CheckAnswer(kAdd, "7", 1);
    EXPECT_EQ(first.counter, (ShownCounter{Counter::Correct, 1, "1"}));
    const CheckResult second = trainer.CheckAnswer(kAdd, "3", 1);
    EXPECT_EQ(second.counter, (ShownCounter{Counter::Wrong, 1, "1"}));
    random.Push({0, 0});
    const CheckResult third = trainer.CheckAnswer(kAdd, "2", 1);
    EXPECT_EQ(third.counter, (ShownCounter{Counter::Correct, 2, "2"}));
    EXPECT_EQ(trainer[kAdd].correctCount, 2);
    EXPECT_EQ(trainer[kAdd].wrongCount, 1);
}

// ---------------------------------------------------------------------------------------------
// Right answers

struct RightCase {
    const char* name;
    ExerciseKind kind;
    const char* text;
    int level;       // the level the new task is drawn at
    Draws script;    // the draws for the new task
    Draws requested; // the ranges they are asked from
    ShownTask newTask;
    std::int32_t newExpected;
};

// googletest finds this overload through the namespace of the argument and prints the case name in
// failure messages. Without it the raw bytes of the struct would be dumped.
void PrintTo(const RightCase& c, std::ostream* os) { *os << c.name; }

class RightAnswer : public ::testing::TestWithParam<RightCase> {};

// The case's text answers the sample task of its page, while its level applies only to the task
// drawn afterwards. The sample table is kept in `before`, so the expected tallies are computed
// from it and not read back from the trainer.
TEST_P(RightAnswer, CountsAndDrawsNewTaskAtGivenLevel) {
    const RightCase& c = GetParam();
    ScriptedRandom random;
    PushAll(random, c.script);
    const ExerciseTable before = SampleTable();
    Trainer trainer(random, before);

    const CheckResult result = trainer.CheckAnswer(c.kind, c.text, c.level);

    const std::int32_t correct = before[c.kind].correctCount + 1;
    EXPECT_EQ(result.verdict, Verdict::Right);
    EXPECT_EQ(result.counter, (ShownCounter{Counter::Correct, correct, std::to_string(correct)}));
    EXPECT_EQ(result.newTask, std::optional<ShownTask>(c.newTask));
    EXPECT_EQ(trainer.TaskOf(c.kind), c.newTask);
    // Comparing the whole list shows both that the ranges belong to the given level and that
    // nothing else was drawn, neither while constructing the trainer nor while judging the answer.
    EXPECT_EQ(random.Requested(), c.requested);
    EXPECT_EQ(trainer[c.kind].expected, c.newExpected);
    EXPECT_EQ(trainer[c.kind].correctCount, correct);
    EXPECT_EQ(trainer[c.kind].wrongCount, before[c.kind].wrongCount);
}

// The texts also cover the accepted ways to write a number: leading spaces, a plus sign, leading
// zeros, and hexadecimal after $, 0x or 0X. As an example of a new task, Div_level1 draws 4 and 5,
// making divisor 5 and quotient 6, so 30 and 5 are shown and 6 is expected. In Sub_level4 the
// minuend 90 makes the second range 91, which keeps the difference from going below zero.
const RightCase kRightCases[] = {
    {"Add_level1", kAdd, "7", 1, {1, 2}, {11, 11}, {"1", "2"}, 3},
    {"Add_hex_answer_level5", kAdd, "$7", 5, {150, 60}, {201, 201}, {"150", "60"}, 210},
    {"Add_spaces_sign_zeros_level3", kAdd, "  +007", 3, {50, 0}, {51, 51}, {"50", "0"}, 50},
    {"Sub_level4", kSub, "7", 4, {90, 45}, {101, 91}, {"90", "45"}, 45},
    {"Sub_level2", kSub, "0X7", 2, {20, 3}, {21, 21}, {"20", "3"}, 17},
    {"Mul_level2", kMul, "15", 2, {19, 0}, {20, 20}, {"20", "1"}, 20},
    {"Div_level1", kDiv, "0x4", 1, {4, 5}, {10, 10}, {"30", "5"}, 6},
    {"Div_level2", kDiv, "4", 2, {19, 19}, {20, 20}, {"400", "20"}, 20},
    {"Wurzel_level2", kWurzel, "7", 2, {15}, {20}, {"256", ""}, 16},
    {"Quad_level1", kQuad, "36", 1, {9}, {10}, {"10", ""}, 100},
};

// The lambda turns the case name into the last part of the test name. googletest requires these
// names to be unique within the suite and to hold only letters, digits and underscores, so new
// rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Pages, RightAnswer, ::testing::ValuesIn(kRightCases),
                         [](const ::testing::TestParamInfo<RightCase>& row) {
                             return std::string(row.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Wrong answers

struct WrongCase {
    const char* name;
    ExerciseKind kind;
    // A std::string and not a character pointer, because one row has a NUL inside its text. Read
    // as a C string, that text would end after the 7 and turn into the right answer.
    std::string text;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class WrongAnswer : public ::testing::TestWithParam<WrongCase> {};

TEST_P(WrongAnswer, CountsAndKeepsTheTask) {
    const WrongCase& c = GetParam();
    ScriptedRandom random; // nothing scripted: a draw would throw
    const ExerciseTable before = SampleTable();
    Trainer trainer(random, before);
    const ShownTask taskBefore = trainer.TaskOf(c.kind);

    const CheckResult result = trainer.CheckAnswer(c.kind, c.text, 1);

    const std::int32_t wrong = before[c.kind].wrongCount + 1;
    EXPECT_EQ(result.verdict, Verdict::Wrong);
    EXPECT_EQ(result.counter, (ShownCounter{Counter::Wrong, wrong, std::to_string(wrong)}));
    EXPECT_EQ(result.newTask, std::nullopt);
    EXPECT_TRUE(random.Requested().empty());
    EXPECT_EQ(trainer.TaskOf(c.kind), taskBefore);
    // The expected record is the old one with a single field raised. Comparing whole records
    // therefore also catches a change to the numbers, the expected result or the right tally.
    Exercise expected = before[c.kind];
    expected.wrongCount = wrong;
    EXPECT_EQ(trainer[c.kind], expected);
}

// The two long numbers both equal 2^32 + 7: 4294967303 in decimal and $100000007 in hexadecimal. A
// parser that kept only the low 32 bits would read 7 and call them right. Blanks are accepted in
// front of a number but not behind it, and a leading tab is not accepted either.
const WrongCase kWrongCases[] = {
    // Add: 3 + 4 = 7
    {"Add_other_number", kAdd, "8"},
    {"Add_negated", kAdd, "-7"},
    {"Add_empty", kAdd, ""},
    {"Add_blanks_only", kAdd, "   "},
    {"Add_word", kAdd, "sieben"},
    {"Add_trailing_blank", kAdd, "7 "},
    {"Add_leading_tab", kAdd, "\t7"},
    {"Add_decimal_point", kAdd, "7.0"},
    {"Add_the_sum_written_out", kAdd, "3+4"},
    {"Add_wraps_to_7_in_32_bits", kAdd, "4294967303"},
    {"Add_hex_wraps_to_7_in_32_bits", kAdd, "$100000007"},
    {"Add_NUL_after_digit", kAdd, std::string("7\0", 2)},
    // the other pages
    {"Sub_operands_added", kSub, "11"},
    {"Sub_negative_difference", kSub, "-7"},
    {"Mul_operands_added", kMul, "8"},
    {"Div_the_product", kDiv, "36"},
    {"Div_the_divisor", kDiv, "3"},
    {"Wurzel_the_square", kWurzel, "49"},
    {"Wurzel_letters", kWurzel, "sieben"},
    {"Quad_doubled", kQuad, "12"},
    {"Quad_the_number", kQuad, "6"},
};

INSTANTIATE_TEST_SUITE_P(Pages, WrongAnswer, ::testing::ValuesIn(kWrongCases),
                         [](const ::testing::TestParamInfo<WrongCase>& row) {
                             return std::string(row.param.name);
                         });

// 0 + 0 and 7 - 7 expect 0: an empty field is not 0.
TEST(ZeroResult, ZeroIsRightAndEmptyIsWrong) {
    struct Case {
        ExerciseKind kind;
        Draws script;
    };
    // For Sub the first draw 7 sets the minuend and makes the second range 8, so 7 is the largest
    // subtrahend possible and the difference is 0.
    const Case cases[] = {{kAdd, {0, 0}}, {kSub, {7, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(IndexOf(c.kind));
        ScriptedRandom random;
        PushAll(random, c.script);
        Trainer trainer(random);
        trainer.NewTask(c.kind, 1);
        // Guards the rest of the test: with any other expected result, the verdicts below would
        // say nothing about zero.
        ASSERT_EQ(trainer[c.kind].expected, 0);

        // The empty answer has to come first. Being wrong, it leaves the task in place, so "0" is
        // then judged against the same expected 0; the other way round, the empty text would meet
        // a new task.
        EXPECT_EQ(trainer.CheckAnswer(c.kind, "", 1).verdict, Verdict::Wrong);
        random.Push({1, 1});
        EXPECT_EQ(trainer.CheckAnswer(c.kind, "0", 1).verdict, Verdict::Right);
        EXPECT_EQ(trainer[c.kind].correctCount, 1);
        EXPECT_EQ(trainer[c.kind].wrongCount, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The prime page

struct PrimeCase {
    const char* name;
    int level;         // the level the number is drawn at
    // At level 1 the number is the draw plus 2, from a range of 49, which gives 2 to 50. At level
    // 2 it is the draw plus 50, from a range of 151, which gives 50 to 200.
    std::int32_t draw; // gives the number shown
    const char* number;
    bool saysPrime; // "JA" or "NEIN"
    Verdict verdict;
    int answerLevel; // the level a new number is drawn at after a right answer
    // Empty when the answer is wrong, since the number then stays and nothing is drawn.
    // `requested` has just one entry in that case, the range of the first number.
    Draws next;      // its draw
    Draws requested; // all ranges asked for
    const char* nextNumber;
};

void PrintTo(const PrimeCase& c, std::ostream* os) { *os << c.name; }

class PrimeAnswer : public ::testing::TestWithParam<PrimeCase> {};

TEST_P(PrimeAnswer, JudgesYesOrNo) {
    const PrimeCase& c = GetParam();
    // The first draw feeds NewTask and the ones added after it feed the right answer, so the order
    // of these two lines decides which number appears first.
    ScriptedRandom random{c.draw};
    PushAll(random, c.next);
    Trainer trainer(random);
    ASSERT_EQ(trainer.NewTask(kPrim, c.level), (ShownTask{c.number, ""}));

    const CheckResult result = trainer.CheckPrimeAnswer(c.saysPrime, c.answerLevel);

    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(random.Requested(), c.requested);
    if (c.verdict == Verdict::Right) {
        EXPECT_EQ(result.counter, (ShownCounter{Counter::Correct, 1, "1"}));
        EXPECT_EQ(result.newTask, std::optional<ShownTask>(ShownTask{c.nextNumber, ""}));
        EXPECT_EQ(trainer[kPrim].correctCount, 1);
        EXPECT_EQ(trainer[kPrim].wrongCount, 0);
    } else {
        EXPECT_EQ(result.counter, (ShownCounter{Counter::Wrong, 1, "1"}));
        EXPECT_EQ(result.newTask, std::nullopt);
        EXPECT_EQ(trainer.TaskOf(kPrim), (ShownTask{c.number, ""})); // the number stays
        EXPECT_EQ(trainer[kPrim].correctCount, 0);
        EXPECT_EQ(trainer[kPrim].wrongCount, 1);
    }
}

constexpr bool kJa = true;
constexpr bool kNein = false;

// Both ends of each level appear: draws 0 and 48 give 2 and 50 at level 1, draws 0 and 150 give 50
// and 200 at level 2. The last row answers a level 1 number with level 2 set, so the ranges must
// read 49 and then 151, showing that the level passed with the answer governs the next number.
const PrimeCase kPrimeCases[] = {
    {"49_JA_is_wrong", 1, 47, "49", kJa, Verdict::Wrong, 1, {}, {49}, ""},
    {"49_NEIN_is_right", 1, 47, "49", kNein, Verdict::Right, 1, {5}, {49, 49}, "7"},
    {"2_JA_is_right", 1, 0, "2", kJa, Verdict::Right, 1, {1}, {49, 49}, "3"},
    {"2_NEIN_is_wrong", 1, 0, "2", kNein, Verdict::Wrong, 1, {}, {49}, ""},
    {"47_JA_is_right", 1, 45, "47", kJa, Verdict::Right, 1, {48}, {49, 49}, "50"},
    {"50_NEIN_is_right", 2, 0, "50", kNein, Verdict::Right, 2, {147}, {151, 151}, "197"},
    {"197_JA_is_right", 2, 147, "197", kJa, Verdict::Right, 2, {150}, {151, 151}, "200"},
    {"200_JA_is_wrong", 2, 150, "200", kJa, Verdict::Wrong, 2, {}, {151}, ""},
    {"right_answer_draws_at_new_level",
     1,
     47,
     "49",
     kNein,
     Verdict::Right,
     2,
     {0},
     {49, 151},
     "50"},
};

// The leading "n" keeps the names from starting with a digit, so a filter has to use
// n49_JA_is_wrong and not the name in the table.
INSTANTIATE_TEST_SUITE_P(Numbers, PrimeAnswer, ::testing::ValuesIn(kPrimeCases),
                         [](const ::testing::TestParamInfo<PrimeCase>& row) {
                             return "n" + std::string(row.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Reset

TEST(ResetScore, ClearsBothTalliesAndKeepsTheTask) {
    for (const ExerciseKind kind : kAllExercises) {
        SCOPED_TRACE("page " + std::to_string(IndexOf(kind)));
        ScriptedRandom random;
        const ExerciseTable before = SampleTable();
        Trainer trainer(random, before);
        // A wrong answer raises a tally before the reset without replacing the task, so the reset
        // is tested on a page in use and the right sample answer still fits afterwards.
        Answer(trainer, kind, false, 1);
        const ShownTask task = trainer.TaskOf(kind);

        EXPECT_EQ(trainer.ResetScore(kind), (ShownScore{"noch keine", "noch keine"}));

        // Built from the untouched sample record: apart from the tallies, neither the wrong answer
        // nor the reset may have altered it.
        Exercise expected = before[kind];
        expected.correctCount = 0;
        expected.wrongCount = 0;
        EXPECT_EQ(trainer[kind], expected);
        EXPECT_EQ(trainer.TaskOf(kind), task);
        EXPECT_TRUE(random.Requested().empty());

        // The answer that was right before the reset is still right after it.
        random.Push({0, 0});
        // Two draws are scripted although pages with one number take only one. The spare draw does
        // no harm, as this test doesn't check that the script is used up.
        const CheckResult result = Answer(trainer, kind, true, 1);
        EXPECT_EQ(result.verdict, Verdict::Right);
        EXPECT_EQ(result.counter, (ShownCounter{Counter::Correct, 1, "1"}));
        EXPECT_EQ(trainer[kind].wrongCount, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Level change

struct LevelCase {
    const char* name;
    ExerciseKind kind;
    int level;
    Draws script;
    Draws requested;
    ShownTask task;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class ChangeLevel : public ::testing::TestWithParam<LevelCase> {};

// The rows script the largest draw a range allows, one less than the range itself. For
// Div_grosses, draws of 19 from ranges of 20 give divisor 20 and quotient 20, shown as 400 and 20.
// The sample tallies are nonzero, so a level change that cleared them would show.
TEST_P(ChangeLevel, DrawsNewTaskAtNewLevelAndKeepsTallies) {
    const LevelCase& c = GetParam();
    ScriptedRandom random;
    PushAll(random, c.script);
    const ExerciseTable before = SampleTable();
    Trainer trainer(random, before);

    EXPECT_EQ(trainer.ChangeLevel(c.kind, c.level), c.task);
    EXPECT_EQ(trainer.TaskOf(c.kind), c.task);
    EXPECT_EQ(random.Requested(), c.requested);
    EXPECT_EQ(trainer[c.kind].correctCount, before[c.kind].correctCount);
    EXPECT_EQ(trainer[c.kind].wrongCount, before[c.kind].wrongCount);
}

// The largest draw of each level, so the requested ranges and the task show its bound.
const LevelCase kLevelCases[] = {
    {"Add_0_10", kAdd, 1, {10, 10}, {11, 11}, {"10", "10"}},
    {"Add_0_20", kAdd, 2, {20, 20}, {21, 21}, {"20", "20"}},
    {"Add_0_50", kAdd, 3, {50, 50}, {51, 51}, {"50", "50"}},
    {"Add_0_100", kAdd, 4, {100, 100}, {101, 101}, {"100", "100"}},
    {"Add_ab_100", kAdd, 5, {200, 200}, {201, 201}, {"200", "200"}},
    {"Sub_0_10", kSub, 1, {10, 10}, {11, 11}, {"10", "10"}},
    {"Sub_0_20", kSub, 2, {20, 20}, {21, 21}, {"20", "20"}},
    {"Sub_0_50", kSub, 3, {50, 50}, {51, 51}, {"50", "50"}},
    {"Sub_0_100", kSub, 4, {100, 100}, {101, 101}, {"100", "100"}},
    {"Sub_ab_100", kSub, 5, {200, 200}, {201, 201}, {"200", "200"}},
    {"Mul_kleines", kMul, 1, {9, 9}, {10, 10}, {"10", "10"}},
    {"Mul_grosses", kMul, 2, {19, 19}, {20, 20}, {"20", "20"}},
    {"Div_kleines", kDiv, 1, {9, 9}, {10, 10}, {"100", "10"}},
    {"Div_grosses", kDiv, 2, {19, 19}, {20, 20}, {"400", "20"}},
    {"Wurzel_kleines", kWurzel, 1, {9}, {10}, {"100", ""}},
    {"Wurzel_grosses", kWurzel, 2, {19}, {20}, {"400", ""}},
    {"Quad_kleines", kQuad, 1, {9}, {10}, {"10", ""}},
    {"Quad_grosses", kQuad, 2, {19}, {20}, {"20", ""}},
    {"Prim_bis_50", kPrim, 1, {48}, {49}, {"50", ""}},
    {"Prim_ab_50", kPrim, 2, {150}, {151}, {"200", ""}},
};

INSTANTIATE_TEST_SUITE_P(Levels, ChangeLevel, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& row) {
                             return std::string(row.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Pages are independent

TEST(Independence, NothingOnOnePageChangesAnother) {
    for (const ExerciseKind kind : kAllExercises) {
        SCOPED_TRACE("acting on page " + std::to_string(IndexOf(kind)));
        // Three steps below draw a new task: the right answer, the level change and the new task.
        // At two draws each, a page needs at most six of these eight.
        ScriptedRandom random{0, 0, 0, 0, 0, 0, 0, 0};
        const ExerciseTable before = SampleTable();
        Trainer trainer(random, before);

        // Compares complete records with the starting table after a step, so a stray change to a
        // number or tally of another page is tied to the step that caused it.
        auto othersUnchanged = [&](const char* step) {
            for (const ExerciseKind other : kAllExercises) {
                if (other != kind) {
                    EXPECT_EQ(trainer[other], before[other])
                        << step << " changed page " << IndexOf(other);
                }
            }
        };
        // The wrong answer precedes the right one because only the sample task has prepared
        // answers, and the right answer replaces it.
        Answer(trainer, kind, false, 1);
        othersUnchanged("a wrong answer");
        Answer(trainer, kind, true, 2);
        othersUnchanged("a right answer");
        trainer.ResetScore(kind);
        othersUnchanged("reset");
        trainer.ChangeLevel(kind, 1);
        othersUnchanged("a level change");
        trainer.NewTask(kind, 2);
        othersUnchanged("a new task");
    }
}

// ---------------------------------------------------------------------------------------------
// Showing tasks and counters

TEST(TaskOf, OneNumberPagesShowNoSecondNumber) {
    // The 5 stored as second number on the one-number pages is deliberate: it shows that the empty
    // text follows from the page and not from a stored 0. Add has the same 5 and does show it.
    ScriptedRandom random;
    ExerciseTable table;
    table[kAdd] = {12, 5, 17, 0, 0};
    table[kWurzel] = {49, 5, 7, 0, 0};
    table[kQuad] = {6, 5, 36, 0, 0};
    table[kPrim] = {7, 5, 1, 0, 0};
    const Trainer trainer(random, table);
    EXPECT_EQ(trainer.TaskOf(kAdd), (ShownTask{"12", "5"}));
    EXPECT_EQ(trainer.TaskOf(kWurzel), (ShownTask{"49", ""}));
    EXPECT_EQ(trainer.TaskOf(kQuad), (ShownTask{"6", ""}));
    EXPECT_EQ(trainer.TaskOf(kPrim), (ShownTask{"7", ""}));
}

TEST(ScoreOf, EachPageShowsItsOwnTallies) {
    struct Case {
        ExerciseKind kind;
        ShownScore score;
    };
    // The fourteen tallies are all different, so swapping right and wrong or reading another
    // page's record gives a visible mismatch.
    const Case cases[] = {
        {kAdd, {"2", "1"}},     {kSub, {"4", "3"}},    {kMul, {"6", "5"}},    {kDiv, {"8", "7"}},
        {kWurzel, {"10", "9"}}, {kQuad, {"12", "11"}}, {kPrim, {"14", "13"}},
    };
    ScriptedRandom random;
    const Trainer trainer(random, SampleTable());
    for (const Case& c : cases) {
        EXPECT_EQ(trainer.ScoreOf(c.kind), c.score) << "page " << IndexOf(c.kind);
    }
}

TEST(ScoreOf, FollowsAnswersAndResets) {
    ScriptedRandom random;
    ExerciseTable table;
    // This has to be the same task as in SampleTable, because Answer sends the sample texts. Both
    // answers below are wrong, so the empty script is enough.
    table[kDiv] = {12, 3, 4, 0, 0}; // 12 : 3, nothing counted yet
    Trainer trainer(random, table);
    EXPECT_EQ(trainer.ScoreOf(kDiv), (ShownScore{"noch keine", "noch keine"}));
    Answer(trainer, kDiv, false, 1);
    Answer(trainer, kDiv, false, 1);
    EXPECT_EQ(trainer.ScoreOf(kDiv), (ShownScore{"noch keine", "2"}));
    EXPECT_EQ(trainer.ScoreOf(kMul), (ShownScore{"noch keine", "noch keine"}));
    trainer.ResetScore(kDiv);
    EXPECT_EQ(trainer.ScoreOf(kDiv), (ShownScore{"noch keine", "noch keine"}));
}

// Zero is the only count here shown as words; the larger values show that no thousands separators
// are inserted, up to the highest possible tally.
TEST(CounterText, NothingYetOrPlainDecimal) {
    struct Case {
        std::int32_t count;
        const char* text;
    };
    const Case cases[] = {
        {0, "noch keine"},    {1, "1"}, {9, "9"}, {10, "10"}, {1000, "1000"}, {1234567, "1234567"},
        {kMax, "2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterText(c.count), c.text) << "count " << c.count;
    }
}

// ---------------------------------------------------------------------------------------------
// Tallies at their limit

struct LimitCase {
    const char* name;
    ExerciseKind kind;
    bool right;
    std::int32_t startCount; // of the counter the answer raises
    std::int32_t endCount;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class TallyLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TallyLimit, CountStopsAtLargestValue) {
    const LimitCase& c = GetParam();
    ExerciseTable table = SampleTable();
    Exercise& record = table[c.kind];
    // A reference into the table, so setting it changes the record the trainer is about to
    // receive. It has to be assigned before the trainer is constructed.
    std::int32_t& raised = c.right ? record.correctCount : record.wrongCount;
    raised = c.startCount;
    const Exercise before = record;
    // Enough draws for a right answer on a page with two numbers at level 1. A wrong answer leaves
    // them unused.
    ScriptedRandom random{0, 0};
    Trainer trainer(random, table);

    const CheckResult result = Answer(trainer, c.kind, c.right, 1);

    const Counter which = c.right ? Counter::Correct : Counter::Wrong;
    EXPECT_EQ(result.counter, (ShownCounter{which, c.endCount, std::to_string(c.endCount)}));
    const Exercise& after = trainer[c.kind];
    EXPECT_EQ(c.right ? after.correctCount : after.wrongCount, c.endCount);
    // The tally that was not raised must keep its sample value, even when the other one is stuck
    // at the limit.
    EXPECT_EQ(c.right ? after.wrongCount : after.correctCount,
              c.right ? before.wrongCount : before.correctCount);
}

// The rows one below the limit show that the last step up to 2147483647 still counts, and those at
// the limit that the next answer leaves the count there instead of wrapping to a negative number.
// Prim is listed separately because its answers go through CheckPrimeAnswer and not CheckAnswer.
const LimitCase kLimitCases[] = {
    {"Add_right_at_limit", kAdd, true, kMax, kMax},
    {"Add_wrong_at_limit", kAdd, false, kMax, kMax},
    {"Add_right_one_below_limit", kAdd, true, kMax - 1, kMax},
    {"Add_wrong_one_below_limit", kAdd, false, kMax - 1, kMax},
    {"Div_right_at_limit", kDiv, true, kMax, kMax},
    {"Quad_wrong_at_limit", kQuad, false, kMax, kMax},
    {"Prim_right_at_limit", kPrim, true, kMax, kMax},
    {"Prim_wrong_at_limit", kPrim, false, kMax, kMax},
    {"Prim_right_one_below_limit", kPrim, true, kMax - 1, kMax},
};

INSTANTIATE_TEST_SUITE_P(Counters, TallyLimit, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace quintaro
