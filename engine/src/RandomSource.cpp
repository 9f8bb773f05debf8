#include "quintaro/RandomSource.h"

#include <cassert>
#include <chrono>

namespace quintaro {

SeededRandom::SeededRandom()
    : SeededRandom(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

SeededRandom::SeededRandom(std::uint64_t seed) : generator_(seed) {}

std::int32_t SeededRandom::Draw(std::int32_t n) {
    assert(n >= 1);
    if (n <= 1) {
        return 0;
    }
    // uniform_int_distribution rejects out-of-range samples instead of taking a remainder,
    // so every value is equally likely.
    std::uniform_int_distribution<std::int32_t> distribution(0, n - 1);
    return distribution(generator_);
}

} // namespace quintaro
