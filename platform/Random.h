#pragma once
#include <cstdint>

// The runtime's linear congruential generator: every random draw of the game
// goes through it, so a seeded run with the same inputs is the same run.
namespace rtl {

extern uint32_t RandSeed;

// Seeds from the wall clock (start-up) unless a test fixed the seed first.
void Randomize();
// 0 .. n-1 (0 when n <= 0).
int Random(int n);
// 0.0 <= x < 1.0
double RandomFloat();

} // namespace rtl

using rtl::Random;
