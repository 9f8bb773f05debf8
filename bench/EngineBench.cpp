// The engine's operations, nanoseconds per call: judging an answer, reading one (a few
// characters and a megabyte), drawing a task of every kind and testing a number for primality.

#include "quintaro/Generators.h"
#include "quintaro/ParseAnswer.h"
#include "quintaro/RandomSource.h"
#include "quintaro/Trainer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using quintaro::ExerciseKind;

// Always draws the same number, so every task is the same and its answer is known: at level 1
// of Addition, 7 + 7.
class SameDraws final : public quintaro::RandomSource {
public:
    // Capping at n - 1 keeps the result below n for small ranges too: Draw(11) gives 7, Draw(5)
    // gives 4 and Draw(1) gives 0.
    std::int32_t Draw(std::int32_t n) override { return n > 7 ? 7 : n - 1; }
};

// Being a power of two, it also divides the range of the 32-bit call counter, so the counter's
// wrap to 0 lands on a reset and the spacing stays even.
constexpr std::uint32_t kResetEvery = 1u << 20; // keeps the tallies far from their limit

// Shared by the three answer benchmarks below. Setup stays outside the timed loop, and the random
// source is declared before the trainer built on it so that it is destroyed after it.
void CheckAnswer(benchmark::State& state, const std::string& text) {
    SameDraws random;
    quintaro::Trainer trainer(random);
    trainer.StartExercises();
    std::uint32_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(trainer.CheckAnswer(ExerciseKind::Add, text, 1));
        // The counter goes up before the test, so the first reset comes with call 1,048,576. It
        // runs inside the timed loop, but its cost is spread over all those calls.
        if (++calls % kResetEvery == 0) {
            trainer.ResetScore(ExerciseKind::Add);
        }
    }
}
void BM_CheckAnswerRight(benchmark::State& state) { CheckAnswer(state, "14"); }
void BM_CheckAnswerWrong(benchmark::State& state) { CheckAnswer(state, "15"); }
void BM_CheckAnswerNoNumber(benchmark::State& state) { CheckAnswer(state, "vierzehn"); }
BENCHMARK(BM_CheckAnswerRight);
BENCHMARK(BM_CheckAnswerWrong);
BENCHMARK(BM_CheckAnswerNoNumber);

void BM_CheckPrimeAnswer(benchmark::State& state) {
    SameDraws random; // 2 + 7 = 9 at level 1: "NEIN" is right
    quintaro::Trainer trainer(random);
    trainer.StartExercises();
    std::uint32_t calls = 0;
    for (auto _ : state) {
        // The false is the "NEIN" answer, right here because 9 = 3 * 3.
        benchmark::DoNotOptimize(trainer.CheckPrimeAnswer(false, 1));
        if (++calls % kResetEvery == 0) {
            trainer.ResetScore(ExerciseKind::Prim);
        }
    }
}
BENCHMARK(BM_CheckPrimeAnswer);

// The text arrives already built, so making a megabyte string is not timed. The call inside needs
// its namespace, since this function has the same name.
void ParseAnswer(benchmark::State& state, const std::string& text, const char* label) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quintaro::ParseAnswer(text));
    }
    state.SetLabel(label);
}
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
BENCHMARK_CAPTURE(ParseAnswer, decimal, std::string("144"), "\"144\"");
// $7FFFFFFF is 2147483647, the largest signed 32-bit value, here negated; the next case is one
// above that limit.
BENCHMARK_CAPTURE(ParseAnswer, blanks_sign_hex, std::string("   -$7FFFFFFF"), "\"   -$7FFFFFFF\"");
BENCHMARK_CAPTURE(ParseAnswer, out_of_range, std::string("2147483648"), "\"2147483648\"");
BENCHMARK_CAPTURE(ParseAnswer, empty, std::string(), "\"\"");
BENCHMARK_CAPTURE(ParseAnswer, megabyte_of_digits, std::string(kMegabyte, '7'),
                  "1 MiB of 7s: out of range after the eleventh digit");
// The filler is one character short to leave room for the 7, so the text is as long as the
// megabyte of 7s and the times compare.
BENCHMARK_CAPTURE(ParseAnswer, megabyte_of_zeros_then_7, std::string(kMegabyte - 1, '0') + "7",
                  "1 MiB of leading zeros, then 7: read to the end");
BENCHMARK_CAPTURE(ParseAnswer, megabyte_of_blanks_then_7, std::string(kMegabyte - 1, ' ') + "7",
                  "1 MiB of leading blanks, then 7: read to the end");

void BM_NewTask(benchmark::State& state) {
    const auto kind = static_cast<ExerciseKind>(state.range(0));
    const auto level = static_cast<int>(state.range(1));
    // The fixed seed repeats the same sequence of draws from run to run.
    quintaro::SeededRandom random(20261216);
    quintaro::Trainer trainer(random);
    trainer.StartExercises();
    for (auto _ : state) {
        benchmark::DoNotOptimize(trainer.NewTask(kind, level));
    }
    // Indexed by the number that was cast to the kind, so the order here must follow the values of
    // ExerciseKind.
    static const char* const names[] = {"Add", "Sub", "Mul", "Div", "Wurzel", "Quad", "Prim"};
    state.SetLabel(std::string(names[state.range(0)]) + " level " + std::to_string(level));
}
// Every kind at its first and its last level.
BENCHMARK(BM_NewTask)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1}});
BENCHMARK(BM_NewTask)
    ->Args({0, 5})
    ->Args({1, 5})
    ->Args({2, 2})
    ->Args({3, 2})
    ->Args({4, 2})
    ->Args({5, 2})
    ->Args({6, 2});

void BM_IsPrimeUpTo200(benchmark::State& state) {
    std::int32_t n = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quintaro::IsPrime(n));
        n = n == 200 ? 2 : n + 1;
    }
    state.SetLabel("2, 3, ..., 200 in turn, the numbers the prime page asks about");
}
BENCHMARK(BM_IsPrimeUpTo200);

void BM_IsPrimeLargest(benchmark::State& state) {
    std::int32_t n = 2147483647; // prime: the trial division runs to the square root
    for (auto _ : state) {
        // Makes the compiler assume n may have changed, so it cannot work out the result once and
        // reuse it for every pass.
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(quintaro::IsPrime(n));
    }
}
BENCHMARK(BM_IsPrimeLargest);

} // namespace

BENCHMARK_MAIN();
