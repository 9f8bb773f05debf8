/*
 * Maps an exercise kind and a 1-based level number to the caption and number range its tasks use.
 * LevelsOf picks one of three constant tables, which related kinds share, and LevelOf picks a row
 * of it.
 */
#include "quintaro/Level.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace quintaro {
namespace {

constexpr std::array<Level, 5> kSumLevels{{
    {"0-10", 10, 0, 0},
    {"0-20", 20, 0, 0},
    {"0-50", 50, 0, 0},
    {"0-100", 100, 0, 0},
    {"ab 100", 200, 0, 0}, // drawn from 0 to 200, like "0-100" from 0 to 100
}};

constexpr std::array<Level, 2> kTimesTableLevels{{
    {"kleines Einmaleins", 10, 0, 0},
    {"großes Einmaleins", 20, 0, 0},
}};

constexpr std::array<Level, 2> kPrimeLevels{{
    {"Primzahlen bis 50", 0, 2, 50},
    {"Primzahlen ab 50", 0, 50, 200},
}};

} // namespace

std::span<const Level> LevelsOf(ExerciseKind kind) {
    switch (kind) {
    case ExerciseKind::Add:
    case ExerciseKind::Sub:
        return kSumLevels;
    case ExerciseKind::Mul:
    case ExerciseKind::Div:
    case ExerciseKind::Wurzel:
    case ExerciseKind::Quad:
        return kTimesTableLevels;
    case ExerciseKind::Prim:
        return kPrimeLevels;
    }
    return kSumLevels;
}

// Level 1 is row 0. A number outside the table trips the assert; with NDEBUG it is clamped
// instead, so level 9 of Add gives row 4, "ab 100".
const Level& LevelOf(ExerciseKind kind, int level) {
    const auto levels = LevelsOf(kind);
    assert(level >= 1 && static_cast<std::size_t>(level) <= levels.size());
    const auto last = static_cast<int>(levels.size());
    return levels[static_cast<std::size_t>(std::clamp(level, 1, last) - 1)];
}

} // namespace quintaro
