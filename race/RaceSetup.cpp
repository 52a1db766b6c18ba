#include "race/Dashboard.h"
#include "race/FinishLine.h"
#include "race/RoadPieces.h"
#include "race/TEnemyLines.h"
#include "race/TPlayer.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

// Builds one race from nothing. When it returns nothing has moved yet: the
// bike stands at the start with its controls and the clock off.
void TForm1::SetupRace()
{
    new TPanel(OmegaSprite1, 451, 471, 0);
    new TPanel(OmegaSprite1, 560, 471, 1);
    FKills = 0;
    InitLaneTable();
    FEnemySlotUsed.fill(false);
    FStartX = 400;
    FStartY = 410;

    FTimeLeftMin = FTimeLimitMin;
    FTimeLeftSec = FTimeLimitSec;
    FTimeLeftHundredths = FTimeLimitHundredths;
    FTimeLimitTotalMs = FTimeLimitMin * 60000 + FTimeLimitSec * 1000 + FTimeLimitHundredths;

    FPlayer = new TPlayer(OmegaSprite1, 396, 460, "player", -90);
    FPlayer->HealthBar = new TBar(OmegaSprite1, 677, 574);
    FPlayer->FuelBar = new TFuelBar(OmegaSprite1, 683, 488);
    FEnemyCount = 0;

    GenerateTrack(Track, FTrackLength, FMinSegment, FMaxSegment, FSceneryZone);
    AppendFinishStraight(Track, FSceneryZone);
    InitPieceGeometry();
    FPiecesCreated = 0;

    // The start straight: fourteen one-lane pieces around the bike, outside the track's count.
    for (int k = -3; k <= 10; ++k)
        new TRoadPart(OmegaSprite1, static_cast<float>(FStartX),
                      static_cast<float>(FStartY + 300 * k), 0, false);
    // Now the bottom edge of track piece 0, just above the highest start piece.
    FStartY -= 1200;

    BuildWaypoints();
    PlaceFinishLine();

    // The first six track pieces, without obstacles; the bike lays the rest as it goes.
    for (int i = 0; i <= 4; ++i) {
        const int type = Track.TypeAt(i);
        new TRoadPart(OmegaSprite1, static_cast<float>(FStartX), static_cast<float>(FStartY),
                      type, false);
        FStartY -= 300;
        FStartX += Track.AxisShift(type);
        FPiecesCreated += 1;
    }
    FLastPiece = new TRoadPart(OmegaSprite1, static_cast<float>(FStartX),
                               static_cast<float>(FStartY), Track.TypeAt(5), false);
    FPiecesCreated = 6;

    new TSpeedArrow(OmegaSprite1, 627, 509, FPlayer->MaxSpeed, FPlayer->MaxReverseSpeed);
    new TRadarArrow(OmegaSprite1, 627, 575);
    new TFuelLamp(OmegaSprite1, 794, 494);
    new TPanelWeapones(OmegaSprite1, 487, 511);
    new TPanelShield(OmegaSprite1, 509, 532);

    FRaceFinished = false;
    FSpawnTimer = 0;
    FSpawnInterval = 200;
    FEnemyLines = new TEnemyLines(OmegaSprite1, 400, 0);
}
