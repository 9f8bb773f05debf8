#pragma once
// The seven exercises of the trainer, one per page, in the order of the pages.
// The first six are answered with a number, Prim with yes or no.

#include <array>
#include <cstddef>

namespace quintaro {

enum class ExerciseKind { Add, Sub, Mul, Div, Wurzel, Quad, Prim };

inline constexpr std::size_t kExerciseCount = 7;

inline constexpr std::array<ExerciseKind, kExerciseCount> kAllExercises{
    ExerciseKind::Add,    ExerciseKind::Sub,  ExerciseKind::Mul,  ExerciseKind::Div,
    ExerciseKind::Wurzel, ExerciseKind::Quad, ExerciseKind::Prim,
};

constexpr std::size_t IndexOf(ExerciseKind kind) { return static_cast<std::size_t>(kind); }

// Whether the task shows a second number (the four two-number pages).
constexpr bool HasSecondOperand(ExerciseKind kind) {
    switch (kind) {
    case ExerciseKind::Add:
    case ExerciseKind::Sub:
    case ExerciseKind::Mul:
    case ExerciseKind::Div:
        return true;
    case ExerciseKind::Wurzel:
    case ExerciseKind::Quad:
    case ExerciseKind::Prim:
        return false;
    }
    return false;
}

} // namespace quintaro
