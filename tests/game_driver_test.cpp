// The headless driver itself: the real form starts in a fresh directory on the
// manual clock, frames and input go through the application's loop, and many
// games can run one after another in one process.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameDriver.h"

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

TEST(GameDriver, FixedSeedGivesTheSameRun)
{
    uint32_t seeds[2];
    for (uint32_t& seed : seeds) {
        TGameDriver game({.Seed = 1234u});
        ASSERT_TRUE(game.Started());
        game.Frames(10);
        seed = rtl::RandSeed;
    }
    EXPECT_EQ(seeds[0], seeds[1]);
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
