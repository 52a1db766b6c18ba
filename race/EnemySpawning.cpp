/*
 * Adds enemy cars to the race at a fixed count of ticks. EnemySpawnTick decides when, and
 * SpawnEnemy then needs both a free slot and a free line before it creates a car and books the
 * two. The bookkeeping lives in Form1 and its FEnemyLines.
 */
#include "race/EnemySpawning.h"

#include "platform/Random.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"
#include "race/TPlayer.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

// Runs first in every race frame, so the timer stands still under overlays and in the crash.
void TForm1::EnemySpawnTick() {
    if (FSpawnTimer == FSpawnInterval) {
        if (FEnemyCount < FMaxEnemies && FPlayer && FPlayer->Racing) SpawnEnemy();
        // Restarts even if no car was made, so a blocked attempt waits a whole interval.
        FSpawnTimer = 0;
    }
    FSpawnTimer += 1;
}

void SpawnEnemy() {
    TForm1& f = *Form1;
    if (!f.FEnemyLines) return;
    const int slot = FindFreeEnemySlot();
    if (slot == -1) return;
    const int line = FindFreeEnemyLine();
    if (line == -1) return;
    TEnemyLines& lines = *f.FEnemyLines;
    const int w = NearestWaypoint(lines.LineY[line]);
    auto* car = new TEnemyCar(f.OmegaSprite1, f.FWaypoints[w].X, lines.LineY[line], "enemy", slot,
                              -90, w + 2, line, f.FWaypoints[w].PieceType);
    // Booked together with the car, or the next spawn would find the same slot and line free.
    f.FEnemies[slot] = car;
    f.FEnemySlotUsed[slot] = true;
    lines.LineCount[line] += 1;
}

int FindFreeEnemySlot() {
    const TForm1& f = *Form1;
    for (int i = 0; i < static_cast<int>(f.FEnemySlotUsed.size()); ++i)
        if (!f.FEnemySlotUsed[i]) return i;
    return -1;
}

int FindFreeEnemyLine() {
    const TForm1& f = *Form1;
    if (!f.FEnemyLines) return -1;
    // Only an empty line with a negative LineY qualifies; the lowest index wins.
    for (int i = 0; i < 6; ++i)
        if (f.FEnemyLines->LineY[i] < 0 && f.FEnemyLines->LineCount[i] == 0) return i;
    return -1;
}

// Without police cars the draw stops short of the third threshold.
int ChooseEnemyKind() {
    const TForm1& f = *Form1;
    const int n = f.FPoliceVariantRange != 0 ? 1000 : f.FKindThreshold3;
    const int r = Random(n);
    // The <= gives kind 0 the threshold too: at 400, draws 0..400 are kind 0.
    if (r <= f.FKindThreshold1) return 0;
    if (r < f.FKindThreshold2) return 1;
    if (r < f.FKindThreshold3) return 2;
    return 3;
}
