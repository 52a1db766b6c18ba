// The bike's update: throttle off the road, keys, handbrake, steering, the
// waypoint, the blink, the puncture, the back distance, bumps and the road
// pieces it lays ahead.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceObjectsFixture.h"
#include "race/TEnemyCar.h"
#include "race/TPlayer.h"
#include "race/TRoadPart.h"

namespace {

// Drives one bike through DoMove frame by frame and compares its public fields with numbers worked
// out by hand. Input goes in through the shared KeysDown and KeysReleased arrays and the probe
// flags, and an update consumes the probe flags, so they are set again before each step. The bump
// tests place an opponent in slot 0 and call BumpEnemy or CheckEnemyCollisions directly instead of
// running a frame. The road tests build a track on top of the same fixture and call
// SpawnRoadPieces, watching the last piece and the count of pieces on the form.
class PlayerTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        Bike = &MakeBike();
    }
    // One update of the bike with the front probe on the road.
    void StepOnRoad() {
        // Needed before every update: DoMove clears both probe flags, so a second frame without
        // this would run at the off-road throttle of 0.2.
        Bike->FrontProbe->OnRoad = true;
        Bike->DoMove(0);
    }
    TPlayer* Bike = nullptr;
};

TEST_F(PlayerTest, ThrottleIsLowOnlyWithBothProbesOffTheRoad) {
    struct Case { bool Front, Rear; double Throttle; };
    for (const Case c : {Case{false, false, 0.2}, Case{true, false, 1.0}, Case{false, true, 1.0},
                         Case{true, true, 1.0}}) {
        Bike->FrontProbe->OnRoad = c.Front;
        Bike->RearProbe->OnRoad = c.Rear;
        Bike->DoMove(0);
        EXPECT_EQ(Bike->Throttle, c.Throttle) << c.Front << c.Rear;
        // The bike clears the flags after reading them.
        EXPECT_FALSE(Bike->FrontProbe->OnRoad);
        EXPECT_FALSE(Bike->RearProbe->OnRoad);
    }
}

TEST_F(PlayerTest, HandbrakeReplacesThrottleAndSkids) {
    Bike->Racing = true;
    Bike->Speed = 5;
    KeysDown[vk::Up] = true;
    KeysDown[vk::Space] = true;
    StepOnRoad();
    // Up is held too, yet the acceleration is the brake's alone. The speed then loses two shares
    // in turn, the second taken from what the first left: 5 - 0.011 = 4.989, then 4.974033, then
    // about 4.93424.
    EXPECT_DOUBLE_EQ(Bike->Acceleration, -0.011);
    double v = 5 - 0.011;
    v -= 0.003 * v;
    v -= 0.008 * v;
    EXPECT_DOUBLE_EQ(Bike->Speed, v);
    EXPECT_FALSE(Bike->Skidding);   // a skid lasts one frame
    EXPECT_NEAR(Bike->ScrollY, 5, 1e-12);   // the world moved down by the speed before the frame
}

TEST_F(PlayerTest, HandbrakeWhileReversingSlowsTheReverse) {
    Bike->Racing = true;
    Bike->Speed = -1.5;
    KeysDown[vk::Space] = true;
    StepOnRoad();
    // The brake works against the motion, so its sign flips in reverse: -1.5 becomes -1.489, and
    // the two drags bring it to about -1.4727.
    EXPECT_DOUBLE_EQ(Bike->Acceleration, +0.011);
    double v = -1.5 + 0.011;
    v -= 0.003 * v;
    v -= 0.008 * v;
    EXPECT_DOUBLE_EQ(Bike->Speed, v);
}

TEST_F(PlayerTest, ReleasedHandbrakeKeepsBrakingIntoAnUnlimitedReverse) {
    Bike->Racing = true;
    Bike->Speed = 1;
    KeysDown[vk::Space] = true;
    StepOnRoad();
    KeysDown[vk::Space] = false;
    // A release takes both changes: the held state goes off and the one-time release flag goes on.
    // The update answers the flag and clears it, but leaves the braking acceleration in force.
    KeysReleased[vk::Space] = true;
    StepOnRoad();
    EXPECT_FALSE(KeysReleased[vk::Space]);
    EXPECT_DOUBLE_EQ(Bike->Acceleration, -0.011);
    // With the 0.003 drag alone, -0.011 a frame settles near -0.011 * 0.997 / 0.003 = -3.66. If
    // the handbrake's 0.008 share still applied, the speed would level off near -0.99 and the
    // check below would fail.
    for (int i = 0; i < 3000; ++i) StepOnRoad();
    EXPECT_LT(Bike->Speed, -2.0);   // only a held Down key limits the reverse
}

TEST_F(PlayerTest, ReleasingUpOrDownStopsTheAcceleration) {
    Bike->Racing = true;
    for (int key : {vk::Up, vk::Down}) {
        // The speed is set afresh for each key, so that Down does not start from what Up left
        // behind.
        Bike->Speed = 1;
        KeysDown[key] = true;
        StepOnRoad();
        EXPECT_NE(Bike->Acceleration, 0);
        KeysDown[key] = false;
        KeysReleased[key] = true;
        StepOnRoad();
        EXPECT_EQ(Bike->Acceleration, 0) << key;
        EXPECT_FALSE(KeysReleased[key]);
    }
}

TEST_F(PlayerTest, BothTurnKeysTurnRight) {
    Bike->Racing = true;
    // Steering needs some speed: 3 is enough here, while the next test shows that 0.2 is not.
    Bike->Speed = 3;
    KeysDown[vk::Left] = true;
    KeysDown[vk::Right] = true;
    StepOnRoad();
    EXPECT_GT(Bike->Heading, -90);
    EXPECT_TRUE(Bike->Turning);
    EXPECT_EQ(Bike->PatternIndex, 2);   // leaning right
}

TEST_F(PlayerTest, SlowBikeDoesNotSteerAndLeansBackUpright) {
    Bike->Racing = true;
    Bike->Speed = 0.2;
    Bike->PatternIndex = 5;
    KeysDown[vk::Left] = true;
    StepOnRoad();
    EXPECT_EQ(Bike->Heading, -90);
    EXPECT_FALSE(Bike->Turning);
    // Picture 3 is upright. From 5 the lean returns one picture at a time, and the 30 further
    // updates show that it stops at 3 instead of running past it.
    EXPECT_EQ(Bike->PatternIndex, 4);
    for (int i = 0; i < 30; ++i) StepOnRoad();
    EXPECT_EQ(Bike->PatternIndex, 3);
}

TEST_F(PlayerTest, KeysDoNothingBeforeTheStartAndTheBikeCoasts) {
    Bike->Racing = false;
    Bike->Speed = 1;
    KeysDown[vk::Up] = true;
    StepOnRoad();
    EXPECT_EQ(Bike->Acceleration, 0);
    // Before the start the bike loses at least 0.1 in one update. The 1e-12 lets a result of
    // exactly 0.9 pass despite rounding.
    EXPECT_LT(Bike->Speed, 1 - 0.1 + 1e-12);
}

TEST_F(PlayerTest, WaypointAdvancesOnePerFrameAndStopsAtTheLast) {
    Form->FWaypointCount = 3;
    const double cx = Bike->X + Bike->Width / 2.0, cy = Bike->Y + Bike->Height / 2.0;
    // The list is used from index 1. All three points lie on the bike's centre, so all are within
    // reach at once, and only the limit of one per frame makes the first update stop at 2.
    for (int i = 1; i <= 3; ++i) Form->FWaypoints[i] = TWaypoint{cx, cy, 0};
    StepOnRoad();
    EXPECT_EQ(Bike->Waypoint, 2);
    for (int i = 0; i < 10; ++i) StepOnRoad();
    EXPECT_EQ(Bike->Waypoint, 3);

    Bike->Waypoint = 50;   // whatever set it, the index stays inside the list
    StepOnRoad();
    EXPECT_EQ(Bike->Waypoint, 3);
}

TEST_F(PlayerTest, WaypointFarAwayIsNotPassed) {
    Form->FWaypointCount = 3;
    Form->FWaypoints[1] = TWaypoint{Bike->X + 230.0, Bike->Y, 0};
    StepOnRoad();
    EXPECT_EQ(Bike->Waypoint, 1);
}

TEST_F(PlayerTest, InvulnerabilityBlinksForTwoHundredAndOneUpdates) {
    Bike->StartInvulnerability();
    int updates = 0;
    int toggles = 0;
    bool visible = Bike->Visible;
    while (Bike->Invulnerable && updates < 1000) {
        StepOnRoad();
        ++updates;
        // Counted only while the state lasts, so the last update, which ends it and shows the bike
        // again, is not taken for a blink. Without this condition the count could depend on how
        // the blink ends.
        if (Bike->Invulnerable && Bike->Visible != visible) ++toggles;
        visible = Bike->Visible;
        EXPECT_EQ(Bike->Shadow->Visible, Bike->Visible);
        if (updates == 1) {
            EXPECT_FALSE(Bike->Visible);   // the first update hides it
        }
    }
    EXPECT_EQ(updates, 201);
    EXPECT_EQ(toggles, 20);   // updates 1, 11, ..., 191 while it lasts
    EXPECT_TRUE(Bike->Visible);
    EXPECT_TRUE(Bike->Shadow->Visible);
}

TEST_F(PlayerTest, PunctureIsUndoneOnTheFrameItsCounterStandsAtOne) {
    // The punctured values: half the top speed, half the acceleration and a third of the grip
    // expected at the end (9.0, 0.03 and 0.7).
    Bike->MaxSpeed = 4.5;
    Bike->Accel = 0.015;
    Bike->Grip = 0.7 / 3;
    Bike->Punctured = true;
    Bike->PunctureTicks = 400;
    // 399 updates take the counter from 400 to 1 with the puncture still on. The 400th finds it at
    // 1 and undoes the puncture.
    for (int i = 0; i < 399; ++i) StepOnRoad();
    EXPECT_TRUE(Bike->Punctured);
    EXPECT_EQ(Bike->PunctureTicks, 1);
    StepOnRoad();
    EXPECT_FALSE(Bike->Punctured);
    EXPECT_DOUBLE_EQ(Bike->MaxSpeed, 9.0);
    EXPECT_DOUBLE_EQ(Bike->Accel, 0.03);
    EXPECT_NEAR(Bike->Grip, 0.7, 1e-12);
}

TEST_F(PlayerTest, BackDistanceFallsRidingDownAndNeverRisesAboveZero) {
    Bike->Heading = Bike->Direction = 90;   // down the screen
    Bike->Angle = 0;
    double travelled = 0;
    for (int i = 0; i < 100; ++i) {
        Bike->Speed = 3.1;
        StepOnRoad();
        // The speed is read after the update because the distance grows by the already slowed
        // speed, not by the 3.1 set before it. Setting 3.1 again each frame keeps drag from
        // building up.
        travelled += Bike->Speed;
    }
    EXPECT_NEAR(Bike->BackDistance, -travelled, 1e-9);
    EXPECT_GT(Bike->BackSpeed, 0);

    Bike->Heading = Bike->Direction = -90;   // back up the road
    // Twice as many frames as the ride down, so the bike has more than enough road to win back the
    // whole distance and press against the limit of 0.
    for (int i = 0; i < 200; ++i) {
        Bike->Speed = 3.1;
        StepOnRoad();
        ASSERT_LE(Bike->BackDistance, 0);
    }
    // A step that would take it above 0 is not taken: it ends within one frame's travel.
    EXPECT_GT(Bike->BackDistance, -3.1);
    EXPECT_LT(Bike->BackSpeed, 0);
}

TEST_F(PlayerTest, BackDistanceStaysZeroRidingUp) {
    for (int i = 0; i < 50; ++i) {
        Bike->Speed = 3;
        StepOnRoad();
        ASSERT_EQ(Bike->BackDistance, 0);
    }
}

TEST_F(PlayerTest, PickedUpWeaponAndShieldRunOut) {
    Bike->Weapon = 2;
    Bike->FireInterval = 20;
    Bike->MuzzleAngle = 102;
    // A cooldown of 7 could not run out by counting down over two updates, so the 0 below shows
    // that the end of the weapon resets it.
    Bike->FireCooldown = 7;
    Bike->WeaponTicks = 2;
    Bike->Shield = true;
    Bike->ShieldTicks = 2;
    StepOnRoad();
    EXPECT_EQ(Bike->Weapon, 2);
    EXPECT_TRUE(Bike->Shield);
    StepOnRoad();   // both counters stood at 1
    EXPECT_EQ(Bike->Weapon, 0);
    EXPECT_EQ(Bike->FireInterval, 60);
    EXPECT_EQ(Bike->MuzzleAngle, 105.0);
    EXPECT_EQ(Bike->FireCooldown, 0);
    EXPECT_EQ(Bike->WeaponTicks, 0);
    EXPECT_FALSE(Bike->Shield);
    EXPECT_EQ(Bike->ShieldTicks, 0);
}

// An opponent in slot 0, centred on (x, y), driving at `speed` along `direction`.
TEnemyCar& PutOpponent(TForm1& f, double x, double y, double speed, double direction) {
    auto* e = new TEnemyCar(f.OmegaSprite1, x, y, "enemy", 0, -90, 3, 0, 0);
    // The constructor puts the car in a lane; these cases want it right here.
    e->X = static_cast<float>(x - e->Width / 2);
    e->Y = static_cast<float>(y - e->Height / 2);
    e->Speed = speed;
    e->Direction = direction;
    // The corners follow the position, so they are computed again after the move out of the lane.
    // Otherwise an overlap test would still see the car where the constructor put it.
    e->UpdateCorners();
    f.FEnemies[0] = e;
    f.FEnemySlotUsed[0] = true;
    f.FEnemyCount = 1;
    return *e;
}

// One bump: the bike's speed and the race state going in, then the wreck flag and the health
// expected afterwards, out of 100.
struct BumpCase {
    const char* What;
    double BikeSpeed;
    bool Finished;
    bool Wrecked;
    int Health;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const BumpCase& c, std::ostream* os) { *os << c.What; }

class BumpTest : public PlayerTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(BumpTest, RelativeSpeedDecides) {
    const BumpCase& c = GetParam();
    Form->FRaceFinished = c.Finished;
    // The opponent stands right behind the bike.
    const double cx = Bike->X + Bike->Width / 2.0, cy = Bike->Y + Bike->Height / 2.0;
    // The opponent stands still, so the relative speed is simply the bike's own. BumpEnemy is
    // called without an overlap check, and the offset of 30 only sets the direction of the push.
    PutOpponent(*Form, cx, cy + 30, 0, -90);
    Bike->Speed = c.BikeSpeed;
    Bike->Direction = -90;
    Bike->BumpEnemy(0);
    EXPECT_EQ(Form->FPlayerWrecked, c.Wrecked);
    EXPECT_EQ(Bike->Health, c.Health);
    EXPECT_DOUBLE_EQ(Bike->Speed, c.BikeSpeed * 0.99);
    // The opponent below the bike pushes the world up: n = (0, -1), a standing opponent e = 0.
    EXPECT_NEAR(Bike->KnockX, 0, 1e-12);
    // Both bump tests fit 3 * (e - n) / 2. Here that is 3 * (0 + 1) / 2 = 1.5 down; in the
    // sideways case it is 3 * (1 + 1) / 2 = 3 to the right.
    EXPECT_NEAR(Bike->KnockY, 3 * 0.5, 1e-12);
}

// Crashing and losing health have separate limits: 3.5 wrecks the bike but costs no health, 6 does
// both. The tests are named by index because GoogleTest names may not hold the spaces and dots of
// the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, BumpTest,
    ::testing::Values(BumpCase{"relative speed 3.5 crashes", 3.5, false, true, 100},
                      BumpCase{"relative speed 2 only pushes", 2, false, false, 100},
                      BumpCase{"after the finish nothing crashes", 3.5, true, false, 100},
                      BumpCase{"relative speed 6 also costs a point", 6, false, true, 99},
                      BumpCase{"relative speed 7.5 rounds to two points", 7.5, false, true, 98}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PlayerTest, BumpTurnsTheBikeAwayFromTheOpponentsTravel) {
    const double cx = Bike->X + Bike->Width / 2.0, cy = Bike->Y + Bike->Height / 2.0;
    PutOpponent(*Form, cx + 10, cy, 2, 0);   // driving right, beside the bike
    Bike->Speed = 1;
    Bike->Direction = Bike->Heading = -90;
    Bike->BumpEnemy(0);
    // Pv = (0, -1), Ev = (2, 0): c = 0 * 0 - (-1) * 2 > 0.
    EXPECT_DOUBLE_EQ(Bike->Heading, -88.5);
    EXPECT_DOUBLE_EQ(Bike->Direction, -88.5);
    // n = (-1, 0) from the opponent to the bike; e = (1, 0).
    EXPECT_NEAR(Bike->KnockX, 3 * 1.0, 1e-12);
    EXPECT_NEAR(Bike->KnockY, 0, 1e-12);
}

TEST_F(PlayerTest, OnlyNearOverlappingOpponentsAreBumped) {
    const double cx = Bike->X + Bike->Width / 2.0, cy = Bike->Y + Bike->Height / 2.0;
    Bike->UpdateCorners();
    TEnemyCar& e = PutOpponent(*Form, cx, cy + 20, 0, -90);
    Bike->Speed = 5;

    // The invulnerable case comes first, while KnockY is still 0. The contact is recorded all the
    // same, but no bump follows from it.
    Bike->Invulnerable = true;
    Bike->CheckEnemyCollisions();
    EXPECT_TRUE(Bike->Contact[0]);
    EXPECT_FALSE(Form->FPlayerWrecked);
    EXPECT_EQ(Bike->KnockY, 0);

    Bike->Invulnerable = false;
    Bike->CheckEnemyCollisions();
    EXPECT_TRUE(Form->FPlayerWrecked);

    // Cleared by hand, so that the check after the opponent has moved 300 px away shows whether a
    // new crash was set.
    Form->FPlayerWrecked = false;
    e.X += 300;
    e.UpdateCorners();
    Bike->CheckEnemyCollisions();
    EXPECT_FALSE(Bike->Contact[0]);
    EXPECT_FALSE(Form->FPlayerWrecked);
}

class RoadSpawnTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GenerateTrack(Track, 50, 5, 10, 0);
        AppendFinishStraight(Track, 0);
    }
};

TEST_F(RoadSpawnTest, LaysOnePieceAboveTheLastWhenItComesDown) {
    // The count is also the index of the next type: six pieces laid means Types[5] is the last one
    // and Types[6] comes next.
    Form->FPiecesCreated = 6;
    Form->FLastPiece = new TRoadPart(Engine(), 400, -100, Track.Types[5], false);
    TRoadPart* last = Form->FLastPiece;
    ASSERT_FLOAT_EQ(last->Y, -400);   // still above -300: nothing due
    SpawnRoadPieces(*Bike);
    EXPECT_EQ(Form->FLastPiece, last);
    EXPECT_EQ(Form->FPiecesCreated, 6);

    // Exactly -300 already makes a piece due. The new one lands at -600, so the repeated call
    // further down lays nothing.
    last->Y = -300;
    SpawnRoadPieces(*Bike);
    TRoadPart* next = Form->FLastPiece;
    ASSERT_NE(next, last);
    EXPECT_EQ(Form->FPiecesCreated, 7);
    EXPECT_EQ(next->PieceType, Track.Types[6]);
    // Directly above, continuing the axis at the last piece's top edge.
    EXPECT_FLOAT_EQ(next->Y, last->Y - 300);
    EXPECT_FLOAT_EQ(next->X + Track.Geometry[next->PieceType].Bottom, last->X + last->Top);

    SpawnRoadPieces(*Bike);   // the new one is high enough
    EXPECT_EQ(Form->FPiecesCreated, 7);
}

TEST_F(RoadSpawnTest, NothingPastTheEndOfTheRoadOrOutsideTheRace) {
    Form->FPiecesCreated = Track.Count;
    // The constructor puts Y 300 above the given value, here at -300, so a piece is due and only
    // the paused state holds it back.
    Form->FLastPiece = new TRoadPart(Engine(), 400, 0, 0, false);
    GameState = gsPause;
    SpawnRoadPieces(*Bike);
    EXPECT_EQ(Form->FPiecesCreated, Track.Count);

    GameState = gsCrash;
    SpawnRoadPieces(*Bike);
    EXPECT_EQ(Form->FPiecesCreated, Track.Count + 1);
    TRoadPart* last = Form->FLastPiece;
    // Brings the last piece down far enough that another would be due. What stops it is the limit
    // of one piece beyond Track.Count.
    last->Y = 0;
    const int pieces = CountOf<TRoadPart>();
    for (int i = 0; i < 5; ++i) SpawnRoadPieces(*Bike);
    EXPECT_EQ(Form->FPiecesCreated, Track.Count + 1);
    EXPECT_EQ(CountOf<TRoadPart>(), pieces);
}

TEST_F(RoadSpawnTest, ThePieceGoneFromTheWorldIsNotTheLastAnyMore) {
    Form->FLastPiece = new TRoadPart(Engine(), 400, 0, 0, false);
    Form->FLastPiece->Dead();
    // Dead on the piece only marks it, and the engine's sweep removes it. By then the form must
    // have dropped its pointer, or the next spawn would read a freed piece.
    Engine().Dead();
    EXPECT_EQ(Form->FLastPiece, nullptr);
    SpawnRoadPieces(*Bike);   // nothing to lay from
}

} // namespace
