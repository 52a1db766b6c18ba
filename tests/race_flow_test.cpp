// The race and crash states on the running game: the new game from the main
// menu, the start countdown, the finish wait, the crash with its fall and
// respawn, the fell-behind respawn and the keys; each race seeded the same.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/MenuScreens.h"
#include "race/Dashboard.h"
#include "race/TBonus.h"
#include "race/TCarTen.h"
#include "race/TRoadPart.h"
#include "race/TRoadRock.h"
#include "race/Track.h"
#include "support/RaceSession.h"

using namespace race_session;

namespace {

std::vector<TWords*> Captions(TGameDriver& game)
{
    std::vector<TWords*> out;
    for (TSprite* s : game.Form().OmegaSprite1.Sprites())
        if (auto* w = dynamic_cast<TWords*>(s); w && !w->IsDead) out.push_back(w);
    return out;
}

class RacingTest : public RacingRaceTest {
protected:
    // Starts the blinking protection (a fell-behind respawn), lets `frames`
    // of it pass, goes on to a frame with the bike shown or hidden by the
    // blink, short of one that toggles it, and crashes the bike into a wall.
    void CrashWhileProtected(int frames, bool shown)
    {
        TPlayer& bike = Bike(game);
        bike.BackDistance = -1001;
        game.Frame();
        game.Frames(frames);
        for (int frame = 0; frame < 30; ++frame) {
            if (bike.Visible == shown && bike.InvulnTicks % 10 != 0) break;
            game.Frame();
        }
        ASSERT_TRUE(bike.Invulnerable);
        ASSERT_EQ(bike.Visible, shown);
        ASSERT_EQ(bike.Shadow->Visible, shown);

        auto* wall = new TRoadRock(f().OmegaSprite1, bike.X + bike.Width / 2 + 10, bike.Y + bike.Height / 2, 0, 0);
        game.Frame();
        ASSERT_EQ(game.State(), gsCrash);
        wall->Dead();
    }
};

} // namespace

TEST(NewGame, StartButtonBeginsTheFirstRace)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    // Values a previous game could have left.
    Level = 7;
    Lives = 1;
    Score = 900;
    game.Form().FTrackLength = 250;
    OpenMainMenu(game);
    game.Frame();
    game.ClearPlayLog();
    ClickStartGame(game);

    TForm1& f = game.Form();
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(f.FTrackLength, 50);
    EXPECT_FALSE(RaceImagesPending);
    EXPECT_EQ(StateTicks, 0);
    ASSERT_NE(f.FPlayer, nullptr);
    EXPECT_EQ(f.FPlayer->Health, 100);
    EXPECT_FALSE(f.FPlayerWrecked);
    EXPECT_FALSE(f.FPlayer->Racing);
    EXPECT_FALSE(f.RaceTimer.Enabled());
    EXPECT_FALSE(Cursor->Visible);
    // The glints of the menus are gone, and so are the fields that held them.
    EXPECT_EQ(f.FMenuLight1, nullptr);
    EXPECT_EQ(f.FMenuLight2, nullptr);
    EXPECT_EQ(game.CountSprites("light"), 0);
    // The start plays no button sound; the game music takes over.
    const std::vector<std::string> expected = {"stop:menumusic", "music:gamemusic"};
    EXPECT_EQ(game.PlayLog(), expected);
}

TEST(NewGame, ShowsTheLoadingPictureBeforeTheRacePicturesOnlyOnce)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    OpenMainMenu(game);
    game.Frame();
    const long long presented = game.Form().OmegaScreen1.FramesPresented;
    ClickStartGame(game);
    // One frame presented by the click itself: the loading picture.
    EXPECT_EQ(game.Form().OmegaScreen1.FramesPresented, presented + 1);
    EXPECT_GT(game.Form().GameImageList.Count(), 0);

    // A later game finds the pictures loaded and shows nothing in between.
    OpenMainMenu(game);
    game.Frame();
    const long long again = game.Form().OmegaScreen1.FramesPresented;
    ClickStartGame(game);
    EXPECT_EQ(game.Form().OmegaScreen1.FramesPresented, again);
    EXPECT_EQ(game.State(), gsRace);
}

TEST(NewGame, MissingRacePicturesAreReportedAndTheMenuStays)
{
    TGameDriver game({.Start = false});
    // The menu pictures alone.
    std::filesystem::remove(game.Dir() + "/Data");
    std::filesystem::create_directory(game.Dir() + "/Data");
    std::filesystem::create_symlink(std::string(KESTRUN_GAME_DIR) + "/Data/data1.oil",
                                    game.Dir() + "/Data/data1.oil");
    ASSERT_TRUE(game.Start());
    OpenMainMenu(game);
    game.Frame();
    ClickStartGame(game);

    EXPECT_EQ(game.State(), gsMainMenu);
    ASSERT_FALSE(game.Messages.empty());
    EXPECT_NE(game.Messages.back().find("race pictures"), std::string::npos) << game.Messages.back();
    EXPECT_TRUE(RaceImagesPending);
    EXPECT_EQ(game.Form().FPlayer, nullptr);
    game.Frames(3);
    EXPECT_EQ(game.State(), gsMainMenu);
}

TEST(RaceSetup, FirstRaceOfANewGame)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    StartNewGame(game);
    TForm1& f = game.Form();

    int pieces = 0;
    for (TSprite* s : f.OmegaSprite1.Sprites())
        if (dynamic_cast<TRoadPart*>(s)) ++pieces;
    EXPECT_EQ(pieces, 14 + 6);
    EXPECT_EQ(f.FPiecesCreated, 6);
    ASSERT_NE(f.FLastPiece, nullptr);
    EXPECT_EQ(f.FLastPiece->Y + 300, -2290);
    EXPECT_EQ(f.FEnemyCount, 0);
    EXPECT_EQ(game.CountSprites("enemy"), 0);
    double x = 400;
    for (int i = 0; i <= 4; ++i) x += Track.AxisShift(Track.Types[i]);
    EXPECT_EQ(f.FStartX, x);
    EXPECT_EQ(f.FStartY, -790 - 5 * 300);
    EXPECT_EQ(f.FWaypoints[1].Y, -940);

    // 1:20.00 on the clock, the bars whole.
    EXPECT_EQ(f.FTimeLeftMin, 1);
    EXPECT_EQ(f.FTimeLeftSec, 20);
    EXPECT_EQ(f.FTimeLeftHundredths, 0);
    EXPECT_EQ(f.FTimeLimitTotalMs, 80000);
    ASSERT_NE(f.FPlayer->HealthBar, nullptr);
    ASSERT_NE(f.FPlayer->FuelBar, nullptr);
    EXPECT_EQ(f.FPlayer->HealthBar->Image->TileWidth, f.FPlayer->HealthBar->FullWidth + 1);

    // The finish line stands on the bottom edge of piece Count - 7.
    ASSERT_EQ(Track.Count, 71);
    TFinishLine* line = FinishLine(game);
    ASSERT_NE(line, nullptr);
    double lx = f.FStartX;
    for (int i = 5; i <= Track.Count - 10; ++i) lx += Track.AxisShift(Track.Types[i]);
    EXPECT_NEAR(line->X + line->Width / 2, lx, 0.01);
    EXPECT_NEAR(line->Y + line->Height / 2, -790 - 300 * 64, 0.01);
    EXPECT_FALSE(line->Visible);
    ASSERT_NE(line->Picture, nullptr);
    EXPECT_EQ(line->Picture->Name, "inplace");

    // Nothing moved yet and the dashboard is there.
    for (const char* name : {"speeder", "speeder_under", "healthbar", "fuelbar", "speedarrow",
                             "backlight", "fuellamp", "panelweapones", "panelshield", "enemyline"})
        EXPECT_EQ(game.CountSprites(name), 1) << name;
}

TEST(RaceCountdown, CaptionWordsAndGo)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    StartNewGame(game);
    TForm1& f = game.Form();
    // Up held from the start: the bike must not move before the controls are on.
    game.KeyDown(vk::Up);

    struct TSeen { int Frame; int Kind; };
    std::vector<TSeen> captions;
    TWords* last = nullptr;
    for (int frame = 1; frame <= 340; ++frame) {
        const int ticksBefore = StateTicks;
        game.Frame();
        ASSERT_EQ(game.State(), gsRace) << "frame " << frame;
        // The level caption's frames: 1 .. 99 on the counter before this frame's step.
        EXPECT_EQ(ticksBefore, std::min(frame - 1, 331)) << "frame " << frame;

        const std::vector<TWords*> now = Captions(game);
        ASSERT_LE(now.size(), 1u) << "frame " << frame << ": the captions overlap";
        if (!now.empty() && now[0] != last) captions.push_back({frame, now[0]->Kind});
        last = now.empty() ? nullptr : now[0];

        if (frame <= 301) {
            EXPECT_EQ(f.FPlayer->Speed, 0) << "frame " << frame;
        }
        EXPECT_EQ(f.FPlayer->Racing, frame >= 301) << "frame " << frame;
        EXPECT_EQ(f.RaceTimer.Enabled(), frame >= 301) << "frame " << frame;
    }
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0].Frame, 101);
    EXPECT_EQ(captions[0].Kind, 0);
    EXPECT_EQ(captions[1].Frame, 201);
    EXPECT_EQ(captions[1].Kind, 1);
    EXPECT_EQ(captions[2].Frame, 301);
    EXPECT_EQ(captions[2].Kind, 2);
    EXPECT_GT(f.FPlayer->Speed, 0);
    EXPECT_EQ(StateTicks, 331);
    game.KeyUp(vk::Up);
}

TEST(RaceCountdown, HornAndExitMenuWorkDuringTheCountdown)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    StartNewGame(game);
    game.Frames(50);
    game.ClearPlayLog();
    game.KeyPress(vk::H);
    game.Frame();
    EXPECT_EQ(CountPlayed(game, "horn"), 1);
    game.KeyPress(vk::Numpad8);
    game.Frame();
    EXPECT_EQ(CountPlayed(game, "horn"), 2);

    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsExitRaceMenu);
    EXPECT_EQ(StateTicks, 53);
    // Resuming: the clock stays off (the bike does not race yet), the countdown goes on.
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_FALSE(game.Form().RaceTimer.Enabled());
    game.Frame();
    EXPECT_EQ(StateTicks, 54);
}

TEST_F(RacingTest, FinishWaitEndsInTheRaceOverOverlayOnThe150thFrame)
{
    MoveFinishLineOntoBike(game);
    game.Frame();   // the crossing
    ASSERT_TRUE(f().FRaceFinished);
    EXPECT_FALSE(Bike(game).Racing);
    EXPECT_FALSE(Bike(game).FinishArmed);
    EXPECT_FALSE(f().RaceTimer.Enabled());
    const int sec = f().FTimeLeftSec, hundredths = f().FTimeLeftHundredths;

    for (int frame = 1; frame < 150; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsRace) << "frame " << frame << " after the crossing";
        // The line counts once, however often the bike touches it.
        MoveFinishLineOntoBike(game);
    }
    game.Frame();
    EXPECT_EQ(game.State(), gsRaceOver);
    // The clock stood still from the crossing on.
    EXPECT_EQ(f().FTimeLeftSec, sec);
    EXPECT_EQ(f().FTimeLeftHundredths, hundredths);
}

TEST_F(RacingTest, CrashFallsRespawnsAndCostsALife)
{
    TPlayer& bike = Bike(game);
    game.ClearPlayLog();
    f().FPlayerWrecked = true;
    game.Frame();
    ASSERT_EQ(game.State(), gsCrash);
    EXPECT_EQ(StateTicks, 0);
    EXPECT_FALSE(bike.Racing);
    EXPECT_EQ(bike.Health, 1);
    EXPECT_FALSE(bike.Shadow->Visible);
    EXPECT_EQ(bike.Image, f().GameImageList.Find("biker_fall"));
    EXPECT_EQ(bike.PatternIndex, 3);
    EXPECT_EQ(CountPlayed(game, "death"), 1);

    // The fall: tile 4 at crash frame 1, then one more every 7 frames up to 9.
    std::vector<int> changes;
    int tile = bike.PatternIndex;
    for (int frame = 1; frame < 200; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsCrash) << "crash frame " << frame;
        if (bike.PatternIndex != tile) {
            changes.push_back(frame);
            tile = bike.PatternIndex;
        }
        // The clock runs on while the bike lies on the road.
        ASSERT_TRUE(f().RaceTimer.Enabled());
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 8, 15, 22, 29, 36}));
    EXPECT_EQ(bike.PatternIndex, 9);
    EXPECT_EQ(Lives, 3);

    game.Frame();   // crash frame 200: back on the road
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(StateTicks, 301);
    EXPECT_EQ(bike.Health, 100);
    EXPECT_TRUE(bike.Racing);
    EXPECT_TRUE(bike.Invulnerable);
    EXPECT_FALSE(f().FPlayerWrecked);
    EXPECT_EQ(bike.Heading, -90);
    EXPECT_EQ(bike.Speed, 0);
    EXPECT_EQ(bike.Image, f().GameImageList.Find("biker1"));
    EXPECT_EQ(bike.PatternIndex, 3);
    EXPECT_FALSE(bike.MirrorX);
    EXPECT_TRUE(bike.Shadow->Visible);
    // No countdown again.
    game.Frames(40);
    EXPECT_TRUE(Captions(game).empty());
    EXPECT_EQ(StateTicks, 331);
}

// Walls crash an invulnerable bike too. The crash stops the blink: the fallen
// bike stays in sight and its shadow hidden on every crash frame, whether the
// blink had the bike hidden or shown; the respawn starts the blink anew.
TEST_F(RacingTest, AnInvulnerableBikeFallsInSightAndStaysProtectedUntilItsTimeIsUp)
{
    TPlayer& bike = Bike(game);
    auto spikesUnderTheBike = [&] {
        return new TBonus(f().OmegaSprite1, static_cast<float>((bike.Corners[0].X + bike.Corners[3].X) / 2),
                          static_cast<float>((bike.Corners[0].Y + bike.Corners[3].Y) / 2), 2);
    };
    for (bool shownAtTheCrash : {false, true}) {
        SCOPED_TRACE(shownAtTheCrash ? "shown at the crash" : "hidden at the crash");
        // Halfway through the protection.
        ASSERT_NO_FATAL_FAILURE(CrashWhileProtected(100, shownAtTheCrash));
        EXPECT_TRUE(bike.Visible);
        EXPECT_FALSE(bike.Shadow->Visible);
        // Spikes under the fallen bike every frame: no puncture while the
        // protection lasts, and no blink; it runs out within the crash, and
        // then the spikes act as on any fallen bike.
        int protectedFrames = 0;
        bool puncturedOnceExposed = false;
        for (int frame = 1; frame < 200; ++frame) {
            const bool wasProtected = bike.Invulnerable;
            TBonus* spikes = spikesUnderTheBike();
            game.Frame();
            spikes->Dead();
            ASSERT_EQ(game.State(), gsCrash);
            ASSERT_TRUE(bike.Visible) << "crash frame " << frame;
            ASSERT_FALSE(bike.Shadow->Visible) << "crash frame " << frame;
            if (wasProtected && bike.Invulnerable) {
                ++protectedFrames;
                ASSERT_FALSE(bike.Punctured) << "crash frame " << frame;
            }
            puncturedOnceExposed = puncturedOnceExposed || (!wasProtected && bike.Punctured);
        }
        EXPECT_GT(protectedFrames, 60);
        EXPECT_FALSE(bike.Invulnerable);
        EXPECT_TRUE(puncturedOnceExposed) << "spikes act once the protection has run out";
        bike.Punctured = false;
        bike.PunctureTicks = 0;

        game.Frame();   // crash frame 200: back on the road
        ASSERT_EQ(game.State(), gsRace);
        EXPECT_TRUE(bike.Invulnerable);
        EXPECT_EQ(bike.InvulnTicks, 0);
        EXPECT_TRUE(bike.Visible);
        EXPECT_TRUE(bike.Shadow->Visible) << "the respawn shows the shadow";
        game.Frame();
        EXPECT_FALSE(bike.Visible);
        EXPECT_FALSE(bike.Shadow->Visible);
    }
}

// Time's up during a protected crash leaves the bike on the ground while the
// race moves on behind the overlay: the fallen bike neither blinks nor gets
// its shadow back, also once the protection runs out.
TEST_F(RacingTest, TimesUpDuringAProtectedCrashKeepsTheFallenBikeInSightWithoutItsShadow)
{
    TPlayer& bike = Bike(game);
    ASSERT_NO_FATAL_FAILURE(CrashWhileProtected(5, false));
    game.Frames(3);
    ASSERT_TRUE(bike.Invulnerable);
    SetTimeLeft(f(), 0, 0, 0);
    f().RaceTimerTimer();
    ASSERT_EQ(game.State(), gsTimesUp);
    TImageListItem* fall = f().GameImageList.Find("biker_fall");
    for (int frame = 1; frame < 300; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsTimesUp);
        ASSERT_EQ(bike.Image, fall) << "frame " << frame;
        ASSERT_TRUE(bike.Visible) << "frame " << frame;
        ASSERT_FALSE(bike.Shadow->Visible) << "frame " << frame;
    }
    EXPECT_FALSE(bike.Invulnerable) << "the protection ran out behind the overlay";
}

TEST_F(RacingTest, CrashOnTheLastLifeEndsInGameOver)
{
    Lives = 1;
    f().FPlayerWrecked = true;
    game.Frame();
    ASSERT_EQ(game.State(), gsCrash);
    game.Frames(199);
    EXPECT_EQ(game.State(), gsCrash);
    game.Frame();
    EXPECT_EQ(game.State(), gsGameOver);
    EXPECT_FALSE(f().RaceTimer.Enabled());
    EXPECT_EQ(Lives, 1);
}

TEST_F(RacingTest, CrashNearTheStartRespawnsAtTheFirstWaypoint)
{
    // At the start the nearest waypoint is 1 or 2: the respawn goes to waypoint 1.
    f().FPlayerWrecked = true;
    game.Frames(201);
    ASSERT_EQ(game.State(), gsRace);
    const TPlayer& bike = Bike(game);
    const TWaypoint& w = f().FWaypoints[1];
    bool onALane = false;
    for (int lane = 0; lane < 4; ++lane)
        onALane = onALane || (std::fabs(f().FLaneOffsets[lane][w.PieceType] + w.X - bike.X) < 0.01 &&
                              std::fabs(w.Y - bike.Y) < 0.01);
    EXPECT_TRUE(onALane) << "waypoint 1 at " << w.X << ", " << w.Y << "; bike at " << bike.X << ", " << bike.Y;
}

TEST_F(RacingTest, FellBehindRespawnGoesOneWaypointBackWithoutLosingALife)
{
    TPlayer& bike = Bike(game);
    bike.Waypoint = 6;
    bike.Health = 60;
    bike.Heading = 90;
    bike.Direction = 90;
    bike.BackDistance = -1001;
    // A crash in the same frame is cleared by the respawn.
    f().FPlayerWrecked = true;
    game.Frame();

    EXPECT_EQ(game.State(), gsRace);
    EXPECT_FALSE(f().FPlayerWrecked);
    EXPECT_EQ(bike.Waypoint, 5);
    EXPECT_EQ(bike.BackDistance, 0);
    EXPECT_EQ(bike.Heading, -90);
    EXPECT_EQ(bike.Direction, -90);
    EXPECT_EQ(bike.Speed, 0);
    EXPECT_EQ(bike.Health, 60);
    EXPECT_EQ(Lives, 3);
    EXPECT_TRUE(bike.Invulnerable);
    EXPECT_TRUE(bike.Racing);
    const TWaypoint& w = f().FWaypoints[5];
    bool onALane = false;
    for (int lane = 0; lane < 3; ++lane)
        onALane = onALane || (std::fabs(f().FLaneOffsets[lane][w.PieceType] + w.X - bike.X) < 0.01 &&
                              std::fabs(w.Y - bike.Y) < 0.01);
    EXPECT_TRUE(onALane);
    game.Frames(5);
    EXPECT_EQ(game.State(), gsRace);
}

TEST_F(RacingTest, FellBehindAtTheFirstWaypointStaysThere)
{
    Bike(game).Waypoint = 1;
    Bike(game).BackDistance = -1500;
    game.Frame();
    EXPECT_EQ(Bike(game).Waypoint, 1);
}

// ---- A frame that has entered another state does nothing more ----

TEST_F(RacingTest, EscapeInTheFrameOfAWallContactOpensTheMenuNotTheCrash)
{
    f().FPlayerWrecked = true;
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsExitRaceMenu);
    EXPECT_NE(f().FOverlayScreen, nullptr);
    // Resumed, the race frame finds the crash flag and the crash follows.
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsRace);
    game.Frame();
    EXPECT_EQ(game.State(), gsCrash);
}

TEST_F(RacingTest, PauseInTheFrameOfAWallContactOpensThePauseNotTheCrash)
{
    f().FPlayerWrecked = true;
    game.KeyPress(vk::P);
    game.Frame();
    EXPECT_EQ(game.State(), gsPause);
}

TEST_F(RacingTest, EndOfTheFinishWaitWinsOverACrashInTheSameFrame)
{
    MoveFinishLineOntoBike(game);
    game.Frames(150);   // the crossing and 149 more
    ASSERT_EQ(game.State(), gsRace);
    f().FPlayerWrecked = true;
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsRaceOver);
    EXPECT_EQ(game.Form().FButtons[0]->Visible, false);
}

TEST_F(RacingTest, EscapeOnTheLastCrashFrameOpensTheMenuNotTheGameOver)
{
    Lives = 1;
    f().FPlayerWrecked = true;
    game.Frames(200);
    ASSERT_EQ(game.State(), gsCrash);
    ASSERT_EQ(StateTicks, 199);
    game.KeyPress(vk::Escape);
    game.Frame();
    EXPECT_EQ(game.State(), gsExitRaceMenu);
    EXPECT_EQ(game.CountSprites("yourscoreis"), 0);
}

TEST_F(RacingTest, CrashAfterTheFinishStillEndsInTheRaceOver)
{
    MoveFinishLineOntoBike(game);
    game.Frames(10);
    f().FPlayerWrecked = true;
    game.Frame();
    ASSERT_EQ(game.State(), gsCrash);
    game.Frames(139);
    EXPECT_EQ(game.State(), gsCrash);
    game.Frame();   // the 150th frame after the crossing
    EXPECT_EQ(game.State(), gsRaceOver);
    EXPECT_EQ(Lives, 3);
}

// ---- Leaving the race ----

TEST_F(RacingTest, LeavingTheRaceFreesEverySpriteButThePointer)
{
    f().LeaveState(gsRace);
    EXPECT_EQ(game.SpriteCount(), 1);
    EXPECT_NE(game.FindSprite("cursor"), nullptr);
    EXPECT_EQ(f().FPlayer, nullptr);
    EXPECT_EQ(f().FLastPiece, nullptr);
    EXPECT_EQ(f().FEnemyLines, nullptr);
}

TEST_F(RacingTest, TwoRacesInARowHaveBarsOfTheSameWidth)
{
    TImageListItem* health = f().GameImageList.Find("healthbar");
    TImageListItem* fuel = f().GameImageList.Find("fuelbar");
    ASSERT_NE(health, nullptr);
    ASSERT_NE(fuel, nullptr);
    const int healthWidth = health->TileWidth, fuelWidth = fuel->TileWidth;
    // Half the health and some time gone narrow both.
    Bike(game).Health = 50;
    game.AdvanceTime(20);
    game.Frame();
    ASSERT_LT(health->TileWidth, healthWidth);
    ASSERT_LT(fuel->TileWidth, fuelWidth);

    f().LeaveState(gsRace);
    f().EnterState(gsRace);
    game.Frame();
    EXPECT_EQ(health->TileWidth, healthWidth);
    EXPECT_EQ(fuel->TileWidth, fuelWidth);
}

TEST_F(RacingTest, FinishLineAndItsStationStayWithTheRoadThroughARespawn)
{
    TFinishLine* line = FinishLine(game);
    ASSERT_NE(line, nullptr);
    game.Frame();
    const int k = f().FWaypointCount - 10;
    const double dx = line->X - f().FWaypoints[k].X, dy = line->Y - f().FWaypoints[k].Y;
    Bike(game).Waypoint = 4;
    Bike(game).BackDistance = -1200;
    game.Frame();   // the respawn shifts the world
    game.Frame();
    EXPECT_NEAR(line->X - f().FWaypoints[k].X, dx, 0.05);
    EXPECT_NEAR(line->Y - f().FWaypoints[k].Y, dy, 0.05);
    // The filling station stands 105 px left of and 130 px above the line's centre.
    const TFLineImage* station = line->Picture;
    EXPECT_NEAR(station->X + station->Width / 2, line->X + line->Width / 2 - 105, 0.01);
    EXPECT_NEAR(station->Y + station->Height / 2, line->Y + line->Height / 2 - 130, 0.01);
}
