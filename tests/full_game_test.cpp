// A whole game as a player plays it, by scripted keys and clicks only: the
// first-run name, the main menu's start, a race ridden to its finish, the
// next level, quitting it from the in-race menu, the score screens and the
// high-score table.
#include <gtest/gtest.h>

#include <string>

#include "menus/HighScores.h"
#include "support/RaceSession.h"

using namespace race_session;

namespace {

// Runs frames until the game shows `state`; false after `limit` frames.
bool FramesUntil(TGameDriver& game, int state, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (game.State() == state) return true;
        game.Frame();
    }
    return game.State() == state;
}

} // namespace

TEST(FullGame, FromTheMainMenuToTheHighScoreTable)
{
    // Every screen of the game is drawn now and then, so their drawing runs
    // under the sanitizers too.
    TGameDriver game({.Draw = true, .DrawEvery = 8});
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();

    // No profile yet: the logo leads to the first-run name entry.
    ASSERT_TRUE(FramesUntil(game, gsFirstProfile, 500));
    game.Frame();
    game.TypeText("Гонщик");
    game.KeyPress(vk::Return);
    ASSERT_TRUE(FramesUntil(game, gsMainMenu, 5));
    game.Frames(5);

    // The start button.
    ClickStartGame(game);
    ASSERT_EQ(game.State(), gsRace);
    EXPECT_EQ(Level, 1);
    // A clear road: a ride straight up the middle would meet the traffic and the obstacles.
    f.FMaxEnemies = 0;
    f.FPieceBonusChance = 0;   // and no obstacles on the pieces laid from here on

    // Level 1, ridden up the road with Up held until the finish.
    game.Frames(FramesToGo);
    game.KeyDown(vk::Up);
    ASSERT_TRUE(FramesUntil(game, gsRaceOver, 4000)) << "state " << game.State();
    game.KeyUp(vk::Up);
    EXPECT_EQ(Lives, 3);
    EXPECT_GT(f.FTimeLeftMin * 60 + f.FTimeLeftSec, 0);

    // The next button shows at the overlay's frame 352.
    game.Frames(352);
    game.Click(349 + 10, 356 + 10);
    ASSERT_EQ(game.State(), gsRace);
    EXPECT_EQ(Level, 2);
    EXPECT_EQ(f.FTrackLength, 70);
    f.FMaxEnemies = 0;
    f.FPieceBonusChance = 0;   // and no obstacles on the pieces laid from here on

    // Level 2: a little riding, then the in-race menu's "yes".
    game.Frames(FramesToGo);
    game.KeyDown(vk::Up);
    game.Frames(200);
    game.KeyUp(vk::Up);
    Score = 4321;   // what the opponents would have paid; they come in a later race
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsExitRaceMenu);
    game.Frame();
    game.Click(252 + 10, 339 + 10);
    ASSERT_EQ(game.State(), gsYourScore);

    game.Frames(202);
    game.Click(343 + 10, 349 + 10);
    ASSERT_EQ(game.State(), gsSendScore);
    game.Frame();
    game.Click(404 + 10, 339 + 10);   // "no": not sent

    EXPECT_EQ(game.State(), gsHighScores);
    EXPECT_EQ(HighScores[0].Name, "Гонщик");
    EXPECT_EQ(HighScores[0].Score, "4321");
    EXPECT_EQ(f.FPlayer, nullptr);
    game.Frames(10);
    EXPECT_EQ(game.State(), gsHighScores);

    // And back to the menu for another game, which starts at level 1 again.
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsMainMenu);
    game.Frame();
    ClickStartGame(game);
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Lives, 3);
}
