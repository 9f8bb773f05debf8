#pragma once
// The task generators, one per exercise, and the prime test. A generator draws its numbers
// from the random source and sets the task fields of its own exercise; it leaves the
// tallies alone and knows nothing of how the task is shown.

#include "quintaro/Exercise.h"
#include "quintaro/RandomSource.h"

#include <cstdint>

namespace quintaro {

void NewTaskAdd(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskSub(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskMul(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskDiv(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskWurzel(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskQuad(Exercise& exercise, RandomSource& random, std::int32_t bound);
void NewTaskPrim(Exercise& exercise, RandomSource& random, std::int32_t low, std::int32_t high);

// Trial division by 2, 3 and the numbers 6k - 1 and 6k + 1 up to the square root.
// Defined for every 32-bit value; nothing below 2 is prime.
bool IsPrime(std::int32_t n);

} // namespace quintaro
