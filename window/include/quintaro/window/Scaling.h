#pragma once
// Maps a layout value from one resolution to another: v * target / current, rounded to the
// nearest integer with halves away from zero. Edges are mapped, not sizes, so a width is
// the difference of two mapped edges.

#include <cstdint>

constexpr int ScaleValue(int value, int target, int current) {
    const std::int64_t numerator = 2 * static_cast<std::int64_t>(value) * target;
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(current);
    const std::int64_t magnitude =
        ((numerator < 0 ? -numerator : numerator) + current) / denominator;
    return static_cast<int>(numerator < 0 ? -magnitude : magnitude);
}

static_assert(ScaleValue(-33, 96, 120) == -26);
static_assert(ScaleValue(838, 96, 120) - ScaleValue(12, 96, 120) == 660);
