#pragma once
// The state of one exercise: the task on show, the answer it expects and the two tallies.
// Plain data; the operations of Trainer.h and Generators.h change it.

#include "quintaro/ExerciseKind.h"

#include <array>
#include <cstdint>

namespace quintaro {

struct Exercise {
    std::int32_t operandA = 0; // the value in the task's first place
    std::int32_t operandB = 0; // the second place; two-number exercises only
    std::int32_t expected = 0; // the right answer; for Prim 1 when the number is prime, else 0
    std::int32_t correctCount = 0;
    std::int32_t wrongCount = 0;

    bool operator==(const Exercise&) const = default;
};

// One record per exercise, indexed by its kind.
class ExerciseTable {
public:
    Exercise& operator[](ExerciseKind kind) { return records_[IndexOf(kind)]; }
    const Exercise& operator[](ExerciseKind kind) const { return records_[IndexOf(kind)]; }

private:
    std::array<Exercise, kExerciseCount> records_{};
};

} // namespace quintaro
