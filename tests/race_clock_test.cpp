// The race clock: the countdown of minutes, seconds and hundredths, the
// "time" calls of the last ten seconds, time's up, and that it keeps wall
// time whatever the frame rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RaceSession.h"

using namespace race_session;

namespace {

std::string TimeLeft(const TForm1& f)
{
    char s[16];
    std::snprintf(s, sizeof s, "%d:%02d.%02d", f.FTimeLeftMin, f.FTimeLeftSec, f.FTimeLeftHundredths);
    return s;
}

class RaceClockTest : public NewRaceTest {};

} // namespace

TEST_F(RaceClockTest, CountsDownFromTheLimitToTimesUp)
{
    ASSERT_EQ(TimeLeft(f()), "1:20.00");
    game.ClearPlayLog();
    std::vector<std::string> calledAt;   // the time left after each "time"
    for (int tick = 1; tick <= 8000; ++tick) {
        const int before = CountPlayed(game, "time");
        f().RaceTimerTimer();
        if (CountPlayed(game, "time") != before) calledAt.push_back(TimeLeft(f()));
        ASSERT_EQ(game.State(), gsRace) << "tick " << tick;
    }
    EXPECT_EQ(TimeLeft(f()), "0:00.00");
    const std::vector<std::string> expected = {"0:09.99", "0:08.99", "0:07.99", "0:06.99", "0:05.99",
                                               "0:04.99", "0:03.99", "0:02.99", "0:01.99", "0:00.99"};
    EXPECT_EQ(calledAt, expected);

    f().RaceTimerTimer();   // tick 8001
    EXPECT_EQ(game.State(), gsTimesUp);
    EXPECT_EQ(TimeLeft(f()), "0:00.00");
    EXPECT_FALSE(f().RaceTimer.Enabled());
}

TEST_F(RaceClockTest, OneTickSteps)
{
    struct TCase {
        int Min, Sec, Hundredths;
        const char* After;
        bool Calls;
    };
    const TCase cases[] = {
        {1, 0, 0, "0:59.99", false},   // a minute left: no call
        {0, 11, 0, "0:10.99", false},
        {0, 10, 0, "0:09.99", true},
        {0, 1, 0, "0:00.99", true},
        {0, 5, 37, "0:05.36", false},
        {0, 0, 1, "0:00.00", false},
        {2, 59, 99, "2:59.98", false},
    };
    for (const TCase& c : cases) {
        SetTimeLeft(f(), c.Min, c.Sec, c.Hundredths);
        game.ClearPlayLog();
        f().RaceTimerTimer();
        EXPECT_EQ(TimeLeft(f()), c.After) << c.Min << ":" << c.Sec << "." << c.Hundredths;
        EXPECT_EQ(CountPlayed(game, "time"), c.Calls ? 1 : 0) << c.Min << ":" << c.Sec << "." << c.Hundredths;
        EXPECT_EQ(game.State(), gsRace);
    }
}

TEST_F(RaceClockTest, RunsFromTheGoAndStopsUnderTheOverlays)
{
    game.Frames(FramesToGo - 1);
    EXPECT_EQ(TimeLeft(f()), "1:20.00");
    game.Frame();
    EXPECT_TRUE(f().RaceTimer.Enabled());
    game.Frames(90);
    EXPECT_NE(TimeLeft(f()), "1:20.00");

    game.KeyPress(vk::P);
    game.Frame();
    ASSERT_EQ(game.State(), gsPause);
    const std::string paused = TimeLeft(f());
    game.Frames(200);
    EXPECT_EQ(TimeLeft(f()), paused);
    game.KeyPress(vk::P);
    game.Frame();
    game.Frames(10);
    EXPECT_NE(TimeLeft(f()), paused);
}

// Frames of several lengths: the clock counts 80 s of wall time for a limit of
// 1:20.00, within 1 %, because every due tick is delivered between frames.
TEST(RaceClock, KeepsWallTimeWhateverTheFrameRate)
{
    struct TPace {
        const char* What;
        double ExtraFrameSeconds;   // how long each frame takes beyond its grid slot
    };
    const TPace paces[] = {
        {"90 frames a second", 0.0},
        {"frames of 60 ms", 0.060},
    };
    for (const TPace& pace : paces) {
        // One game at a time: the application runs one main form.
        TGameDriver run;
        ASSERT_TRUE(run.Started());
        StartNewGame(run);
        run.Frames(FramesToGo);
        ASSERT_TRUE(run.Form().RaceTimer.Enabled());
        const double go = run.Clock.Now;
        int frames = 0;
        while (run.State() == gsRace && frames < 20000) {
            run.Clock.Advance(pace.ExtraFrameSeconds);   // a slow frame: the clock runs on meanwhile
            run.Frame();
            ++frames;
        }
        ASSERT_EQ(run.State(), gsTimesUp) << pace.What;
        EXPECT_NEAR(run.Clock.Now - go, 80.0, 0.8) << pace.What << " after " << frames << " frames";
    }
}

TEST_F(RaceClockTest, KeepsRunningThroughACrash)
{
    game.Frames(FramesToGo);
    f().FPlayerWrecked = true;
    game.Frame();
    ASSERT_EQ(game.State(), gsCrash);
    const std::string at = TimeLeft(f());
    game.Frames(90);
    EXPECT_EQ(game.State(), gsCrash);
    EXPECT_NE(TimeLeft(f()), at);
}

TEST_F(RaceClockTest, TimesUpDuringACrash)
{
    game.Frames(FramesToGo);
    f().FPlayerWrecked = true;
    game.Frame();
    ASSERT_EQ(game.State(), gsCrash);
    SetTimeLeft(f(), 0, 0, 30);
    game.Frames(40);
    EXPECT_EQ(game.State(), gsTimesUp);
}
