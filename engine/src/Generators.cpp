#include "quintaro/Generators.h"

#include <cmath>

namespace quintaro {

void NewTaskAdd(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    exercise.operandA = random.Draw(bound + 1);
    exercise.operandB = random.Draw(bound + 1);
    exercise.expected = exercise.operandA + exercise.operandB;
}

void NewTaskSub(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    exercise.operandA = random.Draw(bound + 1);
    // The subtrahend never exceeds the minuend, so the difference is never negative.
    exercise.operandB = random.Draw(exercise.operandA + 1);
    exercise.expected = exercise.operandA - exercise.operandB;
}

void NewTaskMul(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    exercise.operandA = random.Draw(bound) + 1;
    exercise.operandB = random.Draw(bound) + 1;
    exercise.expected = exercise.operandA * exercise.operandB;
}

void NewTaskDiv(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    // Built backwards from divisor and quotient, so every division comes out even.
    const std::int32_t divisor = random.Draw(bound) + 1;
    const std::int32_t quotient = random.Draw(bound) + 1;
    exercise.operandA = divisor * quotient;
    exercise.operandB = divisor;
    exercise.expected = quotient;
}

void NewTaskWurzel(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    const std::int32_t root = random.Draw(bound) + 1;
    exercise.operandA = root * root;
    exercise.expected = root;
}

void NewTaskQuad(Exercise& exercise, RandomSource& random, std::int32_t bound) {
    exercise.operandA = random.Draw(bound) + 1;
    exercise.expected = exercise.operandA * exercise.operandA;
}

void NewTaskPrim(Exercise& exercise, RandomSource& random, std::int32_t low, std::int32_t high) {
    if (low < 2) {
        low = 2;
    }
    exercise.operandA = low + random.Draw(high - low + 1);
    exercise.expected = IsPrime(exercise.operandA) ? 1 : 0;
}

bool IsPrime(std::int32_t n) {
    if (n < 2) {
        return false;
    }
    if (n == 2 || n == 3) {
        return true;
    }
    if (n % 2 == 0 || n % 3 == 0) {
        return false;
    }
    // A double holds every 32-bit value exactly, and its square root truncates to the
    // largest integer whose square does not exceed n.
    const auto limit = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    for (std::int64_t i = 5; i <= limit; i += 6) {
        if (n % i == 0 || n % (i + 2) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace quintaro
