#include "platform/Timers.h"

#include <algorithm>
#include <cmath>

#include "platform/Forms.h"

namespace {

// Ticks further behind than this are dropped instead of fired in a burst.
constexpr double StaleTicks = 0.25;

std::vector<TTimer*>& TimerList()
{
    static std::vector<TTimer*> list;
    return list;
}

std::vector<TOmegaTimer*>& FrameTimerList()
{
    static std::vector<TOmegaTimer*> list;
    return list;
}

template <class T> void Unregister(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// ---- TTimer ----

TTimer::TTimer() { TimerList().push_back(this); }

TTimer::~TTimer() { Unregister(TimerList(), this); }

const std::vector<TTimer*>& TTimer::Instances() { return TimerList(); }

void TTimer::Restart()
{
    FStart = Application.Now();
    FTicks = 0;
    FNextDue = FStart + FInterval / 1000.0;
}

void TTimer::SetInterval(int ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms;
    if (FEnabled)
        Restart();
}

void TTimer::SetEnabled(bool on)
{
    if (on == FEnabled)
        return;
    FEnabled = on;
    if (on)
        Restart();
}

bool TTimer::Due(double now) const
{
    return FEnabled && FInterval > 0 && FNextDue <= now;
}

bool TTimer::FireOne(double now)
{
    if (!Due(now))
        return false;
    const double interval = FInterval / 1000.0;
    if (now - FNextDue > StaleTicks) {
        // Skip whole intervals so that only the ticks of the last quarter second remain.
        const double behind = now - StaleTicks - FNextDue;
        FTicks += static_cast<long long>(std::floor(behind / interval)) + 1;
        FNextDue = FStart + (FTicks + 1) * interval;
        if (FNextDue > now)
            return false;
    }
    ++FTicks;
    FNextDue = FStart + (FTicks + 1) * interval;
    // The handler may switch this timer off or on again; that wins over the step above.
    auto handler = OnTimer;
    if (handler)
        handler();
    return true;
}

void TTimer::Fire(double now)
{
    while (FireOne(now)) {
    }
}

// ---- TOmegaTimer ----

TOmegaTimer::TOmegaTimer() { FrameTimerList().push_back(this); }

TOmegaTimer::~TOmegaTimer() { Unregister(FrameTimerList(), this); }

const std::vector<TOmegaTimer*>& TOmegaTimer::Instances() { return FrameTimerList(); }

void TOmegaTimer::SetEnabled(bool on)
{
    if (on == FEnabled)
        return;
    FEnabled = on;
    if (on) {
        FGridStart = FNextDue = Application.Now();
        FGridFrames = 0;
    }
}

bool TOmegaTimer::Due(double now) const
{
    return FEnabled && TargetFPS > 0 && FNextDue <= now;
}

void TOmegaTimer::Run(double now)
{
    // Deadline grid: a frame a little late keeps the grid (the next one comes
    // sooner), so the rate holds; after a long stall the grid restarts at now
    // rather than running a burst of catch-up frames.
    if (now - FNextDue > StallReset) {
        FGridStart = now;
        FGridFrames = 0;
    }
    ++FGridFrames;
    FNextDue = FGridStart + static_cast<double>(FGridFrames) / TargetFPS;
    ++Frames;
    auto handler = OnTimer;
    if (handler)
        handler();
}
