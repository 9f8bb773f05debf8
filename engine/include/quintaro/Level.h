#pragma once
// The difficulty levels of every exercise, with the captions their level buttons show and the
// parameters the generators take. Which level is selected is not stored here: the window
// reads it from its level buttons.

#include "quintaro/ExerciseKind.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quintaro {

struct Level {
    std::string_view caption;
    std::int32_t bound = 0; // answer exercises: the largest number drawn
    std::int32_t low = 0;   // Prim: the range of numbers asked about
    std::int32_t high = 0;
};

// The levels of one exercise, level 1 first.
std::span<const Level> LevelsOf(ExerciseKind kind);

// Level number `level` (1-based) of an exercise. A number outside the exercise's levels is a
// caller's mistake; it is clamped to the nearest level rather than read out of bounds.
const Level& LevelOf(ExerciseKind kind, int level);

} // namespace quintaro
