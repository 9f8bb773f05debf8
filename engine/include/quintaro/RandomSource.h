#pragma once
// Where the generators take their numbers from. The program uses one seeded generator;
// tests put in a source that plays back scripted draws.

#include <cstdint>
#include <random>

namespace quintaro {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to n - 1, each equally likely; n is at least 1.
    virtual std::int32_t Draw(std::int32_t n) = 0;
};

// The program's generator: a Mersenne twister, seeded once when it is made.
class SeededRandom final : public RandomSource {
public:
    // Seeds from the steady high-resolution clock, so two starts in a row draw differently.
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed);
    std::int32_t Draw(std::int32_t n) override;

private:
    std::mt19937_64 generator_;
};

} // namespace quintaro
