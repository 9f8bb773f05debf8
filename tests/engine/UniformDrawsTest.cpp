// Uniform draws, tested for their distribution: Pearson's chi-square test of a million draws
// against the distribution each rule names, at a significance level of one in a million.
// A fixed seed makes every run the same. With this many draws, a Draw that takes the
// remainder of a few random bits, or a range one too short or one too long, lies far beyond
// the critical value; the real generator lies well within it.

#include "quintaro/Generators.h"
#include "quintaro/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quintaro {
namespace {

constexpr int kDraws = 1'000'000;

// The point of the standard normal distribution that is exceeded with probability 1e-6.
constexpr double kZ = 4.753424;

// The value that chi-square with `degrees` degrees of freedom exceeds with probability 1e-6,
// by Wilson and Hilferty's cube-root approximation. For few degrees it lies a little above
// the exact value, so the test is never stricter than its level.
double CriticalValue(std::size_t degrees) {
    const auto k = static_cast<double>(degrees);
    const double h = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - h + kZ * std::sqrt(h), 3.0);
}

// How often each outcome came up, and how often something outside every outcome did.
struct Tally {
    explicit Tally(std::size_t outcomes) : counts(outcomes, 0) {}

    void Add(std::optional<std::size_t> outcome) {
        if (outcome && *outcome < counts.size()) {
            ++counts[*outcome];
        } else {
            ++outside;
        }
    }

    std::vector<long long> counts;
    long long outside = 0;
};

// Whether the counts fit the probabilities `expected` of the outcomes (which sum to 1).
::testing::AssertionResult Fits(const Tally& tally, const std::vector<double>& expected) {
    if (tally.outside > 0) {
        return ::testing::AssertionFailure() << tally.outside << " draws fell outside the range";
    }
    long long total = 0;
    for (const long long count : tally.counts) {
        total += count;
    }
    double statistic = 0.0;
    std::size_t furthest = 0;
    double worst = 0.0;
    for (std::size_t outcome = 0; outcome < expected.size(); ++outcome) {
        const double mean = expected[outcome] * static_cast<double>(total);
        const double deviation = static_cast<double>(tally.counts[outcome]) - mean;
        const double term = deviation * deviation / mean;
        statistic += term;
        if (term > worst) {
            worst = term;
            furthest = outcome;
        }
    }
    const std::size_t degrees = expected.size() - 1;
    const double critical = CriticalValue(degrees);
    if (statistic > critical) {
        return ::testing::AssertionFailure()
               << "chi-square " << statistic << " with " << degrees
               << " degrees of freedom, above the critical value " << critical
               << "; furthest off: outcome " << furthest << ", " << tally.counts[furthest]
               << " draws for " << expected[furthest] * static_cast<double>(total) << " expected";
    }
    return ::testing::AssertionSuccess() << "chi-square " << statistic << " below " << critical;
}

std::vector<double> Uniform(std::size_t outcomes) {
    return std::vector<double>(outcomes, 1.0 / static_cast<double>(outcomes));
}

// ---------------------------------------------------------------------------------------------
// Draw(n)

class DrawIsUniform : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(DrawIsUniform, OverZeroToNMinusOne) {
    const std::int32_t n = GetParam();
    SeededRandom random(20261217u + static_cast<std::uint64_t>(n));
    Tally tally(static_cast<std::size_t>(n));
    for (int draw = 0; draw < kDraws; ++draw) {
        const std::int32_t value = random.Draw(n);
        tally.Add(value >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(value))
                             : std::nullopt);
    }
    EXPECT_TRUE(Fits(tally, Uniform(static_cast<std::size_t>(n))));
}

// Every n the generators use: bound + 1, a minuend + 1, bound, high - low + 1; and a few more.
INSTANTIATE_TEST_SUITE_P(EveryRangeInUse, DrawIsUniform,
                         ::testing::Values(2, 3, 7, 10, 11, 20, 21, 49, 51, 101, 151, 201),
                         [](const ::testing::TestParamInfo<std::int32_t>& row) {
                             return "n" + std::to_string(row.param);
                         });

// ---------------------------------------------------------------------------------------------
// The values of each generator at each level

// One quantity of a task, its outcomes numbered from 0, and how likely each one is.
struct Quantity {
    std::string name;
    std::function<std::optional<std::size_t>(const Exercise&)> outcomeOf;
    std::vector<double> expected;
};

// The outcome of `value` in the range `low` to `high`, none outside it.
std::optional<std::size_t> InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value - low);
}

// A number drawn uniformly from `low` to `high`.
Quantity UniformNumber(std::string name, std::function<std::int32_t(const Exercise&)> value,
                       std::int32_t low, std::int32_t high) {
    return {std::move(name),
            [value, low, high](const Exercise& e) { return InRange(value(e), low, high); },
            Uniform(static_cast<std::size_t>(high - low + 1))};
}

// Two numbers drawn independently and uniformly from `low` to `high`, as one pair.
Quantity UniformPair(std::string name, std::function<std::int32_t(const Exercise&)> first,
                     std::function<std::int32_t(const Exercise&)> second, std::int32_t low,
                     std::int32_t high) {
    const auto width = static_cast<std::size_t>(high - low + 1);
    return {std::move(name),
            [=](const Exercise& e) -> std::optional<std::size_t> {
                const auto x = InRange(first(e), low, high);
                const auto y = InRange(second(e), low, high);
                if (!x || !y) {
                    return std::nullopt;
                }
                return *x * width + *y;
            },
            Uniform(width * width)};
}

std::int32_t OperandA(const Exercise& e) { return e.operandA; }
std::int32_t OperandB(const Exercise& e) { return e.operandB; }
std::int32_t Expected(const Exercise& e) { return e.expected; }

// What the rules say each level draws: summands, factors, divisor and quotient, roots and
// bases uniform over their range and independent of each other; the minuend uniform and the
// subtrahend uniform from 0 to it; the prime page's number uniform over its range.
std::vector<Quantity> QuantitiesOf(ExerciseKind kind, const Level& level) {
    const std::int32_t b = level.bound;
    switch (kind) {
    case ExerciseKind::Add:
        return {UniformNumber("first summand", OperandA, 0, b),
                UniformNumber("second summand", OperandB, 0, b),
                UniformPair("both summands", OperandA, OperandB, 0, b)};
    case ExerciseKind::Sub: {
        // Minuend a with probability 1/(b+1), then subtrahend s with 1/(a+1): the pairs
        // with s <= a, numbered row by row.
        std::vector<double> pairs;
        for (std::int32_t a = 0; a <= b; ++a) {
            for (std::int32_t s = 0; s <= a; ++s) {
                pairs.push_back(1.0 / ((b + 1.0) * (a + 1.0)));
            }
        }
        auto pairOf = [b](const Exercise& e) -> std::optional<std::size_t> {
            const std::int32_t a = e.operandA;
            const std::int32_t s = e.operandB;
            if (a < 0 || a > b || s < 0 || s > a) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(a * (a + 1) / 2 + s);
        };
        return {UniformNumber("minuend", OperandA, 0, b),
                {"minuend and subtrahend", pairOf, pairs}};
    }
    case ExerciseKind::Mul:
        return {UniformNumber("first factor", OperandA, 1, b),
                UniformNumber("second factor", OperandB, 1, b),
                UniformPair("both factors", OperandA, OperandB, 1, b)};
    case ExerciseKind::Div:
        return {UniformNumber("divisor", OperandB, 1, b), UniformNumber("quotient", Expected, 1, b),
                UniformPair("divisor and quotient", OperandB, Expected, 1, b)};
    case ExerciseKind::Wurzel:
        return {UniformNumber("root", Expected, 1, b)};
    case ExerciseKind::Quad:
        return {UniformNumber("base", OperandA, 1, b)};
    case ExerciseKind::Prim:
        return {UniformNumber("number", OperandA, level.low, level.high)};
    }
    return {};
}

void Generate(ExerciseKind kind, const Level& level, Exercise& e, RandomSource& random) {
    switch (kind) {
    case ExerciseKind::Add:
        NewTaskAdd(e, random, level.bound);
        return;
    case ExerciseKind::Sub:
        NewTaskSub(e, random, level.bound);
        return;
    case ExerciseKind::Mul:
        NewTaskMul(e, random, level.bound);
        return;
    case ExerciseKind::Div:
        NewTaskDiv(e, random, level.bound);
        return;
    case ExerciseKind::Wurzel:
        NewTaskWurzel(e, random, level.bound);
        return;
    case ExerciseKind::Quad:
        NewTaskQuad(e, random, level.bound);
        return;
    case ExerciseKind::Prim:
        NewTaskPrim(e, random, level.low, level.high);
        return;
    }
}

struct LevelCase {
    ExerciseKind kind;
    int level;
    const char* name;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class GeneratorIsUniform : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GeneratorIsUniform, DrawsAsTheRuleSays) {
    const LevelCase& c = GetParam();
    const Level& level = LevelOf(c.kind, c.level);
    std::vector<Quantity> quantities = QuantitiesOf(c.kind, level);
    std::vector<Tally> tallies;
    for (const Quantity& quantity : quantities) {
        tallies.emplace_back(quantity.expected.size());
    }
    SeededRandom random(0xC41'5Au + static_cast<std::uint64_t>(IndexOf(c.kind) * 10) +
                        static_cast<std::uint64_t>(c.level));
    Exercise e;
    for (int draw = 0; draw < kDraws; ++draw) {
        Generate(c.kind, level, e, random);
        for (std::size_t q = 0; q < quantities.size(); ++q) {
            tallies[q].Add(quantities[q].outcomeOf(e));
        }
    }
    for (std::size_t q = 0; q < quantities.size(); ++q) {
        EXPECT_TRUE(Fits(tallies[q], quantities[q].expected)) << quantities[q].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, GeneratorIsUniform,
    ::testing::Values(
        LevelCase{ExerciseKind::Add, 1, "Add_0_10"}, LevelCase{ExerciseKind::Add, 2, "Add_0_20"},
        LevelCase{ExerciseKind::Add, 3, "Add_0_50"}, LevelCase{ExerciseKind::Add, 4, "Add_0_100"},
        LevelCase{ExerciseKind::Add, 5, "Add_ab_100"}, LevelCase{ExerciseKind::Sub, 1, "Sub_0_10"},
        LevelCase{ExerciseKind::Sub, 2, "Sub_0_20"}, LevelCase{ExerciseKind::Sub, 3, "Sub_0_50"},
        LevelCase{ExerciseKind::Sub, 4, "Sub_0_100"}, LevelCase{ExerciseKind::Sub, 5, "Sub_ab_100"},
        LevelCase{ExerciseKind::Mul, 1, "Mul_kleines_Einmaleins"},
        LevelCase{ExerciseKind::Mul, 2, "Mul_grosses_Einmaleins"},
        LevelCase{ExerciseKind::Div, 1, "Div_kleines_Einmaleins"},
        LevelCase{ExerciseKind::Div, 2, "Div_grosses_Einmaleins"},
        LevelCase{ExerciseKind::Wurzel, 1, "Wurzel_kleines_Einmaleins"},
        LevelCase{ExerciseKind::Wurzel, 2, "Wurzel_grosses_Einmaleins"},
        LevelCase{ExerciseKind::Quad, 1, "Quad_kleines_Einmaleins"},
        LevelCase{ExerciseKind::Quad, 2, "Quad_grosses_Einmaleins"},
        LevelCase{ExerciseKind::Prim, 1, "Prim_bis_50"},
        LevelCase{ExerciseKind::Prim, 2, "Prim_ab_50"}),
    [](const ::testing::TestParamInfo<LevelCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace quintaro
