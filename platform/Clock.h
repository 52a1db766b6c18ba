#pragma once

// The main loop's clock. Tests replace it with a manual one so that frames
// and timers advance only when the test says so.
class TClock {
public:
    virtual ~TClock() = default;
    virtual double NowSeconds() = 0;
    // Waits until the clock reads at least t (a manual clock just jumps there).
    virtual void SleepUntil(double t) = 0;
};

class TSystemClock : public TClock {
public:
    double NowSeconds() override;
    void SleepUntil(double t) override;
};

class TManualClock : public TClock {
public:
    double NowSeconds() override { return Now; }
    void SleepUntil(double t) override { if (t > Now) Now = t; }
    void Advance(double seconds) { Now += seconds; }
    double Now = 0.0;
};
