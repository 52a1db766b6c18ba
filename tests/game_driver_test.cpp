// The headless driver itself: the real form starts in a fresh directory on the
// manual clock, frames and input go through the application's loop, and many
// games can run one after another in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDriver.h"
#include "support/RaceSession.h"

TEST(GameDriver, StartsTheRealGameOnTheLogo)
{
    TGameDriver game({.Draw = true});
    ASSERT_TRUE(game.Started()) << (game.Messages.empty() ? "" : game.Messages[0]);
    EXPECT_EQ(Form1, &game.Form());
    EXPECT_EQ(std::filesystem::current_path().string(), game.Dir());
    game.Frame();
    EXPECT_EQ(game.State(), gsLogo);
    EXPECT_EQ(game.FrameCount(), 1);
    const double start = game.Clock.Now;
    game.Frames(90);
    EXPECT_NEAR(game.Clock.Now - start, 1.0, 1e-9) << "90 frames are one second";
    EXPECT_EQ(game.Form().OmegaScreen1.FramesPresented, 91);
    EXPECT_GE(game.CountSprites("cursor"), 1);

    const std::string png = game.Dir() + "/logo.png";
    ASSERT_TRUE(game.SaveFrame(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST(GameDriver, KeysReachTheKeyArraysThroughTheWindow)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    game.KeyDown(vk::Up);
    EXPECT_TRUE(KeysDown[vk::Up]);
    game.KeyUp(vk::Up);
    EXPECT_FALSE(KeysDown[vk::Up]);
    EXPECT_TRUE(KeysReleased[vk::Up]);
    game.KeyDown(vk::Control);
    game.Form().FormFocusLost();
    EXPECT_FALSE(KeysDown[vk::Control]);
}

TEST(GameDriver, CloseRequestOutsideTheExitScreenIsRefused)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    game.Frame();
    EXPECT_FALSE(game.RequestClose());
    game.Frame();
    EXPECT_EQ(game.FrameCount(), 2);
}

TEST(GameDriver, WithoutTheMenuPicturesStartUpFailsWithAMessage)
{
    TGameDriver game({.Start = false, .LinkData = false});
    EXPECT_FALSE(game.Start());
    ASSERT_EQ(game.Messages.size(), 1u);
    EXPECT_NE(game.Messages[0].find("data1.oil"), std::string::npos) << game.Messages[0];
}

namespace {

// What a race looks like every 50 frames: the bike, the score and lives, and
// every sprite by kind and place.
std::vector<std::string> RaceFingerprints(TDriverOptions options)
{
    using namespace race_session;
    std::vector<std::string> prints;
    TGameDriver game(options);
    EXPECT_TRUE(game.Started());
    if (!game.Started()) return prints;
    StartNewGame(game);
    Lives = 20;   // crashes come and go; the race goes on
    game.Frames(FramesToGo);
    game.KeyDown(vk::Up);
    int raceFrames = 0, enemiesSeen = 0;
    for (int frame = 0; raceFrames < 1500 && frame < 4000 && (game.State() == gsRace || game.State() == gsCrash);
         ++frame) {
        // The same keys at the same frames: fire in bursts, ease off now and then.
        if (frame % 200 == 0) game.KeyDown(vk::Control);
        if (frame % 200 == 60) game.KeyUp(vk::Control);
        if (frame % 300 == 100) game.KeyUp(vk::Up);
        if (frame % 300 == 160) game.KeyDown(vk::Up);
        game.Frame();
        if (game.State() == gsRace) ++raceFrames;
        enemiesSeen = std::max(enemiesSeen, game.CountSprites("enemycar"));
        if (frame % 50 != 49) continue;
        std::ostringstream print;
        print.precision(17);
        print << "frame " << frame << " state " << game.State() << " score " << Score << " lives " << Lives;
        if (const TPlayer* bike = game.Form().FPlayer)
            print << " bike " << bike->X << "," << bike->Y << " speed " << bike->Speed << " angle " << bike->Angle;
        std::vector<std::string> sprites;
        for (const TSprite* sprite : game.Form().OmegaSprite1.Sprites()) {
            std::ostringstream one;
            one << sprite->Name << "@" << sprite->X << "," << sprite->Y;
            sprites.push_back(one.str());
        }
        std::sort(sprites.begin(), sprites.end());
        print << " sprites " << sprites.size();
        for (const std::string& one : sprites) print << " " << one;
        prints.push_back(print.str());
    }
    EXPECT_GE(raceFrames, 1500) << "ended in state " << game.State();
    EXPECT_GE(enemiesSeen, 1) << "a race with traffic";
    return prints;
}

} // namespace

// A seed makes a race replayable: the same seed, keys and clock give the
// same race, drawn or not; another seed gives another race.
TEST(GameDriver, TheSeedDecidesTheRace)
{
    const std::vector<std::string> first = RaceFingerprints({.Seed = 1234u});
    const std::vector<std::string> again = RaceFingerprints({.Seed = 1234u, .Draw = true, .DrawEvery = 20});
    const std::vector<std::string> other = RaceFingerprints({.Seed = 4321u});
    ASSERT_GE(first.size(), 30u);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(again[i], first[i]) << "fingerprint " << i;
    EXPECT_NE(other, first);
}

TEST(GameDriver, ManyGamesOneAfterAnother)
{
    for (int i = 0; i < 4; ++i) {
        TGameDriver game({.Start = false});
        game.WriteFile("note.txt", "x");
        ASSERT_TRUE(game.Start()) << i;
        game.Frames(3);
        game.Click(400, 300);
        game.TypeText("абв");
        EXPECT_EQ(game.FrameCount(), 3);
        EXPECT_TRUE(game.FileExists("note.txt"));
    }
}
