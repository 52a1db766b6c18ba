/*
 * Difficulty lives in the form's fields: one method sets them to the first level's values and the
 * other moves them one step per level. Both take the opponent ranges from the table through the
 * same clamped lookup, while the remaining values are stepped from what they were, so
 * AdvanceDifficulty must run exactly once for each raise of Level.
 */
#include "race/Levels.h"

#include "shell/Unit_pr.h"

// Levels outside the table use its nearest row: 0 reads as level 1 and 12 as level 7.
const TOpponentRanges& OpponentRangesForLevel(int level)
{
    if (level < 1) level = 1;
    if (level > static_cast<int>(OpponentRangesByLevel.size()))
        level = static_cast<int>(OpponentRangesByLevel.size());
    return OpponentRangesByLevel[level - 1];
}

void TForm1::SetNewGameValues()
{
    Level = 1;
    Lives = 3;
    Score = 0;
    FTrackLength = 50;
    FMinSegment = 5;
    FMaxSegment = 10;
    FTimeLimitMin = 1;
    FTimeLimitSec = 20;
    FTimeLimitHundredths = 0;
    FMaxEnemies = 3;
    const TOpponentRanges& r = OpponentRangesForLevel(1);
    FCarSubtypeRange = r.CarSubtypeRange;
    FArmedSubtypeRange = r.ArmedSubtypeRange;
    FPoliceVariantRange = r.PoliceVariantRange;
    FCarVariantRange = r.CarVariantRange;
    FTruckVariantRange = r.TruckVariantRange;
    FKindThreshold1 = 440;
    FKindThreshold2 = 750;
    FKindThreshold3 = 900;
    FSceneryZone = 0;
    FBonusTier = 0;
    FCommonBonusChance = 500;
    FPieceBonusChance = 100;
    FBonusPatternCount = 3;
}

// Level has already been raised. The rules run in the order of the level table's rows;
// each bound stops its change.
void TForm1::AdvanceDifficulty()
{
    if (FTrackLength < 250) FTrackLength += 20;

    // The shortest segment goes 5, 4, 3 up to level 3, then 2 and 1, where it stays.
    if (Level <= 3) {
        FMinSegment -= 1;
    } else if (FMinSegment > 1) {
        FMinSegment -= 1;
    }
    if (Level >= 4 && FMaxSegment > 3) FMaxSegment -= 1;

    // Level 2 adds 16 seconds, later levels 10: 1:20 becomes 1:36, 1:46, 1:56 and then 2:06
    // through the carry below.
    FTimeLimitSec += (Level < 3) ? 20 - 2 * Level : 10;
    while (FTimeLimitSec >= 60) {
        FTimeLimitSec -= 60;
        FTimeLimitMin += 1;
    }

    // The bound is tested before the step, so the values run 3, 5, 7, 9, 11, 13.
    if (FMaxEnemies < 12) FMaxEnemies += 2;

    const TOpponentRanges& r = OpponentRangesForLevel(Level);
    FCarSubtypeRange = r.CarSubtypeRange;
    FArmedSubtypeRange = r.ArmedSubtypeRange;
    FPoliceVariantRange = r.PoliceVariantRange;
    FCarVariantRange = r.CarVariantRange;
    FTruckVariantRange = r.TruckVariantRange;

    // Each threshold has its own span of levels: the first falls from 440 to 340, the second from
    // 750 to 390, the third from 900 to 750.
    if (Level >= 4 && Level <= 8 && FKindThreshold1 > 340) FKindThreshold1 -= 20;
    if (Level >= 2 && Level <= 10 && FKindThreshold2 > 390) FKindThreshold2 -= 40;
    if (Level >= 7 && Level <= 11 && FKindThreshold3 > 750) FKindThreshold3 -= 30;

    // The scenery changes every third level: 4, 7, 10, 13, ...
    if (Level > 1 && (Level - 1) % 3 == 0) FSceneryZone = (FSceneryZone + 1) % 3;

    if (FBonusTier < 3) FBonusTier += 1;
    if (FCommonBonusChance > 300) FCommonBonusChance -= 50;
    if (FPieceBonusChance < 700) FPieceBonusChance += 30;
    // A higher count opens further cases in PlaceBonuses; 8 reaches all of them.
    if (FBonusPatternCount < 8) FBonusPatternCount += 1;
}
