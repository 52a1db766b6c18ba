// The screen state machine on the real form: numbers without a screen, the
// key arrays each state's entry clears, and the close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/GameDriver.h"
#include "support/SettingsFiles.h"

namespace {

void FillKeys()
{
    KeysDown.fill(true);
    KeysReleased.fill(true);
}

bool AllSet(const std::array<bool, 256>& keys)
{
    return std::all_of(keys.begin(), keys.end(), [](bool k) { return k; });
}

bool NoneSet(const std::array<bool, 256>& keys)
{
    return std::none_of(keys.begin(), keys.end(), [](bool k) { return k; });
}

// A game past the logo in the main menu (one profile).
void StartInMainMenu(TGameDriver& game)
{
    WriteOneProfileSettings(game, "Ива");
    ASSERT_TRUE(game.Start());
    game.Frames(385);
    ASSERT_EQ(game.State(), gsMainMenu);
}

} // namespace

TEST(StateMachineTest, NumbersWithoutAScreenDoNothing)
{
    TGameDriver game;
    game.Frames(5);
    TForm1& f = game.Form();
    const int sprites = game.SpriteCount();
    const long long presented = f.OmegaScreen1.FramesPresented;
    auto unchanged = [&](const std::string& what) {
        EXPECT_EQ(GameState, gsLogo) << what;
        EXPECT_EQ(StateTicks, 5) << what;
        EXPECT_EQ(game.SpriteCount(), sprites) << what;
        EXPECT_EQ(f.OmegaScreen1.FramesPresented, presented) << what;
        EXPECT_EQ(f.FGUIList->Count(), 0) << what;
        EXPECT_FALSE(f.Closed()) << what;
    };
    for (int n : {-1, 2, 5, 11, 14, 15, 17, 18, 19, 30, 31, 99, 255, 256, 1000}) {
        f.EnterState(n);
        f.StateFrame(n);
        f.LeaveState(n);
        unchanged("state " + std::to_string(n));
    }
    f.EnterState(gsAdZone);   // entered only by the zone routine
    unchanged("EnterState(29)");
    f.LeaveState(gsExitScreen);   // never left
    unchanged("LeaveState(28)");
}

TEST(StateMachineTest, KeysAreFlaggedUntilAScreenTakesThem)
{
    TGameDriver game;
    game.KeyDown(vk::Left);
    EXPECT_TRUE(KeysDown[vk::Left]);
    EXPECT_FALSE(KeysReleased[vk::Left]);
    game.KeyDown(vk::Left);   // a held key repeats its key-down
    game.KeyUp(vk::Left);
    EXPECT_FALSE(KeysDown[vk::Left]);
    EXPECT_TRUE(KeysReleased[vk::Left]);
    // The logo takes no key: it stays flagged until the name entry clears it.
    game.Frames(384);
    EXPECT_TRUE(KeysReleased[vk::Left]);
    game.Frame();
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_FALSE(KeysReleased[vk::Left]);

    // Codes outside the arrays are ignored.
    for (int code : {-1, 256, 1000}) {
        game.Form().FormKeyDown(code);
        game.Form().FormKeyUp(code);
    }
    // Held keys are let go when the window loses the keyboard.
    game.KeyDown(vk::Up);
    game.KeyPress(vk::Down);
    Application.InjectFocusLost();
    Application.ProcessEvents();
    EXPECT_FALSE(KeysDown[vk::Up]);
    EXPECT_TRUE(KeysReleased[vk::Down]);
}

// Entering a menu screen, the race or a race overlay other than the crash
// clears KeysReleased; race over, your score and send score clear KeysDown
// too; the logo, the crash and the exit screen clear nothing.
TEST(StateMachineTest, EnteringAStateClearsItsKeyArrays)
{
    struct Case {
        int State;
        bool ClearsReleased, ClearsDown;
    };
    TGameDriver game({.Start = false, .LinkWdata = true});
    StartInMainMenu(game);
    TForm1& f = game.Form();
    // The state entered, with its key arrays cleared or kept.
    auto ExpectEntered = [](const Case& c) {
        SCOPED_TRACE("state " + std::to_string(c.State));
        EXPECT_EQ(GameState, c.State);
        EXPECT_TRUE(c.ClearsReleased ? NoneSet(KeysReleased) : AllSet(KeysReleased));
        EXPECT_TRUE(c.ClearsDown ? NoneSet(KeysDown) : AllSet(KeysDown));
    };

    const Case menus[] = {
        {gsFirstProfile, true, false}, {gsMainMenu, true, false}, {gsHelp, true, false},
        {gsOptions, true, false}, {gsHighScores, true, false}, {gsClearHighScores, true, false},
        {gsExitGame, true, false}, {gsProfileList, true, false}, {gsAddProfile, true, false},
        {gsDeleteProfile, true, false},
    };
    for (const Case& c : menus) {
        f.LeaveState(GameState);
        FillKeys();
        f.EnterState(c.State);
        ExpectEntered(c);
        game.Frame();
    }
    {
        // The logo clears nothing.
        FillKeys();
        f.LeaveState(GameState);
        f.EnterState(gsLogo);
        EXPECT_TRUE(AllSet(KeysReleased));
        EXPECT_TRUE(AllSet(KeysDown));
        f.LeaveState(gsLogo);
        f.EnterState(gsMainMenu);
    }

    // The race and its overlays, each entered on top of the race and left again.
    FillKeys();
    f.MainStartGameClick();
    ASSERT_EQ(GameState, gsRace);
    EXPECT_TRUE(NoneSet(KeysReleased));
    EXPECT_TRUE(AllSet(KeysDown));
    game.Frames(3);
    const Case overlays[] = {
        {gsExitRaceMenu, true, false}, {gsPause, true, false}, {gsTimesUp, true, false},
        {gsGameOver, true, false}, {gsRaceOver, true, true}, {gsYourScore, true, true},
        {gsSendScore, true, true}, {gsCrash, false, false},
    };
    for (const Case& c : overlays) {
        FillKeys();
        f.EnterState(c.State);
        ExpectEntered(c);
        KeysDown.fill(false);
        KeysReleased.fill(false);
        game.Frame();
        f.LeaveState(c.State);
        GameState = gsRace;
        game.Frame();
    }

    // The exit screen clears nothing either.
    FillKeys();
    f.LeaveState(gsRace);
    f.EnterState(gsExitScreen);
    EXPECT_EQ(GameState, gsExitScreen);
    EXPECT_TRUE(AllSet(KeysReleased));
    EXPECT_TRUE(AllSet(KeysDown));
}

TEST(StateMachineTest, TheWindowClosesOnlyFromTheExitScreen)
{
    TGameDriver game({.Start = false});
    StartInMainMenu(game);
    EXPECT_FALSE(game.RequestClose());
    game.Form().Close();
    EXPECT_FALSE(game.Form().Closed());
    game.Form().MainStartGameClick();
    ASSERT_EQ(game.State(), gsRace);
    game.Frames(2);
    EXPECT_FALSE(game.RequestClose());
    game.Frames(2);
    EXPECT_EQ(game.State(), gsRace);
}

TEST(StateMachineTest, TheLogoCannotBeClosed)
{
    TGameDriver game;
    game.Frames(10);
    EXPECT_FALSE(game.RequestClose());
    game.Frames(375);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_FALSE(game.RequestClose());
}
