#pragma once
// Helpers for tests that drive a race: a started game taken straight to the
// main menu, the start of a new game, the race's own objects, and fixtures
// holding a new race before or after its countdown.
#include <gtest/gtest.h>

#include <string>

#include "race/FinishLine.h"
#include "race/TPlayer.h"
#include "GameDriver.h"

namespace race_session {

// Leaves whatever screen the game shows and opens the main menu.
inline void OpenMainMenu(TGameDriver& game)
{
    TForm1& f = game.Form();
    f.LeaveState(GameState);
    f.EnterState(gsMainMenu);
}

// The main menu's start button, clicked (its top-left corner is at (163, 152)).
inline void ClickStartGame(TGameDriver& game)
{
    game.Click(163 + 20, 152 + 10);
}

// A new game from the main menu; the race's first frame has not run yet.
inline void StartNewGame(TGameDriver& game)
{
    OpenMainMenu(game);
    game.Frame();
    ClickStartGame(game);
}

// The frames of a race up to and including its go (the 301st).
constexpr int FramesToGo = 301;

inline TPlayer& Bike(TGameDriver& game) { return *game.Form().FPlayer; }

inline TFinishLine* FinishLine(TGameDriver& game)
{
    return dynamic_cast<TFinishLine*>(game.FindSprite("fline"));
}

// Puts the finish line's centre on the bike, so the next move pass crosses it.
inline void MoveFinishLineOntoBike(TGameDriver& game)
{
    TFinishLine* line = FinishLine(game);
    TPlayer& bike = Bike(game);
    line->X = bike.X + bike.Width / 2 - line->Width / 2;
    line->Y = bike.Y + bike.Height / 2 - line->Height / 2;
}

// How often the named sound has been played since the log was last cleared.
inline int CountPlayed(const TGameDriver& game, const std::string& name)
{
    int n = 0;
    for (const std::string& s : game.PlayLog())
        if (s == name) ++n;
    return n;
}

inline void SetTimeLeft(TForm1& f, int min, int sec, int hundredths)
{
    f.FTimeLeftMin = min;
    f.FTimeLeftSec = sec;
    f.FTimeLeftHundredths = hundredths;
}

// A new game's first race, its first frame not yet run.
class NewRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Started());
        StartNewGame(game);
        ASSERT_EQ(game.State(), gsRace);
    }
    TForm1& f() { return game.Form(); }
    TGameDriver game;
};

// A race whose countdown is over: the bike is racing and the clock runs.
class RacingRaceTest : public NewRaceTest {
protected:
    void SetUp() override
    {
        NewRaceTest::SetUp();
        if (HasFatalFailure()) return;
        game.Frames(FramesToGo);
        ASSERT_TRUE(Bike(game).Racing);
    }
};

} // namespace race_session
