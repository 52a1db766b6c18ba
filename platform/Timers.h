#pragma once
#include <functional>

// A wall-clock timer that fires on the UI thread between frames. Ticks that
// fall due while a frame runs are delivered before the next frame, so the
// timer keeps wall time; after a long stall (over a quarter second) the missed
// ticks are dropped rather than fired in a burst.
class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return FInterval; }
    void SetInterval(int ms);
    bool Enabled() const { return FEnabled; }
    // Enabling (re)starts the interval from now.
    void SetEnabled(bool on);
    std::function<void()> OnTimer;

    // Called by the application: fires every tick due at `now`.
    void Fire(double now);
    double NextDue() const { return FNextDue; }

private:
    int FInterval = 1000;
    bool FEnabled = false;
    double FNextDue = 0.0;
};

// The engine's frame timer: calls OnTimer at most TargetFPS times a second,
// on a deadline grid (next deadline = previous + 1/TargetFPS, reset after a
// long stall, no catch-up burst).
class TOmegaTimer {
public:
    TOmegaTimer();
    ~TOmegaTimer();
    TOmegaTimer(const TOmegaTimer&) = delete;
    TOmegaTimer& operator=(const TOmegaTimer&) = delete;

    int TargetFPS = 90;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    std::function<void()> OnTimer;

    // Application side: whether a frame is due, and running it.
    bool Due(double now) const;
    double NextDue() const { return FNextDue; }
    void Run(double now);
    long long Frames = 0;   // frames run so far

private:
    bool FEnabled = false;
    double FNextDue = 0.0;
};
