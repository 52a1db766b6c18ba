// Frame pacing on the deadline grid and wall-clock timers between frames,
// all on a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Timers.h"
#include "support/PlatformHarness.h"

namespace {

struct TLoop : ::testing::Test {
    TPlatformHarness H;
    TOmegaTimer Frames;
    std::vector<double> FrameTimes;
    double FrameWork = 0.0;   // seconds each frame "takes"

    void SetUp() override
    {
        Frames.OnTimer = [this] {
            FrameTimes.push_back(H.Clock.Now);
            H.Clock.Advance(FrameWork);
        };
    }
    void RunUntil(double t)
    {
        while (H.Clock.Now < t)
            ASSERT_TRUE(Application.ProcessOnce());
    }
};

} // namespace

TEST_F(TLoop, FramesHoldNinetyPerSecondOnTheGrid)
{
    for (double work : {0.0, 0.005, 0.0105}) {
        FrameTimes.clear();
        FrameWork = work;
        Frames.SetEnabled(false);
        Frames.SetEnabled(true);
        const double start = H.Clock.Now;
        RunUntil(start + 10.0);
        // 900 frames in 10 s, whatever each frame costs below the budget.
        const auto inTenSeconds = std::count_if(FrameTimes.begin(), FrameTimes.end(),
                                                [&](double t) { return t < start + 10.0 - 1e-6; });
        EXPECT_EQ(inTenSeconds, 900) << "work " << work;
        for (size_t i = 1; i < FrameTimes.size(); ++i)
            ASSERT_NEAR(FrameTimes[i] - start, i / 90.0, 1e-9) << "frame " << i << ", work " << work;
    }
}

TEST_F(TLoop, SlowFramesRunBackToBackWithoutCatchUpBurst)
{
    Frames.SetEnabled(true);
    RunUntil(1.0);
    // A long stall: the next frame restarts the grid instead of bursting.
    H.Clock.Advance(0.5);
    const size_t before = FrameTimes.size();
    RunUntil(H.Clock.Now + 0.1);
    EXPECT_LE(FrameTimes.size() - before, 11u);
    for (size_t i = before + 1; i < FrameTimes.size(); ++i)
        EXPECT_NEAR(FrameTimes[i] - FrameTimes[i - 1], 1 / 90.0, 1e-9);

    // Frames that take 15 ms run one after another at about 66 a second, never two at once.
    FrameWork = 0.015;
    FrameTimes.clear();
    RunUntil(H.Clock.Now + 3.0);
    for (size_t i = 1; i < FrameTimes.size(); ++i)
        ASSERT_GE(FrameTimes[i] - FrameTimes[i - 1], 0.015 - 1e-9);
    EXPECT_NEAR(static_cast<double>(FrameTimes.size()), 200.0, 2.0);
}

TEST_F(TLoop, TimerKeepsWallTimeWhileFramesRun)
{
    // The race clock: 100 ticks a second over 80 s of 90 fps frames, frames
    // taking a real share of their budget.
    TTimer clock;
    int ticks = 0;
    clock.SetInterval(10);
    clock.OnTimer = [&] { ++ticks; };
    FrameWork = 0.008;
    Frames.SetEnabled(true);
    clock.SetEnabled(true);
    RunUntil(80.0 + 0.005);
    Application.FireTimers();
    EXPECT_EQ(ticks, static_cast<int>(std::floor(H.Clock.Now * 100.0 + 1e-9)));
    EXPECT_GE(ticks, 8000);
    EXPECT_NEAR(static_cast<double>(FrameTimes.size()), 7201.0, 1.0);
}

TEST_F(TLoop, TimerDropsTicksOlderThanAQuarterSecond)
{
    TTimer t;
    int ticks = 0;
    t.SetInterval(10);
    t.OnTimer = [&] { ++ticks; };
    t.SetEnabled(true);
    H.Clock.Advance(2.0);   // a stall with nothing processed
    Application.FireTimers();
    EXPECT_GE(ticks, 24);
    EXPECT_LE(ticks, 26);
    EXPECT_GT(t.NextDue(), H.Clock.Now);
}

TEST_F(TLoop, TimersFireInTimeOrderAndObeyTheirHandlers)
{
    TTimer fast, slow;
    std::vector<std::string> log;
    fast.SetInterval(30);
    slow.SetInterval(50);
    fast.OnTimer = [&] { log.push_back("fast " + std::to_string(std::lround(H.Clock.Now * 1000))); };
    slow.OnTimer = [&] {
        log.push_back("slow");
        slow.SetEnabled(false);   // a one-shot
    };
    fast.SetEnabled(true);
    slow.SetEnabled(true);
    H.Clock.Advance(0.1);
    Application.FireTimers();
    // Due at 30, 50, 60, 90: fired in that order within one call.
    EXPECT_EQ(log, (std::vector<std::string>{"fast 100", "slow", "fast 100", "fast 100"}));
    EXPECT_FALSE(slow.Enabled());

    // Switching on starts a full interval from now; setting it on again keeps the phase.
    log.clear();
    slow.SetEnabled(true);
    H.Clock.Advance(0.04);
    slow.SetEnabled(true);
    H.Clock.Advance(0.011);
    Application.FireTimers();
    EXPECT_EQ(std::count(log.begin(), log.end(), "slow"), 1);
}

TEST_F(TLoop, DisabledOrZeroIntervalTimerNeverFires)
{
    TTimer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.SetInterval(0);
    t.SetEnabled(true);
    H.Clock.Advance(5.0);
    Application.FireTimers();
    t.SetInterval(10);
    t.SetEnabled(false);
    H.Clock.Advance(5.0);
    Application.FireTimers();
    EXPECT_EQ(ticks, 0);
}

TEST_F(TLoop, NewestFrameTimerRunsWhileTwoAreOn)
{
    // A second form opened while the first is up (tests do this): its frames run.
    Frames.SetEnabled(true);
    int newer = 0;
    {
        TOmegaTimer second;
        second.OnTimer = [&] { ++newer; };
        second.SetEnabled(true);
        RunUntil(1.0);
        EXPECT_NEAR(newer, 90, 1);
        EXPECT_TRUE(FrameTimes.empty());
    }
    RunUntil(2.0);
    EXPECT_NEAR(static_cast<double>(FrameTimes.size()), 90.0, 1.0);
}
