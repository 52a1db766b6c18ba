/*
 * Gives time as seconds since Origin on the steady clock, so changes to the system date don't move
 * it; sleeping until a past time returns at once.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace {
using TSteady = std::chrono::steady_clock;
const TSteady::time_point Origin = TSteady::now();
}

double TSystemClock::NowSeconds()
{
    return std::chrono::duration<double>(TSteady::now() - Origin).count();
}

void TSystemClock::SleepUntil(double t)
{
    const auto deadline = Origin + std::chrono::duration_cast<TSteady::duration>(std::chrono::duration<double>(t));
    if (deadline > TSteady::now())
        std::this_thread::sleep_until(deadline);
}
