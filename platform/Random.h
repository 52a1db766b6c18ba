#pragma once
#include <cstdint>

// The runtime's linear congruential generator: every random draw of the game
// goes through it, so a seeded run with the same inputs is the same run.
namespace rtl {

extern uint32_t RandSeed;

// Seeds from the clock, or from the decimal value of the environment
// variable KESTRUN_SEED when it is set (a replayable run). Tests that need a
// known sequence set RandSeed directly.
void Randomize();
// 0 .. n-1 (0 when n <= 0); every call steps the seed once.
int Random(int n);
// 0.0 <= x < 1.0: the stepped seed / 2^32.
double RandomFloat();

} // namespace rtl

using rtl::Random;
