#pragma once
#include <functional>
#include <vector>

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
    // A new interval restarts a running timer from now; 0 or less never fires.
    void SetInterval(int ms);
    bool Enabled() const { return FEnabled; }
    // Switching on starts the interval from now; setting the state it already
    // has changes nothing (a running timer keeps its phase).
    void SetEnabled(bool on);
    std::function<void()> OnTimer;

    // Called by the application: fires every tick due at `now`.
    void Fire(double now);
    // Fires the oldest tick due at `now`, if any (ticks older than a quarter
    // second are dropped first). True when it fired.
    bool FireOne(double now);
    // Whether a tick is due at `now`.
    bool Due(double now) const;
    double NextDue() const { return FNextDue; }

    // Every live timer, in creation order (the application walks them).
    static const std::vector<TTimer*>& Instances();

private:
    int FInterval = 1000;
    bool FEnabled = false;
    double FNextDue = 0.0;
    // Ticks are counted from a start, so long runs do not drift.
    double FStart = 0.0;
    long long FTicks = 0;
    void Restart();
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
    // Switching on makes the first frame due at once.
    void SetEnabled(bool on);
    std::function<void()> OnTimer;

    // Application side: whether a frame is due, and running it.
    bool Due(double now) const;
    double NextDue() const { return FNextDue; }
    void Run(double now);
    long long Frames = 0;   // frames run so far

    // A frame later than this behind its deadline restarts the grid at now.
    static constexpr double StallReset = 0.1;

    // Every live frame timer, oldest first (the application runs the newest enabled one).
    static const std::vector<TOmegaTimer*>& Instances();

private:
    bool FEnabled = false;
    double FNextDue = 0.0;
    double FGridStart = 0.0;
    long long FGridFrames = 0;
};
