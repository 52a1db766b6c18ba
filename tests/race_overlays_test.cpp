// The screens laid over a race and the ones that close it: the in-race exit
// menu, the pause, time's up, game over, race over, your score and the
// send-score question, with their timelines, keys, buttons and resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/HighScores.h"
#include "menus/MenuScreens.h"
#include "menus/ScoreService.h"
#include "race/Dashboard.h"
#include "race/TRoadPart.h"
#include "support/LocalHttpServer.h"
#include "support/RaceSession.h"

using namespace race_session;

namespace {

// The cast gives null when the sprite is of another class or the search returned null, so a caller
// checks the result before it reads the lamp.
TFuelLamp* Lamp(TGameDriver& game) { return dynamic_cast<TFuelLamp*>(game.FindSprite("fuellamp")); }

// Button positions of the race overlays (top-left corners) and a point inside each.
struct TSpot { int X, Y; };
// Each spot is a button's corner moved 10 px right and down, so that a click lands inside the
// picture and not on its edge: the exit menu's "no" at 404, 339 is clicked at 414, 349.
constexpr TSpot ExitNo{404 + 10, 339 + 10}, ExitYes{252 + 10, 339 + 10};
constexpr TSpot RaceOverNext{349 + 10, 356 + 10}, YourScoreNext{343 + 10, 349 + 10};
constexpr TSpot SendNo{404 + 10, 339 + 10}, SendYes{252 + 10, 339 + 10};

// The tests start from a running race. A failed ASSERT in one of these helpers returns from the
// helper alone; the test that called it goes on with its next line.
class OverlayTest : public RacingRaceTest {
protected:
    // Crosses the finish line and waits out the 150 frames.
    void FinishRace()
    {
        MoveFinishLineOntoBike(game);
        // One frame for the crossing itself and 150 after it; with 150 in all the game would still
        // be in the race.
        game.Frames(151);
        ASSERT_EQ(game.State(), gsRaceOver);
    }
    // Time's up now, from the race.
    void RunOutOfTime()
    {
        SetTimeLeft(f(), 0, 0, 0);
        // The clock's handler is called by hand with nothing left on the clock, so the state
        // changes at once, with no frame run and no time to wait for.
        f().RaceTimerTimer();
        ASSERT_EQ(game.State(), gsTimesUp);
    }
};

} // namespace

// ---- In-race exit menu ----

TEST_F(OverlayTest, ExitMenuStopsTheRaceAndEscapeResumesItWhereItStood)
{
    TPlayer* bike = f().FPlayer;
    // Taken before the frame that reads Escape. That frame still counts as a race frame, while the
    // 120 behind the menu and the one that resumes do not, hence ticks + 1 at the end.
    const int ticks = StateTicks;
    TSprite* line = game.FindSprite("fline");
    TRoadPart* lastPiece = f().FLastPiece;
    game.ClearPlayLog();
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsExitRaceMenu);
    EXPECT_EQ(CountPlayed(game, "check2"), 1);
    EXPECT_FALSE(f().RaceTimer.Enabled());
    EXPECT_TRUE(Cursor->Visible);
    ASSERT_NE(f().FOverlayScreen, nullptr);
    EXPECT_EQ(f().FOverlayScreen->Name, "menuexitgame");
    // Noted once the menu is open, so that the comparison covers just the frames behind it and not
    // the one that opened it.
    const float bikeX = bike->X;
    const double waypointY = f().FWaypoints[3].Y;
    const std::string left = std::to_string(f().FTimeLeftSec) + "." + std::to_string(f().FTimeLeftHundredths);

    // The race stands still behind it.
    game.Frames(120);
    EXPECT_EQ(bike->X, bikeX);
    EXPECT_EQ(f().FWaypoints[3].Y, waypointY);
    EXPECT_EQ(std::to_string(f().FTimeLeftSec) + "." + std::to_string(f().FTimeLeftHundredths), left);

    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_TRUE(f().RaceTimer.Enabled());
    EXPECT_FALSE(Cursor->Visible);
    // Closing the menu has to clear both the screen and button pointers, or later code would find
    // an overlay that is no longer shown.
    EXPECT_EQ(f().FOverlayScreen, nullptr);
    EXPECT_EQ(f().FButtons[0], nullptr);
    // Not entered again: the same bike and road, the same counter.
    EXPECT_EQ(f().FPlayer, bike);
    EXPECT_EQ(game.FindSprite("fline"), line);
    EXPECT_EQ(f().FLastPiece, lastPiece);
    // Entering the race anew would set the counter to 0 and build another bike and road; the
    // resume must do neither.
    EXPECT_EQ(StateTicks, ticks + 1);
}

TEST_F(OverlayTest, ExitMenuButtonsResumeOrEndTheGame)
{
    game.KeyPress(vk::Escape);
    game.Frame();
    game.Frame();
    game.ClearPlayLog();
    // A click acts at once, so the state is checked with no frame in between; a key press waits
    // for the next frame to read it.
    game.Click(ExitNo.X, ExitNo.Y);
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(CountPlayed(game, "check"), 1);
    EXPECT_TRUE(f().RaceTimer.Enabled());

    game.Frame();
    game.KeyPress(vk::Escape);
    game.Frame();
    game.Frame();
    game.Click(ExitYes.X, ExitYes.Y);
    // Ending the game from this menu goes straight to the score screen, without the game over
    // picture and its 200 frames.
    EXPECT_EQ(game.State(), gsYourScore);
}

TEST_F(OverlayTest, ExitMenuKeys)
{
    // Enter ends the game.
    game.KeyPress(vk::Escape);
    game.Frame();
    game.KeyPress(vk::Return);
    game.Frame();
    EXPECT_EQ(game.State(), gsYourScore);
}

TEST_F(OverlayTest, EscapeWinsOverEnterInTheSameFrame)
{
    game.KeyPress(vk::Escape);
    game.Frame();
    // Enter is pressed first and Escape second, yet the one frame that reads both resumes the
    // race: the outcome does not go to the key that came first.
    game.KeyPress(vk::Return);
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
}

TEST_F(OverlayTest, ExitMenuDuringTheFinishWaitCountsThe150FramesAgain)
{
    MoveFinishLineOntoBike(game);
    // The crossing and 99 frames of the wait. None of them counts after the exit menu: the first
    // race frame after the resume stands where the crossing stood, and 150 more follow it, so the
    // overlay comes on the 151st. The pause, further down, keeps its count instead.
    game.Frames(100);
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsExitRaceMenu);
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsRace);
    // The clock stays stopped after the finish.
    EXPECT_FALSE(f().RaceTimer.Enabled());
    game.Frames(150);
    EXPECT_EQ(game.State(), gsRace);
    game.Frame();
    EXPECT_EQ(game.State(), gsRaceOver);
}

// ---- Pause ----

TEST_F(OverlayTest, PauseResumesOnEscapeF1OrP)
{
    // P both opens and closes the pause. The race frame at the end of each round shows that the
    // resume has settled before the next P is pressed.
    for (int key : {vk::Escape, vk::F1, vk::P}) {
        game.KeyPress(vk::P);
        game.Frame();
        ASSERT_EQ(game.State(), gsPause) << key;
        EXPECT_FALSE(f().RaceTimer.Enabled());
        EXPECT_TRUE(Cursor->Visible);
        game.Frames(5);
        game.KeyPress(key);
        game.Frame();
        EXPECT_EQ(game.State(), gsRace) << key;
        EXPECT_TRUE(f().RaceTimer.Enabled());
        EXPECT_FALSE(Cursor->Visible);
        game.Frame();
    }
}

TEST_F(OverlayTest, SeveralResumeKeysInOneFrameResumeOnce)
{
    game.KeyPress(vk::F1);
    game.Frame();
    ASSERT_EQ(game.State(), gsPause);
    game.ClearPlayLog();
    // All three keys are waiting when the frame runs. The first one handled closes the pause, and
    // the single "check2" shows that the others did not act as well.
    game.KeyPress(vk::Escape);
    game.KeyPress(vk::F1);
    game.KeyPress(vk::P);
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(CountPlayed(game, "check2"), 1);
    // The releases that were not used must be cleared too. One left over would be read by the next
    // race frame and open the pause or the exit menu again, which the extra frame below would
    // show.
    for (int key : {vk::Escape, vk::F1, vk::P}) EXPECT_FALSE(KeysReleased[key]) << key;
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
}

TEST_F(OverlayTest, PauseKeepsTheFinishCount)
{
    MoveFinishLineOntoBike(game);
    // The crossing plus 99 frames; the frame that reads P is the 100th after the crossing and
    // counts. The 30 paused frames and the resuming one do not, so 49 more make 149 and the next
    // is the 150th.
    game.Frames(100);
    game.KeyPress(vk::P);
    game.Frame();   // frame 100 after the crossing opens the pause
    game.Frames(30);
    game.KeyPress(vk::P);
    game.Frame();
    game.Frames(49);
    EXPECT_EQ(game.State(), gsRace);
    game.Frame();
    EXPECT_EQ(game.State(), gsRaceOver);
}

// A pause or the exit menu during a crash: the resume goes back into the crash
// and lets the clock run on as it did; the respawn follows as usual.
TEST_F(OverlayTest, ResumingDuringACrashKeepsTheClockRunning)
{
    // Both rounds crash the same bike and each costs a life, so the three lives of a new game are
    // enough for a respawn each time instead of a game over.
    for (int key : {vk::P, vk::Escape}) {
        f().FPlayerWrecked = true;
        game.Frame();
        ASSERT_EQ(game.State(), gsCrash);
        // Fifty crash frames, then the frame that opens the overlay as the 51st. The resuming
        // frame is not counted, which is why the crash goes on with frame 52.
        game.Frames(50);
        ASSERT_TRUE(f().RaceTimer.Enabled());
        game.KeyPress(key);
        game.Frame();
        // The two keys open different overlays, so the check is only that the crash has been left
        // for one of them.
        ASSERT_NE(game.State(), gsCrash);
        EXPECT_FALSE(f().RaceTimer.Enabled());
        game.KeyPress(key == vk::P ? vk::P : vk::Escape);
        game.Frame();
        EXPECT_EQ(game.State(), gsCrash) << key;
        EXPECT_TRUE(f().RaceTimer.Enabled()) << key;
        // Crash frames 52 to 199, then the 200th puts the bike back.
        game.Frames(148);
        EXPECT_EQ(game.State(), gsCrash) << key;
        game.Frame();
        EXPECT_EQ(game.State(), gsRace) << key;
        EXPECT_TRUE(f().RaceTimer.Enabled()) << key;
        const int sec = f().FTimeLeftSec;
        // An enabled timer alone does not show that time is counted; the seconds must really
        // change within these frames.
        game.Frames(100);
        EXPECT_NE(f().FTimeLeftSec, sec) << key;
    }
}

// Opened at crash frame OpenAt and resumed some frames later, either overlay
// leaves the crash to run its course: the fall goes on where it stood and the
// crash ends on its 200th frame, as without the overlay. An overlay opened on
// that last frame holds the end up to the first crash frame after the resume.
TEST_F(OverlayTest, ACrashRunsItsCourseThroughAPauseOrTheExitMenu)
{
    // A value that stands for "use the mouse" in the Resume column, where the other rows hold a
    // key.
    constexpr int NoButton = 0;
    struct Case {
        const char* What;
        int Open, Resume;   // keys; NoButton clicks the exit menu's "no"
        int OpenAt;         // the crash frame whose keys open the overlay
        int Lives;
        TGameState End;
        int EndsAt;         // the crash frame that ends the crash
    };
    // The rows share one game, and each starts from the race the row before it came back to. The
    // row that ends in the game over must therefore stay last. Lives is set anew for each row, so
    // the lives lost earlier do not matter.
    const Case cases[] = {
        {"pause, P", vk::P, vk::P, 50, 3, gsRace, 200},
        {"pause, Escape", vk::F1, vk::Escape, 120, 3, gsRace, 200},
        {"exit menu, Escape", vk::Escape, vk::Escape, 50, 3, gsRace, 200},
        {"exit menu, no", vk::Escape, NoButton, 199, 3, gsRace, 200},
        {"pause on the last crash frame", vk::P, vk::P, 200, 3, gsRace, 201},
        {"exit menu on the last life", vk::Escape, vk::Escape, 100, 1, gsGameOver, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPlayer& bike = Bike(game);
        Lives = c.Lives;
        f().FPlayerWrecked = true;
        game.Frame();
        ASSERT_EQ(game.State(), gsCrash);
        // One frame short of OpenAt, so that the key pressed next is read by crash frame OpenAt
        // itself. For 199 this leaves just the closing frame after the resume; for 200 the overlay
        // takes the place of the respawn, which then comes on 201.
        game.Frames(c.OpenAt - 1);
        ASSERT_EQ(game.State(), gsCrash);
        game.KeyPress(c.Open);
        game.Frame();
        ASSERT_NE(game.State(), gsCrash);
        // Noted after the overlay has opened; the 30 frames behind it must move neither the fall's
        // tile nor its counter.
        const int tile = bike.PatternIndex, fallTicks = bike.FallTicks;
        game.Frames(30);

        if (c.Resume == NoButton) {
            game.Click(ExitNo.X, ExitNo.Y);
        } else {
            game.KeyPress(c.Resume);
            game.Frame();
        }
        ASSERT_EQ(game.State(), gsCrash);
        // Neither the frames behind the overlay nor the resume count as crash frames. Entering the
        // crash again would set the counter to 0 and the bike back to tile 3, and the fall would
        // play from its start.
        EXPECT_EQ(StateTicks, c.OpenAt);
        EXPECT_EQ(bike.PatternIndex, tile);
        EXPECT_EQ(bike.FallTicks, fallTicks);
        EXPECT_EQ(bike.Image, f().GameImageList.Find("biker_fall"));
        EXPECT_FALSE(bike.Racing);
        EXPECT_TRUE(f().RaceTimer.Enabled());

        int frame = c.OpenAt;
        // The bound keeps a crash that never ends from hanging the test; the frame count then
        // fails the check below.
        while (game.State() == gsCrash && frame < 400) {
            game.Frame();
            ++frame;
        }
        EXPECT_EQ(frame, c.EndsAt);
        ASSERT_EQ(game.State(), c.End);
        if (c.End == gsRace) {
            EXPECT_EQ(Lives, c.Lives - 1);
            // The respawn sets the counter past the countdown, so the race goes on without the
            // captions and with the controls on.
            EXPECT_EQ(StateTicks, 301);
            EXPECT_TRUE(bike.Racing);
            EXPECT_EQ(bike.Health, 100);
            EXPECT_EQ(bike.Image, f().GameImageList.Find("biker1"));
            EXPECT_TRUE(bike.Shadow->Visible);
            EXPECT_FALSE(f().FPlayerWrecked);
        } else {
            // The last life is not taken off: the crash ends in the game over with Lives still at
            // 1.
            EXPECT_EQ(Lives, c.Lives);
        }
    }
}

// ---- Time's up ----

TEST_F(OverlayTest, TimesUpTimeline)
{
    // Entering time's up takes the percent signs out of the name and leaves its letters; the game
    // over does the same.
    PlayerName = "Юлмо%%";
    game.ClearPlayLog();
    RunOutOfTime();
    EXPECT_EQ(CountPlayed(game, "timesup"), 1);
    EXPECT_EQ(PlayerName, "Юлмо");
    EXPECT_FALSE(f().RaceTimer.Enabled());
    EXPECT_FALSE(Bike(game).Racing);
    ASSERT_NE(f().FOverlayScreen, nullptr);
    // The picture is made on entry but kept hidden until frame 300, unlike that of the game over,
    // which shows at once.
    EXPECT_FALSE(f().FOverlayScreen->Visible);

    // The race moves on behind it: the low-fuel lamp keeps its blink.
    TFuelLamp* lamp = Lamp(game);
    ASSERT_NE(lamp, nullptr);
    for (int frame = 1; frame < 300; ++frame) {
        // Read before each frame, since the lamp's counter serves as the sign that the race still
        // runs: it has to change on every one of the 299 frames.
        const int blink = lamp->BlinkTicks;
        game.Frame();
        ASSERT_EQ(game.State(), gsTimesUp);
        ASSERT_NE(lamp->BlinkTicks, blink) << "frame " << frame;
        ASSERT_FALSE(f().FOverlayScreen->Visible) << "frame " << frame;
    }
    game.Frame();   // frame 300: the picture, and the race stands still
    EXPECT_TRUE(f().FOverlayScreen->Visible);
    // Taken after frame 300 has run, so an equal value after frame 499 shows that none of the
    // frames between moved the race.
    const int blink = lamp->BlinkTicks;
    for (int frame = 301; frame < 500; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsTimesUp) << "frame " << frame;
    }
    EXPECT_EQ(lamp->BlinkTicks, blink);
    game.Frame();   // frame 500
    EXPECT_EQ(game.State(), gsYourScore);
    EXPECT_EQ(game.CountSprites("yourscoreis"), 0);
}

// ---- Game over ----

TEST_F(OverlayTest, GameOverTimeline)
{
    // A name made of nothing but percent signs ends up empty.
    PlayerName = "%%%";
    Lives = 1;
    f().FPlayerWrecked = true;
    // One frame to enter the crash and 200 to play it; with a single life left its last frame
    // gives the game over instead of a respawn.
    game.Frames(201);
    ASSERT_EQ(game.State(), gsGameOver);
    EXPECT_EQ(PlayerName, "");
    EXPECT_FALSE(f().RaceTimer.Enabled());
    ASSERT_NE(f().FOverlayScreen, nullptr);
    EXPECT_TRUE(f().FOverlayScreen->Visible);
    TPlayer& bike = Bike(game);
    const int tile = bike.PatternIndex;
    const int ticks = bike.FallTicks;
    game.Frames(199);
    EXPECT_EQ(game.State(), gsGameOver);
    // The race stands still for the 200 frames.
    EXPECT_EQ(bike.PatternIndex, tile);
    EXPECT_EQ(bike.FallTicks, ticks);
    game.Frame();
    EXPECT_EQ(game.State(), gsYourScore);
}

// ---- Race over ----

TEST_F(OverlayTest, RaceOverTimelineAndTheNextLevel)
{
    FinishRace();
    EXPECT_EQ(f().FRaceOverPhase, 2);
    EXPECT_TRUE(Cursor->Visible);
    ASSERT_NE(f().FButtons[0], nullptr);
    EXPECT_FALSE(f().FButtons[0]->Visible);
    struct TMark { int Frame, Phase; bool Button; };
    std::vector<TMark> marks;
    int phase = f().FRaceOverPhase;
    bool button = false;
    for (int frame = 1; frame <= 400; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsRaceOver) << "frame " << frame;
        // A mark is kept whenever the phase or the button changes. Exactly three marks in 400
        // frames therefore also show that nothing changed in between or turned back.
        if (f().FRaceOverPhase != phase || f().FButtons[0]->Visible != button) {
            phase = f().FRaceOverPhase;
            button = f().FButtons[0]->Visible;
            marks.push_back({frame, phase, button});
        }
        // Before it shows, a click where the button will be does nothing; no key acts.
        if (frame == 300) {
            game.Click(RaceOverNext.X, RaceOverNext.Y);
            // These presses are read by frame 301, where the loop goes on checking that the state
            // has not changed.
            game.KeyPress(vk::Return);
            game.KeyPress(vk::Escape);
            game.KeyPress(vk::Space);
        }
    }
    ASSERT_EQ(marks.size(), 3u);
    // Phase 3 begins at frame 111, phase 4 comes 70 frames later, and the button a further 171
    // frames on, at 352.
    EXPECT_EQ(marks[0].Frame, 111);
    EXPECT_EQ(marks[0].Phase, 3);
    EXPECT_EQ(marks[1].Frame, 181);
    EXPECT_EQ(marks[1].Phase, 4);
    EXPECT_EQ(marks[2].Frame, 352);
    EXPECT_TRUE(marks[2].Button);

    game.ClearPlayLog();
    game.Click(RaceOverNext.X, RaceOverNext.Y);
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(CountPlayed(game, "check"), 1);
    EXPECT_EQ(Level, 2);
    EXPECT_EQ(Lives, 3);
    // The second race is longer, 70 against 50, and has 96 seconds against 80. Minutes and seconds
    // are added up because the clock holds them apart, here as 1:36.
    EXPECT_EQ(f().FTrackLength, 70);
    EXPECT_EQ(f().FTimeLeftMin * 60 + f().FTimeLeftSec, 96);
    EXPECT_EQ(StateTicks, 0);
    EXPECT_EQ(f().FOverlayScreen, nullptr);
    EXPECT_FALSE(Cursor->Visible);
    // The old race must be freed before the new one is built, and the pointer must outlive both:
    // two of either would mean a sprite left behind or made twice.
    EXPECT_EQ(game.CountSprites("player"), 1);
    EXPECT_EQ(game.CountSprites("cursor"), 1);
}

TEST_F(OverlayTest, RaceOverClearsKeysHeldAtTheEnd)
{
    game.KeyDown(vk::Up);
    MoveFinishLineOntoBike(game);
    game.Frames(150);
    // Let go after the crossing and 149 frames, so the release comes in just before the frame that
    // enters the race over. Neither the held key nor its release may survive into that state.
    game.KeyUp(vk::Up);
    game.Frame();
    ASSERT_EQ(game.State(), gsRaceOver);
    EXPECT_FALSE(KeysDown[vk::Up]);
    EXPECT_FALSE(KeysReleased[vk::Up]);
}

// The between-races advertisement, by its credit: zone 2 after the first
// race of every game and then as the credit reaches 1.
TEST_F(OverlayTest, AdvertisementCreditBetweenRaces)
{
    struct TCase {
        bool Ads;
        int ShowTime;
        double Frequency;
        std::vector<bool> AdAfter;   // after races 1, 2, 3, ...
    };
    // At a frequency of 0.25 the first race brings the advertisement, races 2, 3 and 4 gather
    // credit without one, and race 5 completes it. A show time of -1 still counts as on. Ads
    // switched off, a show time of 0 or a frequency of 0 each rule it out, even after the first
    // race.
    const TCase cases[] = {
        {true, -1, 0.5, {true, false, true, false, true}},
        {true, 10, 1.0, {true, true, true, true}},
        {true, 10, 0.25, {true, false, false, false, true}},
        {false, 10, 1.0, {false, false, false}},
        {true, 0, 1.0, {false, false, false}},
        {true, 10, 0.0, {false, false, false}},
    };
    for (const TCase& c : cases) {
        AdsOn = c.Ads;
        f().FAdShowTimeRace = c.ShowTime;
        f().FAdFrequency = c.Frequency;
        f().FAdCredit = 0.75;
        const double before = f().FAdCredit;
        // Level 1 marks the first race of a game; each click on "next" raises it, so the rounds
        // below pass as races 1, 2, 3 and so on.
        Level = 1;
        for (size_t race = 0; race < c.AdAfter.size(); ++race) {
            // Set to a value other than 2, so that a zone left by the round before cannot pass for
            // a new advertisement.
            f().FAdZone = -1;
            f().LeaveState(GameState);
            // The race over is entered and its button's handler called directly, which spares each
            // round the race, the finish wait and the 352 frames until the button shows.
            f().EnterState(gsRaceOver);
            f().RaceOverNextClick();
            EXPECT_EQ(f().FAdZone == 2, c.AdAfter[race]) << "race " << race + 1 << ", frequency " << c.Frequency;
            if (game.State() == gsAdZone)
                game.Frame();   // nothing arrives and the wait time is 0
            EXPECT_EQ(game.State(), gsRace);
        }
        // The rows whose first race brings no advertisement are those with it ruled out; they must
        // leave the credit as it was, not gather it unseen.
        if (!c.AdAfter[0]) { EXPECT_EQ(f().FAdCredit, before); }
    }
    // A global outlives this test's game, so it is switched off again for the tests that follow.
    AdsOn = false;
}

// ---- Your score and the send-score question ----

TEST_F(OverlayTest, YourScoreTimelineAndMusic)
{
    MusicOn = true;
    game.ClearPlayLog();
    game.KeyPress(vk::Escape);
    game.Frame();
    game.KeyPress(vk::Return);
    game.Frame();
    ASSERT_EQ(game.State(), gsYourScore);
    EXPECT_EQ(CountPlayed(game, "stop:gamemusic"), 1);
    EXPECT_EQ(CountPlayed(game, "music:losemusic"), 1);
    ASSERT_NE(f().FButtons[0], nullptr);
    // The button stays hidden for 201 frames and a click on its place at frame 150 is ignored; it
    // shows on frame 202.
    for (int frame = 1; frame <= 201; ++frame) {
        game.Frame();
        ASSERT_FALSE(f().FButtons[0]->Visible) << "frame " << frame;
        if (frame == 150) game.Click(YourScoreNext.X, YourScoreNext.Y);
        ASSERT_EQ(game.State(), gsYourScore);
    }
    EXPECT_EQ(StateTicks, 201);
    game.Frame();   // frame 202
    EXPECT_TRUE(f().FButtons[0]->Visible);
    game.Click(YourScoreNext.X, YourScoreNext.Y);
    EXPECT_EQ(game.State(), gsSendScore);
    EXPECT_EQ(f().FOverlayScreen->Name, "sendscore");
}

TEST_F(OverlayTest, SendScoreNoWithALowScoreGoesToTheMainMenu)
{
    ResetHighScores();
    // A copy, so that the comparison after the click would show a score of 0 entered into the
    // table.
    const auto table = HighScores;
    Score = 0;
    MusicOn = true;
    // Entered on top of the race without leaving it first, so the race's sprites are still there
    // and the way to the main menu has to free them.
    f().EnterState(gsSendScore);
    game.Frame();
    game.ClearPlayLog();
    game.Click(SendNo.X, SendNo.Y);
    EXPECT_EQ(game.State(), gsMainMenu);
    // The order counts: the music changes while the menu is entered, and the button's own sound
    // comes last.
    const std::vector<std::string> played = {"stop:losemusic", "music:menumusic", "check"};
    EXPECT_EQ(game.PlayLog(), played);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(HighScores[i].Score, table[i].Score);
    // The race is gone: only the pointer and the new glints are left.
    EXPECT_EQ(f().FPlayer, nullptr);
    EXPECT_EQ(f().FOverlayScreen, nullptr);
    ASSERT_NE(f().FMenuLight1, nullptr);
    ASSERT_NE(f().FMenuLight2, nullptr);
    EXPECT_EQ(game.CountSprites("light"), 2);
    EXPECT_EQ(game.CountSprites("player"), 0);
    EXPECT_FALSE(game.FileExists("Config.cfg"));
}

TEST_F(OverlayTest, SendScoreWithMusicOffLeavesTheMusicAlone)
{
    MusicOn = false;
    f().EnterState(gsSendScore);
    game.Frame();
    game.ClearPlayLog();
    game.Click(SendNo.X, SendNo.Y);
    // With the music off neither a stop nor a start is asked for; the button's sound is all that
    // is logged.
    const std::vector<std::string> played = {"check"};
    EXPECT_EQ(game.PlayLog(), played);
}

TEST_F(OverlayTest, SendScoreYesEntersTheTableAndSendsTheScore)
{
    // Stands in for the score service on this machine: the version request gets a full answer,
    // whatever else is asked an empty one.
    LocalHttpServer server([](const std::string& line) {
        if (line.find("version&prg=Kestrun") != std::string::npos)
            return LocalHttpServer::Ok("OK|1.0|a|b|P42|tail");
        return LocalHttpServer::Ok("");
    });
    const TScoreServiceSettings saved = ScoreServiceSettings;
    ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(server.Port());
    ResetHighScores();
    PlayerName = "Юлмо";
    Score = 5000;
    f().EnterState(gsSendScore);
    game.Frame();
    game.Click(SendYes.X, SendYes.Y);
    // Put back before the checks, because a failed ASSERT would leave the test with the changed
    // host still set. This works since the sending is over when the click returns.
    ScoreServiceSettings = saved;

    EXPECT_EQ(game.State(), gsHighScores);
    EXPECT_EQ(HighScores[0].Score, "5000");
    EXPECT_EQ(HighScores[0].Name, "Юлмо");
    const std::vector<std::string> lines = server.RequestLines();
    // Checked with ASSERT because the lines are indexed next. The version is asked for first and
    // the score sent second, each once.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("version&prg=Kestrun"), std::string::npos);
    EXPECT_NE(lines[1].find("hs&prg=Kestrun&inf="), std::string::npos);
    EXPECT_TRUE(game.Messages.empty());
}

TEST_F(OverlayTest, SendScoreYesWithoutTheServiceSaysSoAfterTheTable)
{
    const TScoreServiceSettings saved = ScoreServiceSettings;
    // Nothing is expected to listen on this port, so the connection fails and the test needs no
    // outside server.
    ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort());
    Score = 5000;
    f().EnterState(gsSendScore);
    game.Frame();
    game.Click(SendYes.X, SendYes.Y);
    ScoreServiceSettings = saved;
    EXPECT_EQ(game.State(), gsHighScores);
    // The failure is told once and does not keep the player from the table, which is already the
    // current state.
    ASSERT_EQ(game.Messages.size(), 1u);
    EXPECT_EQ(game.Messages[0], "Can't connect to server!");
}

TEST_F(OverlayTest, ScoreScreensIgnoreKeys)
{
    for (int state : {gsRaceOver, gsYourScore, gsSendScore}) {
        f().EnterState(state);
        // Five keys with a frame each keep the stay on every screen far shorter than the timelines
        // that show the buttons, so a change of state could only come from a key.
        for (int key : {vk::Escape, vk::Return, vk::Space, vk::P, vk::F1}) {
            game.KeyPress(key);
            game.Frame();
            EXPECT_EQ(game.State(), state) << "key " << key;
        }
        f().LeaveState(state);
        // Set by hand, since the race itself is not entered again; the next round then starts from
        // the same state value.
        GameState = gsRace;
    }
}
