// Opponent spawning: the spawn timer, free slots and lines, the weighted
// choice of the opponent kind, the spawn lines' column, and a real race in
// which the traffic arrives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RaceObjectsFixture.h"
#include "race/EnemySpawning.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"
#include "support/RaceSession.h"

namespace {

// The seed whose next Random(n) gives r: the generator steps the seed before it
// scales, so solve seed * 134775813 + 1 = the smallest value that scales to r.
uint32_t SeedForDraw(int n, int r) {
    uint32_t inv = 134775813u;   // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inv *= 2u - 134775813u * inv;
    const uint64_t next = ((static_cast<uint64_t>(r) << 32) + static_cast<uint64_t>(n) - 1) /
                          static_cast<uint64_t>(n);
    return (static_cast<uint32_t>(next) - 1u) * inv;
}

class SpawningTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        LayStraightRoad();
        TForm1& f = *Form;
        f.FSpawnTimer = 0;
        f.FSpawnInterval = 200;
        f.FMaxEnemies = 3;
        MakeBike().Racing = true;
    }

    int UsedSlots() const {
        int n = 0;
        for (bool used : Form->FEnemySlotUsed) n += used ? 1 : 0;
        return n;
    }
};

TEST_F(SpawningTest, SeedForDrawGivesTheDraw) {
    for (auto [n, r] : {std::pair{900, 0}, {900, 899}, {1000, 440}, {6, 5}}) {
        rtl::RandSeed = SeedForDraw(n, r);
        EXPECT_EQ(Random(n), r) << n << " " << r;
    }
}

struct KindCase {
    bool Police;
    int R;
    int Kind;
};

TEST_F(SpawningTest, ChooseEnemyKindBoundaries) {
    const KindCase cases[] = {
        {false, 0, 0},   {false, 440, 0}, {false, 441, 1}, {false, 749, 1},
        {false, 750, 2}, {false, 899, 2}, {true, 899, 2},  {true, 900, 3}, {true, 999, 3},
    };
    for (const KindCase& c : cases) {
        Form->FPoliceVariantRange = c.Police ? 2 : 0;
        // Without police the draw is out of 900, with them out of 1000.
        rtl::RandSeed = SeedForDraw(c.Police ? 1000 : 900, c.R);
        EXPECT_EQ(ChooseEnemyKind(), c.Kind) << c.Police << " " << c.R;
    }
}

TEST_F(SpawningTest, AttemptsFallOnThe201stTickAndEvery200After) {
    TForm1& f = *Form;
    f.FMaxEnemies = 13;
    for (int tick = 1; tick <= 200; ++tick) f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 0);
    f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 1);
    EXPECT_EQ(f.FSpawnTimer, 1);
    for (int tick = 1; tick <= 199; ++tick) f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 1);
    f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 2);
}

TEST_F(SpawningTest, NoSpawnBeforeTheBikeRacesButTheTimerStartsOver) {
    TForm1& f = *Form;
    f.FPlayer->Racing = false;
    f.FSpawnTimer = 200;
    f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 0);
    EXPECT_EQ(f.FSpawnTimer, 1);
}

TEST_F(SpawningTest, ANewOpponentStartsInItsLaneOnTheFirstFreeLine) {
    TForm1& f = *Form;
    SpawnEnemy();
    ASSERT_TRUE(f.FEnemySlotUsed[0]);
    TEnemyCar& car = *f.FEnemies[0];
    // Line 0 lies at Y 0, not above the screen: line 1 at -250 is the first free one.
    EXPECT_EQ(car.Line, 1);
    EXPECT_EQ(f.FEnemyLines->LineCount[1], 1);
    EXPECT_EQ(f.FEnemyCount, 1);
    // The waypoint nearest the line is 3 at -300; the car aims two further up.
    EXPECT_EQ(NearestWaypoint(-250), 3);
    EXPECT_EQ(car.TargetWaypoint, 5);
    EXPECT_FLOAT_EQ(car.X + car.Width / 2, 400 + f.FLaneOffsets[car.Lane][0]);
    EXPECT_FLOAT_EQ(car.Y + car.Height / 2, -250);
    EXPECT_DOUBLE_EQ(car.Heading, -90);
    EXPECT_EQ(car.Name, "enemycar");
}

TEST_F(SpawningTest, TiesInTheNearestWaypointGoToTheLowerOne) {
    TForm1& f = *Form;
    // Line 1 at -250 lies midway between waypoints at -200 and -300.
    f.FWaypoints[3].Y = -200;
    f.FWaypoints[4].Y = -300;
    SpawnEnemy();
    ASSERT_TRUE(f.FEnemySlotUsed[0]);
    EXPECT_EQ(f.FEnemies[0]->TargetWaypoint, 3 + 2);
}

TEST_F(SpawningTest, TheLimitHoldsAndARemovedOpponentFreesItsSlotAndLine) {
    TForm1& f = *Form;
    for (int attempt = 0; attempt < 4; ++attempt) {
        f.FSpawnTimer = f.FSpawnInterval;
        f.EnemySpawnTick();
    }
    EXPECT_EQ(f.FEnemyCount, 3);
    EXPECT_EQ(UsedSlots(), 3);
    EXPECT_EQ(f.FEnemies[1]->Line, 2);

    f.FEnemies[1]->Remove();
    EXPECT_EQ(f.FEnemyCount, 2);
    EXPECT_FALSE(f.FEnemySlotUsed[1]);
    EXPECT_EQ(f.FEnemyLines->LineCount[2], 0);

    f.FSpawnTimer = f.FSpawnInterval;
    f.EnemySpawnTick();
    EXPECT_EQ(f.FEnemyCount, 3);
    ASSERT_TRUE(f.FEnemySlotUsed[1]);
    EXPECT_EQ(f.FEnemies[1]->Line, 2);
}

TEST_F(SpawningTest, FullSlotsOrNoFreeLineMeanNoSpawn) {
    TForm1& f = *Form;
    f.FEnemySlotUsed.fill(true);
    SpawnEnemy();
    EXPECT_EQ(f.FEnemyCount, 0);
    EXPECT_EQ(FindFreeEnemySlot(), -1);

    f.FEnemySlotUsed.fill(false);
    f.FEnemySlotUsed[0] = true;
    EXPECT_EQ(FindFreeEnemySlot(), 1);
    for (int i = 1; i < 6; ++i) f.FEnemyLines->LineCount[i] = 1;
    EXPECT_EQ(FindFreeEnemyLine(), -1);   // line 0 is free but on the screen
    SpawnEnemy();
    EXPECT_EQ(f.FEnemyCount, 0);
}

TEST_F(SpawningTest, ARecycledLineKeepsItsOpponent) {
    TForm1& f = *Form;
    TEnemyLines& lines = *f.FEnemyLines;
    SpawnEnemy();
    ASSERT_EQ(f.FEnemies[0]->Line, 1);
    // Line 1 falls far behind and goes to the head of the column, still carrying its car.
    lines.LineY = {100, 1300, -300, -550, -800, -1050};
    lines.Recycle();
    EXPECT_DOUBLE_EQ(lines.LineY[1], -1300);
    EXPECT_EQ(lines.LineCount[1], 1);
    lines.LineY = {100, -1300, 50, 60, 70, 80};
    EXPECT_EQ(FindFreeEnemyLine(), -1);
}

TEST_F(SpawningTest, TheLinesStartOneAbove250ApartAndStandStill) {
    const TEnemyLines& lines = *Form->FEnemyLines;
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(lines.LineY[i], -250.0 * i);
        EXPECT_EQ(lines.LineCount[i], 0);
    }
    EXPECT_EQ(lines.Speed, 0);
    EXPECT_FALSE(lines.Visible);
    EXPECT_EQ(lines.Z, 510);
    EXPECT_EQ(lines.Name, "enemyline");
}

struct ColumnCase {
    double Lowest;
    double Speed;
};

TEST_F(SpawningTest, TheColumnSlowsAsItsLowestLineLeavesTheScreen) {
    TEnemyLines& lines = *Form->FEnemyLines;
    const ColumnCase cases[] = {{500, 5.0}, {-100, 5.0}, {-101, 3.0}, {-300, 3.0}, {-301, 0.0}};
    for (const ColumnCase& c : cases) {
        lines.LineY = {c.Lowest - 1000, c.Lowest - 800, c.Lowest - 600, c.Lowest,
                       c.Lowest - 400, c.Lowest - 200};
        lines.Recycle();
        EXPECT_EQ(lines.Speed, c.Speed) << c.Lowest;
    }
}

TEST_F(SpawningTest, TheLinesMoveUpTheRoadAndWithTheWorld) {
    TEnemyLines& lines = *Form->FEnemyLines;
    TPlayer& bike = *Form->FPlayer;
    bike.ScrollY = 7;
    bike.KnockY = 0.5;
    lines.DoMove(0);
    // The lowest line at 0 is on the screen: 5 px a frame up, then the world's 7.5 down.
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(lines.LineY[i], -250.0 * i - 5 + 7.5);
}

// ---- A real race ----

using namespace race_session;

TEST(SpawningInTheRace, TheFirstOpponentComesInThe401stFrameAndTheTrafficStaysOnTheRoad) {
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    StartNewGame(game);
    ASSERT_EQ(game.State(), gsRace);
    TForm1& f = game.Form();
    game.Frames(400);
    EXPECT_EQ(f.FEnemyCount, 0);
    game.Frame();
    ASSERT_EQ(f.FEnemyCount, 1);
    ASSERT_EQ(game.CountSprites("enemycar"), 1);

    // Riding on: opponents keep coming up to the level's three, and each one
    // counted lives in a slot.
    game.KeyDown(vk::Up);
    int most = 0;
    for (int frame = 0; frame < 900 && game.State() == gsRace; ++frame) {
        game.Frame();
        int used = 0;
        for (int s = 0; s < 20; ++s) used += f.FEnemySlotUsed[s] ? 1 : 0;
        ASSERT_EQ(used, f.FEnemyCount);
        ASSERT_LE(f.FEnemyCount, f.FMaxEnemies);
        most = std::max(most, f.FEnemyCount);
        if (frame == 520 && std::getenv("KESTRUN_SAVE_FRAMES"))
            game.SaveFrame(std::string(std::getenv("KESTRUN_SAVE_FRAMES")) + "/opponents.png");
    }
    game.KeyUp(vk::Up);
    EXPECT_GE(most, 2);
}

} // namespace
