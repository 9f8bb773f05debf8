#pragma once
// The trainer's operations: start, judge an answer, change level, reset. Each one changes the
// exercise table and hands back, as plain values, everything the window has to show. The
// window decides nothing itself; it only writes what comes back into its controls.

#include "quintaro/Exercise.h"
#include "quintaro/ExerciseKind.h"
#include "quintaro/RandomSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quintaro {

enum class Verdict { Right, Wrong };

enum class Counter { Correct, Wrong };

// "noch keine" for 0, else the value in plain decimal.
std::string CounterText(std::int32_t count);

// The numbers of a task as the page shows them; `second` is empty for one-number exercises.
struct ShownTask {
    std::string first;
    std::string second;

    bool operator==(const ShownTask&) const = default;
};

struct ShownCounter {
    Counter which = Counter::Correct;
    std::int32_t value = 0;
    std::string text;

    bool operator==(const ShownCounter&) const = default;
};

struct CheckResult {
    Verdict verdict = Verdict::Wrong;
    ShownCounter counter;             // the one counter that went up
    std::optional<ShownTask> newTask; // set on a right answer only

    bool operator==(const CheckResult&) const = default;
};

struct ShownScore {
    std::string correctText;
    std::string wrongText;

    bool operator==(const ShownScore&) const = default;
};

struct ShownExercise {
    ShownTask task;
    ShownScore score;
};

using StartResult = std::array<ShownExercise, kExerciseCount>;

// The seven exercises and the random source their generators draw from. Levels are 1-based
// positions in LevelsOf(kind), as read from the window's level buttons.
class Trainer {
public:
    explicit Trainer(RandomSource& random) : random_(random) {}
    // Starts from a given state, for instance tallies near their limit.
    Trainer(RandomSource& random, const ExerciseTable& table) : random_(random), table_(table) {}

    // All counters to 0, then the first task of every exercise at level 1, Add first.
    StartResult StartExercises();

    // Replaces the task of `kind` by a new one at `level`; the counters stay.
    ShownTask NewTask(ExerciseKind kind, int level);

    // Judges the text of an answer exercise's entry field. Right: the correct count goes up and
    // a new task is drawn at `level`. Wrong (also for text that is no number): the wrong count
    // goes up and the task stays.
    CheckResult CheckAnswer(ExerciseKind kind, std::string_view text, int level);

    // Judges "JA" (saysPrime) or "NEIN" on the prime page, like CheckAnswer.
    CheckResult CheckPrimeAnswer(bool saysPrime, int level);

    ShownTask ChangeLevel(ExerciseKind kind, int level);

    // Both counters to 0; the task stays.
    ShownScore ResetScore(ExerciseKind kind);

    const Exercise& operator[](ExerciseKind kind) const { return table_[kind]; }

    // The task of `kind` as the page shows it.
    ShownTask TaskOf(ExerciseKind kind) const;

    // Both counters of `kind` as the page shows them.
    ShownScore ScoreOf(ExerciseKind kind) const;

private:
    CheckResult Count(ExerciseKind kind, bool right, int level);

    RandomSource& random_;
    ExerciseTable table_;
};

} // namespace quintaro
