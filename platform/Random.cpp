#include "platform/Random.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace rtl {

uint32_t RandSeed = 0;

namespace {

// One step of the generator; every draw advances the seed exactly once.
uint32_t NextSeed()
{
    RandSeed = RandSeed * 134775813u + 1u;
    return RandSeed;
}

// KESTRUN_SEED: a decimal number, taken modulo 2^32 (a leading "-" counts
// down from 2^32, as an Integer seed would). false when it is not a number.
bool ParseSeed(std::string_view s, uint32_t& seed)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10u + static_cast<uint32_t>(c - '0');
    }
    seed = negative ? 0u - v : v;
    return true;
}

} // namespace

void Randomize()
{
    if (const char* env = std::getenv("KESTRUN_SEED")) {
        uint32_t seed = 0;
        if (ParseSeed(env, seed)) {
            RandSeed = seed;
            return;
        }
        std::fprintf(stderr, "KESTRUN_SEED=\"%s\" is not a number; seeding from the clock\n", env);
    }
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count();
    RandSeed = static_cast<uint32_t>(ns) ^ static_cast<uint32_t>(static_cast<uint64_t>(ns) >> 32);
}

int Random(int n)
{
    // The seed steps even when the range is empty, so a Random(0) in a
    // sequence does not shift the draws that follow it.
    const uint32_t seed = NextSeed();
    if (n <= 0)
        return 0;
    return static_cast<int>((static_cast<uint64_t>(static_cast<uint32_t>(n)) * seed) >> 32);
}

double RandomFloat()
{
    return static_cast<double>(NextSeed()) / 4294967296.0;
}

} // namespace rtl
