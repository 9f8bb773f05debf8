// The prime test, checked against sieves of Eratosthenes: all small numbers, and a window at
// the top of the 32-bit range where the trial division has to run up to the square root.

#include "quintaro/Generators.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quintaro {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// isPrime[n] for 0 <= n < size.
std::vector<bool> Sieve(std::size_t size) {
    std::vector<bool> isPrime(size, true);
    for (std::size_t n = 0; n < size && n < 2; ++n) {
        isPrime[n] = false;
    }
    for (std::size_t p = 2; p * p < size; ++p) {
        if (isPrime[p]) {
            for (std::size_t multiple = p * p; multiple < size; multiple += p) {
                isPrime[multiple] = false;
            }
        }
    }
    return isPrime;
}

// The primes up to the square root of the largest 32-bit value, 46340.
std::vector<std::int64_t> PrimesUpTo46340() {
    const std::vector<bool> isPrime = Sieve(46341);
    std::vector<std::int64_t> primes;
    for (std::size_t n = 0; n < isPrime.size(); ++n) {
        if (isPrime[n]) {
            primes.push_back(static_cast<std::int64_t>(n));
        }
    }
    return primes;
}

TEST(IsPrime, NamedNumbers) {
    struct Case {
        std::int32_t n;
        bool prime;
    };
    const Case cases[] = {
        {-7, false}, {0, false},  {1, false},   {4, false},   {9, false},   {25, false},
        {35, false}, {49, false}, {121, false}, {169, false}, {200, false}, {2, true},
        {3, true},   {5, true},   {7, true},    {29, true},   {197, true},  {199, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPrime(c.n), c.prime) << "n = " << c.n;
    }
}

TEST(IsPrime, NothingBelowTwoIsPrime) {
    for (const std::int32_t n :
         {-1, -2, -3, -5, -7, -2147483647, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_FALSE(IsPrime(n)) << "n = " << n;
    }
}

TEST(IsPrime, MatchesSieveUpToTwoMillion) {
    const std::vector<bool> isPrime = Sieve(2'000'001);
    for (std::size_t n = 0; n < isPrime.size(); ++n) {
        const auto value = static_cast<std::int32_t>(n);
        ASSERT_EQ(IsPrime(value), isPrime[n]) << "n = " << value;
    }
}

TEST(IsPrime, LargestValues) {
    EXPECT_TRUE(IsPrime(kMax)); // 2^31 - 1 is a Mersenne prime
    EXPECT_FALSE(IsPrime(kMax - 1));
    EXPECT_TRUE(IsPrime(2147483629));  // the largest prime below it
    EXPECT_FALSE(IsPrime(2147483641)); // 2699 * 795659
}

// A composite whose smallest factor is p is only found when the loop gets to p, so the squares
// of primes (and products of neighbouring primes) up to the limit show where the loop stops.
TEST(IsPrime, SquaresAndProductsOfPrimesAreNotPrime) {
    const std::vector<std::int64_t> primes = PrimesUpTo46340();
    EXPECT_FALSE(IsPrime(46337 * 46337)); // 2147117569, the largest square of a prime
    for (std::size_t i = 0; i < primes.size(); ++i) {
        const std::int64_t square = primes[i] * primes[i];
        ASSERT_FALSE(IsPrime(static_cast<std::int32_t>(square))) << primes[i] << " squared";
        if (i + 1 < primes.size()) {
            const std::int64_t product = primes[i] * primes[i + 1];
            if (product <= kMax) {
                ASSERT_FALSE(IsPrime(static_cast<std::int32_t>(product)))
                    << primes[i] << " * " << primes[i + 1];
            }
        }
    }
}

// A sieve over the last 300,000 numbers below 2^31, crossed out with the primes up to 46340.
TEST(IsPrime, MatchesSieveAtTopOfRange) {
    constexpr std::int64_t kFirst = std::int64_t{kMax} - 300'000 + 1;
    const auto size = static_cast<std::size_t>(std::int64_t{kMax} - kFirst + 1);
    std::vector<bool> isPrime(size, true);
    for (const std::int64_t p : PrimesUpTo46340()) {
        const std::int64_t firstMultiple = (kFirst + p - 1) / p * p;
        for (std::int64_t multiple = firstMultiple; multiple <= kMax; multiple += p) {
            isPrime[static_cast<std::size_t>(multiple - kFirst)] = false;
        }
    }
    for (std::size_t offset = 0; offset < size; ++offset) {
        const auto n = static_cast<std::int32_t>(kFirst + static_cast<std::int64_t>(offset));
        ASSERT_EQ(IsPrime(n), isPrime[offset]) << "n = " << n;
    }
}

} // namespace
} // namespace quintaro
