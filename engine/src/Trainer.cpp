/*
 * Draws the tasks, judges the answers and keeps a right and a wrong tally for each exercise kind.
 * All of this state lives in table_, one record per kind. NewTask fills a record through the
 * generator of its kind, and the two check methods compare a reply with the expected value left
 * there, so a task has to be drawn before an answer is checked. Both checks end in Count, which
 * raises one tally and draws the next task only after a right answer.
 */
#include "quintaro/Trainer.h"

#include "quintaro/Generators.h"
#include "quintaro/Level.h"
#include "quintaro/ParseAnswer.h"

#include <limits>

namespace quintaro {
namespace {

// A tally stops at the largest 32-bit value instead of overflowing: no child gets there,
// and wrapping round to a negative count would be wrong.
void CountOne(std::int32_t& count) {
    if (count < std::numeric_limits<std::int32_t>::max()) {
        ++count;
    }
}

} // namespace

std::string CounterText(std::int32_t count) {
    return count == 0 ? std::string("noch keine") : std::to_string(count);
}

StartResult Trainer::StartExercises() {
    // Cleared before the loop below, because ScoreOf reads the tallies there; both texts of a kind
    // thus start as "noch keine".
    for (const ExerciseKind kind : kAllExercises) {
        table_[kind].correctCount = 0;
        table_[kind].wrongCount = 0;
    }
    StartResult shown;
    for (const ExerciseKind kind : kAllExercises) {
        shown[IndexOf(kind)] = {NewTask(kind, 1), ScoreOf(kind)};
    }
    return shown;
}

// Overwrites the current task but keeps the tallies. Prim draws from low to high; the other kinds
// use bound alone.
ShownTask Trainer::NewTask(ExerciseKind kind, int level) {
    const Level& parameters = LevelOf(kind, level);
    Exercise& exercise = table_[kind];
    switch (kind) {
    case ExerciseKind::Add:
        NewTaskAdd(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Sub:
        NewTaskSub(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Mul:
        NewTaskMul(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Div:
        NewTaskDiv(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Wurzel:
        NewTaskWurzel(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Quad:
        NewTaskQuad(exercise, random_, parameters.bound);
        break;
    case ExerciseKind::Prim:
        NewTaskPrim(exercise, random_, parameters.low, parameters.high);
        break;
    }
    return TaskOf(kind);
}

ShownTask Trainer::TaskOf(ExerciseKind kind) const {
    const Exercise& exercise = table_[kind];
    ShownTask task{std::to_string(exercise.operandA), {}};
    if (HasSecondOperand(kind)) {
        task.second = std::to_string(exercise.operandB);
    }
    return task;
}

ShownScore Trainer::ScoreOf(ExerciseKind kind) const {
    const Exercise& exercise = table_[kind];
    return {CounterText(exercise.correctCount), CounterText(exercise.wrongCount)};
}

// Text that is no number, such as "" or "12a", counts as a wrong answer.
CheckResult Trainer::CheckAnswer(ExerciseKind kind, std::string_view text, int level) {
    const std::optional<std::int32_t> answer = ParseAnswer(text);
    return Count(kind, answer.has_value() && *answer == table_[kind].expected, level);
}

CheckResult Trainer::CheckPrimeAnswer(bool saysPrime, int level) {
    const bool isPrime = table_[ExerciseKind::Prim].expected != 0;
    return Count(ExerciseKind::Prim, saysPrime == isPrime, level);
}

// After a wrong answer the record keeps its task, so the same question can be tried again. The
// tally is raised before it is copied into the result, which therefore shows the new count.
CheckResult Trainer::Count(ExerciseKind kind, bool right, int level) {
    Exercise& exercise = table_[kind];
    CheckResult result;
    if (right) {
        CountOne(exercise.correctCount);
        result.verdict = Verdict::Right;
        result.counter = {Counter::Correct, exercise.correctCount,
                          CounterText(exercise.correctCount)};
        result.newTask = NewTask(kind, level);
    } else {
        CountOne(exercise.wrongCount);
        result.verdict = Verdict::Wrong;
        result.counter = {Counter::Wrong, exercise.wrongCount, CounterText(exercise.wrongCount)};
    }
    return result;
}

ShownTask Trainer::ChangeLevel(ExerciseKind kind, int level) { return NewTask(kind, level); }

ShownScore Trainer::ResetScore(ExerciseKind kind) {
    table_[kind].correctCount = 0;
    table_[kind].wrongCount = 0;
    return ScoreOf(kind);
}

} // namespace quintaro
