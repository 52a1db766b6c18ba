// The level table: a new game's parameters and what each finished race
// raises, checked against the table of levels 1 to 11 and the rule beyond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/Levels.h"
#include "support/GameDriver.h"

namespace {

// Plays through the level progression without racing: start from new-game values, call FinishRace
// once per level and compare a snapshot of the form's parameters with an expected row. Read takes
// the snapshot and ExpectRow compares it. Parameters build up from race to race, so a level is
// reached only by stepping through those before it. Level, Lives and Score are globals that
// outlast a game, so the tests call SetNewGameValues first.
struct TLevelRow {
    int Level;
    int Track, MinSegment, MaxSegment;
    int Min, Sec;
    int MaxEnemies;
    int Kind1, Kind2, Kind3;
    int Zone, Tier, Common, Piece, Patterns;
    int CarSubtypes, ArmedSubtypes, PoliceVariants, CarVariants, TruckVariants;
};

// The resulting values race by race.
const std::vector<TLevelRow> Table = {
    {1, 50, 5, 10, 1, 20, 3, 440, 750, 900, 0, 0, 500, 100, 3, 2, 1, 0, 3, 2},
    {2, 70, 4, 10, 1, 36, 5, 440, 710, 900, 0, 1, 450, 130, 4, 3, 2, 0, 3, 3},
    {3, 90, 3, 10, 1, 46, 7, 440, 670, 900, 0, 2, 400, 160, 5, 3, 2, 1, 3, 3},
    {4, 110, 2, 9, 1, 56, 9, 420, 630, 900, 1, 3, 350, 190, 6, 4, 3, 1, 4, 3},
    {5, 130, 1, 8, 2, 6, 11, 400, 590, 900, 1, 3, 300, 220, 7, 5, 4, 1, 4, 3},
    {6, 150, 1, 7, 2, 16, 13, 380, 550, 900, 1, 3, 300, 250, 8, 5, 5, 1, 4, 4},
    {7, 170, 1, 6, 2, 26, 13, 360, 510, 870, 2, 3, 300, 280, 8, 5, 5, 2, 4, 4},
    {8, 190, 1, 5, 2, 36, 13, 340, 470, 840, 2, 3, 300, 310, 8, 5, 5, 2, 4, 4},
    {9, 210, 1, 4, 2, 46, 13, 340, 430, 810, 2, 3, 300, 340, 8, 5, 5, 2, 4, 4},
    {10, 230, 1, 3, 2, 56, 13, 340, 390, 780, 0, 3, 300, 370, 8, 5, 5, 2, 4, 4},
    {11, 250, 1, 3, 3, 6, 13, 340, 390, 750, 0, 3, 300, 400, 8, 5, 5, 2, 4, 4},
};

TLevelRow Read(const TForm1& f)
{
    // Filled by position, so this order must match the members of TLevelRow. Nearly all are int,
    // and a swapped pair would compile unnoticed.
    return {Level, f.FTrackLength, f.FMinSegment, f.FMaxSegment, f.FTimeLimitMin, f.FTimeLimitSec,
            f.FMaxEnemies, f.FKindThreshold1, f.FKindThreshold2, f.FKindThreshold3, f.FSceneryZone,
            f.FBonusTier, f.FCommonBonusChance, f.FPieceBonusChance, f.FBonusPatternCount,
            f.FCarSubtypeRange, f.FArmedSubtypeRange, f.FPoliceVariantRange, f.FCarVariantRange,
            f.FTruckVariantRange};
}

void ExpectRow(const TLevelRow& want, const TLevelRow& got)
{
    // Fields are compared one by one with the level attached, so a failure names the parameter and
    // the level where it went wrong.
    const std::string at = "level " + std::to_string(want.Level);
    EXPECT_EQ(got.Level, want.Level) << at;
    EXPECT_EQ(got.Track, want.Track) << at;
    EXPECT_EQ(got.MinSegment, want.MinSegment) << at;
    EXPECT_EQ(got.MaxSegment, want.MaxSegment) << at;
    EXPECT_EQ(got.Min, want.Min) << at;
    EXPECT_EQ(got.Sec, want.Sec) << at;
    EXPECT_EQ(got.MaxEnemies, want.MaxEnemies) << at;
    EXPECT_EQ(got.Kind1, want.Kind1) << at;
    EXPECT_EQ(got.Kind2, want.Kind2) << at;
    EXPECT_EQ(got.Kind3, want.Kind3) << at;
    EXPECT_EQ(got.Zone, want.Zone) << at;
    EXPECT_EQ(got.Tier, want.Tier) << at;
    EXPECT_EQ(got.Common, want.Common) << at;
    EXPECT_EQ(got.Piece, want.Piece) << at;
    EXPECT_EQ(got.Patterns, want.Patterns) << at;
    EXPECT_EQ(got.CarSubtypes, want.CarSubtypes) << at;
    EXPECT_EQ(got.ArmedSubtypes, want.ArmedSubtypes) << at;
    EXPECT_EQ(got.PoliceVariants, want.PoliceVariants) << at;
    EXPECT_EQ(got.CarVariants, want.CarVariants) << at;
    EXPECT_EQ(got.TruckVariants, want.TruckVariants) << at;
}

// What the race-over's next button does between two races.
void FinishRace(TForm1& f)
{
    // Raised before the call, so Level already holds the number of the coming race while the
    // parameters advance.
    Level += 1;
    f.AdvanceDifficulty();
}

} // namespace

TEST(Levels, NewGameAndTheFirstElevenLevels)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    // What a long previous game leaves behind is all reset.
    f.SetNewGameValues();
    // Leaves the game at level 31, far from the starting values, so anything the next reset misses
    // shows up in the first row.
    for (int i = 0; i < 30; ++i) FinishRace(f);
    Lives = 0;
    Score = 12345;

    f.SetNewGameValues();
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(f.FTimeLimitHundredths, 0);
    for (const TLevelRow& row : Table) {
        // The first row is the new game itself; each later row needs exactly one more finished
        // race.
        if (row.Level > 1) FinishRace(f);
        ExpectRow(row, Read(f));
    }
}

TEST(Levels, BeyondElevenOnlyTimeObstaclesAndSceneryChange)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.SetNewGameValues();
    for (int i = 0; i < 10; ++i) FinishRace(f);
    // The snapshot at level 11 becomes the model: the loop changes only the level, time, piece
    // chance and zone in it, so a change in any other field fails the comparison.
    TLevelRow expected = Read(f);
    ASSERT_EQ(expected.Level, 11);
    for (int level = 12; level <= 40; ++level) {
        FinishRace(f);
        expected.Level = level;
        expected.Sec += 10;
        // Carries into minutes: level 11 has 3:06, level 16 has 3:56, and level 17 reaches 66
        // seconds, which becomes 4:06.
        if (expected.Sec >= 60) {
            expected.Sec -= 60;
            expected.Min += 1;
        }
        expected.Piece = std::min(expected.Piece + 30, 700);
        // The zone moves on every third level and wraps after 2. At level 13, 12 is divisible by
        // 3, so zone 0 becomes 1.
        if ((level - 1) % 3 == 0) expected.Zone = (expected.Zone + 1) % 3;
        ExpectRow(expected, Read(f));
    }
    // 700 is reached at level 21; the zone is 1 at 13, 2 at 16, 0 at 19.
}

TEST(Levels, BoundsHoldAtEveryLevel)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.SetNewGameValues();
    for (int level = 1; level <= 60; ++level) {
        if (level > 1) FinishRace(f);
        // The tightest allowed gap is reached at level 10, where the segment limits are 1 and 3.
        EXPECT_GE(f.FMaxSegment - f.FMinSegment, 2) << "level " << level;
        EXPECT_GE(f.FMinSegment, 1) << "level " << level;
        EXPECT_GE(f.FTimeLimitSec, 0) << "level " << level;
        EXPECT_LE(f.FTimeLimitSec, 59) << "level " << level;
        EXPECT_LE(f.FTrackLength, 250) << "level " << level;
        EXPECT_LE(f.FMaxEnemies, 13) << "level " << level;
        // Checks both directions: the range must be 0 at levels 1 and 2 and must not be 0 from
        // level 3 on.
        EXPECT_EQ(f.FPoliceVariantRange == 0, level < 3) << "level " << level;
    }
}

TEST(Levels, TheFirstRaceOfANewGameUsesTheNewGameValues)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.SetNewGameValues();
    // Moves on to level 6, so the start click has to bring the values back to level 1 by itself.
    for (int i = 0; i < 5; ++i) FinishRace(f);
    f.MainStartGameClick();
    ASSERT_EQ(game.State(), gsRace);
    ExpectRow(Table[0], Read(f));
    // The countdown must start at the full limit of the first row, 1:20 or 80 seconds. The test
    // runs no frames between the click and this check.
    EXPECT_EQ(f.FTimeLeftMin * 60 + f.FTimeLeftSec, 80);
}
