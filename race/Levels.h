#pragma once
// The levels: a game starts with the first level's parameters (TForm1::SetNewGameValues)
// and every finished race raises them (TForm1::AdvanceDifficulty). The values are
// the form's fields; the opponent variety is set from the table below.
#include <array>

// What the opponent constructor may draw from at a level.
struct TOpponentRanges {
    int CarSubtypeRange;
    int ArmedSubtypeRange;
    int PoliceVariantRange;   // 0: no police
    int CarVariantRange;
    int TruckVariantRange;
};

// Levels 1 to 7; every later level keeps the last row.
inline constexpr std::array<TOpponentRanges, 7> OpponentRangesByLevel{{
    {2, 1, 0, 3, 2},   // level 1
    {3, 2, 0, 3, 3},   // level 2
    {3, 2, 1, 3, 3},   // level 3
    {4, 3, 1, 4, 3},   // level 4
    {5, 4, 1, 4, 3},   // level 5
    {5, 5, 1, 4, 4},   // level 6
    {5, 5, 2, 4, 4},   // level 7 and later
}};

const TOpponentRanges& OpponentRangesForLevel(int level);
