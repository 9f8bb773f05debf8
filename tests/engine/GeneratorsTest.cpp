// The task generators: with scripted draws, the exact draws each one asks for and the task it
// builds from them; with the real generator, that every level reaches all of its tasks and
// nothing outside them. Also the level table and the seeded random source.

#include "ScriptedRandom.h"

#include "quintaro/Generators.h"
#include "quintaro/Level.h"
#include "quintaro/Trainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::string KindName(ExerciseKind kind) {
    switch (kind) {
    case ExerciseKind::Add:
        return "Add";
    case ExerciseKind::Sub:
        return "Sub";
    case ExerciseKind::Mul:
        return "Mul";
    case ExerciseKind::Div:
        return "Div";
    case ExerciseKind::Wurzel:
        return "Wurzel";
    case ExerciseKind::Quad:
        return "Quad";
    case ExerciseKind::Prim:
        return "Prim";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Scripted draws

using Generate = std::function<void(Exercise&, RandomSource&)>;

struct ScriptCase {
    const char* name;
    Generate generate;
    std::vector<std::int32_t> script;    // the draws played back
    std::vector<std::int32_t> requested; // the n of every Draw(n), in order
    std::int32_t operandA;
    std::int32_t operandB;
    std::int32_t expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// What a record holds before the generator runs. The tallies must come through untouched, and
// so must operandB on the one-number pages.
constexpr Exercise kBefore{-1, 123, -1, 5, 9};
constexpr std::int32_t kUntouched = kBefore.operandB;

Generate Add(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskAdd(e, r, bound); };
}
Generate Sub(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskSub(e, r, bound); };
}
Generate Mul(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskMul(e, r, bound); };
}
Generate Div(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskDiv(e, r, bound); };
}
Generate Wurzel(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskWurzel(e, r, bound); };
}
Generate Quad(std::int32_t bound) {
    return [bound](Exercise& e, RandomSource& r) { NewTaskQuad(e, r, bound); };
}
Generate Prim(std::int32_t low, std::int32_t high) {
    return [low, high](Exercise& e, RandomSource& r) { NewTaskPrim(e, r, low, high); };
}

class GeneratorScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(GeneratorScript, AsksForTheseDrawsAndBuildsThisTask) {
    const ScriptCase& c = GetParam();
    testing::ScriptedRandom random;
    for (const std::int32_t draw : c.script) {
        random.Push({draw});
    }
    Exercise exercise = kBefore;
    c.generate(exercise, random);

    EXPECT_EQ(random.Requested(), c.requested);
    EXPECT_TRUE(random.Exhausted()) << "not every scripted draw was used";
    EXPECT_EQ(exercise.operandA, c.operandA);
    EXPECT_EQ(exercise.operandB, c.operandB);
    EXPECT_EQ(exercise.expected, c.expected);
    EXPECT_EQ(exercise.correctCount, kBefore.correctCount);
    EXPECT_EQ(exercise.wrongCount, kBefore.wrongCount);
}

const ScriptCase kScriptCases[] = {
    {"Add_3_plus_4", Add(10), {3, 4}, {11, 11}, 3, 4, 7},
    {"Add_smallest", Add(10), {0, 0}, {11, 11}, 0, 0, 0},
    {"Add_largest_at_200", Add(200), {200, 200}, {201, 201}, 200, 200, 400},
    {"Add_order_of_operands", Add(20), {20, 1}, {21, 21}, 20, 1, 21},
    // The subtrahend is drawn below the minuend already drawn.
    {"Sub_13_minus_5", Sub(20), {13, 5}, {21, 14}, 13, 5, 8},
    {"Sub_zero_minuend", Sub(10), {0, 0}, {11, 1}, 0, 0, 0},
    {"Sub_equal_operands", Sub(10), {7, 7}, {11, 8}, 7, 7, 0},
    {"Sub_largest_at_200", Sub(200), {200, 200}, {201, 201}, 200, 200, 0},
    {"Sub_nothing_taken", Sub(50), {50, 0}, {51, 51}, 50, 0, 50},
    // Factors run from 1 to the bound.
    {"Mul_smallest", Mul(10), {0, 0}, {10, 10}, 1, 1, 1},
    {"Mul_1_times_10", Mul(10), {0, 9}, {10, 10}, 1, 10, 10},
    {"Mul_largest_at_20", Mul(20), {19, 19}, {20, 20}, 20, 20, 400},
    // The divisor is drawn first, then the quotient; the dividend is their product.
    {"Div_21_by_3", Div(10), {2, 6}, {10, 10}, 21, 3, 7},
    {"Div_20_by_20", Div(20), {19, 0}, {20, 20}, 20, 20, 1},
    {"Div_20_by_1", Div(20), {0, 19}, {20, 20}, 20, 1, 20},
    {"Div_largest_at_10", Div(10), {9, 9}, {10, 10}, 100, 10, 10},
    // Square root: the square is shown, the root expected; the second place stays as it was.
    {"Wurzel_of_81", Wurzel(10), {8}, {10}, 81, kUntouched, 9},
    {"Wurzel_of_1", Wurzel(10), {0}, {10}, 1, kUntouched, 1},
    {"Wurzel_of_400", Wurzel(20), {19}, {20}, 400, kUntouched, 20},
    {"Quad_of_1", Quad(10), {0}, {10}, 1, kUntouched, 1},
    {"Quad_of_7", Quad(10), {6}, {10}, 7, kUntouched, 49},
    {"Quad_of_20", Quad(20), {19}, {20}, 20, kUntouched, 400},
    // Prime page: a number from low to high, expected 1 for a prime and 0 otherwise.
    {"Prim_2_is_prime", Prim(2, 50), {0}, {49}, 2, kUntouched, 1},
    {"Prim_49_is_not", Prim(2, 50), {47}, {49}, 49, kUntouched, 0},
    {"Prim_47_is_prime", Prim(2, 50), {45}, {49}, 47, kUntouched, 1},
    {"Prim_50_is_not", Prim(2, 50), {48}, {49}, 50, kUntouched, 0},
    {"Prim_from_50", Prim(50, 200), {0}, {151}, 50, kUntouched, 0},
    {"Prim_197_is_prime", Prim(50, 200), {147}, {151}, 197, kUntouched, 1},
    {"Prim_up_to_200", Prim(50, 200), {150}, {151}, 200, kUntouched, 0},
    {"Prim_single_number", Prim(3, 3), {0}, {1}, 3, kUntouched, 1},
    // A low end below 2 is raised to 2, so 0 and 1 are never asked about.
    {"Prim_low_0_raised_to_2", Prim(0, 10), {0}, {9}, 2, kUntouched, 1},
    {"Prim_low_1_raised_to_2", Prim(1, 10), {1}, {9}, 3, kUntouched, 1},
    {"Prim_negative_low_raised_to_2", Prim(-5, 10), {8}, {9}, 10, kUntouched, 0},
};

INSTANTIATE_TEST_SUITE_P(Draws, GeneratorScript, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& row) {
                             return std::string(row.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The level table

struct ExpectedLevel {
    std::string_view caption;
    std::int32_t bound;
    std::int32_t low;
    std::int32_t high;
};

void ExpectLevels(ExerciseKind kind, const std::vector<ExpectedLevel>& expected) {
    SCOPED_TRACE(KindName(kind));
    const auto levels = LevelsOf(kind);
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Level& level = LevelOf(kind, static_cast<int>(i + 1));
        EXPECT_EQ(level.caption, expected[i].caption) << "level " << i + 1;
        if (kind == ExerciseKind::Prim) {
            EXPECT_EQ(level.low, expected[i].low) << "level " << i + 1;
            EXPECT_EQ(level.high, expected[i].high) << "level " << i + 1;
        } else {
            EXPECT_EQ(level.bound, expected[i].bound) << "level " << i + 1;
        }
    }
}

TEST(Levels, CaptionsAndRanges) {
    const std::vector<ExpectedLevel> sums = {
        {"0-10", 10, 0, 0},   {"0-20", 20, 0, 0},    {"0-50", 50, 0, 0},
        {"0-100", 100, 0, 0}, {"ab 100", 200, 0, 0},
    };
    const std::vector<ExpectedLevel> timesTables = {
        {"kleines Einmaleins", 10, 0, 0},
        {"großes Einmaleins", 20, 0, 0},
    };
    ExpectLevels(ExerciseKind::Add, sums);
    ExpectLevels(ExerciseKind::Sub, sums);
    ExpectLevels(ExerciseKind::Mul, timesTables);
    ExpectLevels(ExerciseKind::Div, timesTables);
    ExpectLevels(ExerciseKind::Wurzel, timesTables);
    ExpectLevels(ExerciseKind::Quad, timesTables);
    ExpectLevels(ExerciseKind::Prim,
                 {{"Primzahlen bis 50", 0, 2, 50}, {"Primzahlen ab 50", 0, 50, 200}});
}

// ---------------------------------------------------------------------------------------------
// Every task of every level, drawn with the real generator

struct LevelCase {
    ExerciseKind kind;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << KindName(c.kind) << " level " << c.level;
}

bool SmallPrime(std::int32_t n) {
    if (n < 2) {
        return false;
    }
    for (std::int32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

// The tasks of a level as a box of cells (x, y), of which the `allowed` ones must all turn up:
// for Add at "ab 100" every pair from 0 + 0 to 200 + 200, for Sub only the pairs whose
// subtrahend is not above the minuend, for Div the pairs of divisor and quotient, for the
// one-number pages a single row. `cellOf` names the cell of a drawn task, or returns false
// when the task is not consistent (wrong expected answer, uneven division, not a square).
struct TaskSpace {
    std::int32_t x0, x1, y0, y1;
    std::function<bool(std::int32_t x, std::int32_t y)> allowed;
    std::function<bool(const Exercise&, std::int32_t& x, std::int32_t& y)> cellOf;
};

TaskSpace SpaceOf(ExerciseKind kind, const Level& level) {
    const std::int32_t b = level.bound;
    auto all = [](std::int32_t, std::int32_t) { return true; };
    switch (kind) {
    case ExerciseKind::Add:
        return {0, b, 0, b, all, [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandA;
                    y = e.operandB;
                    return e.expected == e.operandA + e.operandB;
                }};
    case ExerciseKind::Sub:
        return {0,
                b,
                0,
                b,
                [](std::int32_t x, std::int32_t y) { return y <= x; },
                [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandA;
                    y = e.operandB;
                    return e.operandB <= e.operandA && e.expected == e.operandA - e.operandB;
                }};
    case ExerciseKind::Mul:
        return {1, b, 1, b, all, [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandA;
                    y = e.operandB;
                    return e.expected == e.operandA * e.operandB;
                }};
    case ExerciseKind::Div: // cell: divisor and quotient
        return {1, b, 1, b, all, [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandB;
                    y = e.expected;
                    return e.operandB != 0 && e.operandA % e.operandB == 0 &&
                           e.operandA / e.operandB == e.expected;
                }};
    case ExerciseKind::Wurzel: // cell: the root
        return {1, b, 0, 0, all, [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.expected;
                    y = 0;
                    return e.operandA == e.expected * e.expected;
                }};
    case ExerciseKind::Quad:
        return {1, b, 0, 0, all, [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandA;
                    y = 0;
                    return e.expected == e.operandA * e.operandA;
                }};
    case ExerciseKind::Prim:
        return {level.low,
                level.high,
                0,
                0,
                all,
                [](const Exercise& e, std::int32_t& x, std::int32_t& y) {
                    x = e.operandA;
                    y = 0;
                    return e.expected == (SmallPrime(e.operandA) ? 1 : 0);
                }};
    }
    return {};
}

class LevelCoverage : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelCoverage, DrawsEveryTaskOfTheLevelAndNothingElse) {
    const LevelCase& c = GetParam();
    const TaskSpace space = SpaceOf(c.kind, LevelOf(c.kind, c.level));
    const auto width = static_cast<std::size_t>(space.x1 - space.x0 + 1);
    const auto height = static_cast<std::size_t>(space.y1 - space.y0 + 1);
    auto index = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x - space.x0) * height +
               static_cast<std::size_t>(y - space.y0);
    };
    std::size_t allowedCells = 0;
    for (std::int32_t x = space.x0; x <= space.x1; ++x) {
        for (std::int32_t y = space.y0; y <= space.y1; ++y) {
            if (space.allowed(x, y)) {
                ++allowedCells;
            }
        }
    }

    // Forty times as many draws as there are tasks: the chance that any one task is missed is
    // below e^-40 per task.
    SeededRandom random(0x5EED'0000u + static_cast<std::uint64_t>(IndexOf(c.kind) * 10) +
                        static_cast<std::uint64_t>(c.level));
    Trainer trainer(random);
    std::vector<bool> seen(width * height, false);
    const std::size_t draws = 40 * allowedCells;
    for (std::size_t i = 0; i < draws; ++i) {
        trainer.NewTask(c.kind, c.level);
        const Exercise& e = trainer[c.kind];
        std::int32_t x = 0;
        std::int32_t y = 0;
        const bool consistent = space.cellOf(e, x, y);
        const bool inside =
            x >= space.x0 && x <= space.x1 && y >= space.y0 && y <= space.y1 && space.allowed(x, y);
        ASSERT_TRUE(consistent && inside)
            << "task " << e.operandA << ", " << e.operandB << " expecting " << e.expected;
        seen[index(x, y)] = true;
    }
    for (std::int32_t x = space.x0; x <= space.x1; ++x) {
        for (std::int32_t y = space.y0; y <= space.y1; ++y) {
            if (space.allowed(x, y)) {
                EXPECT_TRUE(seen[index(x, y)]) << "never drawn: cell " << x << ", " << y;
            }
        }
    }
}

std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> cases;
    for (const ExerciseKind kind : kAllExercises) {
        for (std::size_t level = 1; level <= LevelsOf(kind).size(); ++level) {
            cases.push_back({kind, static_cast<int>(level)});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllExercises, LevelCoverage, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& row) {
                             return KindName(row.param.kind) + "_Level" +
                                    std::to_string(row.param.level);
                         });

// ---------------------------------------------------------------------------------------------
// The seeded random source

TEST(SeededRandom, DrawOfOneIsAlwaysZero) {
    SeededRandom random(1u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.Draw(1), 0);
    }
}

TEST(SeededRandom, DrawStaysBelowN) {
    SeededRandom random(2u);
    for (const std::int32_t n : {2, 7, 1000, 1 << 30, kMax - 1, kMax}) {
        std::int32_t largest = 0;
        for (int i = 0; i < 10'000; ++i) {
            const std::int32_t value = random.Draw(n);
            ASSERT_GE(value, 0) << "n = " << n;
            ASSERT_LT(value, n) << "n = " << n;
            largest = std::max(largest, value);
        }
        // The draws spread over the whole range, up to its top half at least.
        EXPECT_GE(largest, n / 2) << "n = " << n;
    }
}

TEST(SeededRandom, SmallRangesReachEveryValue) {
    SeededRandom random(3u);
    for (const std::int32_t n : {2, 3, 7, 11}) {
        std::vector<bool> seen(static_cast<std::size_t>(n), false);
        for (int i = 0; i < 1000; ++i) {
            seen[static_cast<std::size_t>(random.Draw(n))] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "n = " << n;
    }
}

std::vector<std::int32_t> Draws(std::uint64_t seed) {
    SeededRandom random(seed);
    std::vector<std::int32_t> values;
    for (int i = 0; i < 64; ++i) {
        values.push_back(random.Draw(1'000'000));
    }
    return values;
}

TEST(SeededRandom, SameSeedSameDrawsOtherSeedOtherDraws) {
    EXPECT_EQ(Draws(42u), Draws(42u));
    EXPECT_NE(Draws(1u), Draws(2u));
    EXPECT_NE(Draws(42u), Draws(43u));
}

} // namespace
} // namespace quintaro
