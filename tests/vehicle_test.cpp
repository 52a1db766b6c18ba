// The vehicle model: what each kind is made of, the driving primitives'
// clamps and turn table, the lean tiles, and the bike's hit points.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "RaceObjectsFixture.h"
#include "race/TCar.h"
#include "race/TPlayer.h"

namespace {

// The parameterised fixtures below derive from this one, so each of their cases gets a fresh
// engine and form set-up too.
class VehicleTest : public RaceObjectsTest {};

// One row of the kind table. Health is expected of both Health and MaxHealth, since a new vehicle
// starts undamaged.
struct KindCase {
    int Kind;
    const char* Picture;
    int Health;
    double MaxSpeed, Accel, TurnRate, Grip;
};

TEST_F(VehicleTest, EveryKindTakesItsPictureHitPointsAndDrivingValues) {
    const KindCase cases[] = {
        {-1, "biker1", 100, 9.0, 0.03, 0.5, 0.7},   {0, "car1", 10, 7.0, 0.09, 0.5, 0.85},
        {1, "car2", 10, 7.0, 0.09, 0.38, 0.9},      {2, "car3", 20, 7.0, 0.09, 0.42, 0.82},
        {3, "car4", 25, 7.0, 0.09, 0.65, 0.8},      {4, "car5", 30, 7.0, 0.09, 0.45, 0.84},
        {5, "trucks", 20, 7.0, 0.09, 0.45, 0.84},   {6, "policecar", 25, 10.0, 0.09, 0.45, 0.84},
    };
    for (const KindCase& c : cases) {
        // Counted again for each kind, because the loop removes none of the vehicles it made
        // before.
        const int before = Engine().Count();
        TCar* car = new TCar(Engine(), 400, 300, c.Kind, "car", -90, 1);
        // An assertion, as the next line reads through the pointer.
        ASSERT_NE(car->Image, nullptr) << c.Picture;
        EXPECT_EQ(car->Image->Name, c.Picture);
        EXPECT_GT(car->Width, 0);
        EXPECT_GT(car->Height, 0);
        // Centred on the given point.
        EXPECT_FLOAT_EQ(car->X + car->Width / 2, 400) << c.Picture;
        EXPECT_FLOAT_EQ(car->Y + car->Height / 2, 300) << c.Picture;
        // The bike starts upright on tile 3, the middle of its lean tiles 0 to 6.
        EXPECT_EQ(car->PatternIndex, c.Kind == -1 ? 3 : 1) << c.Picture;
        EXPECT_EQ(car->Health, c.Health) << c.Picture;
        EXPECT_EQ(car->MaxHealth, c.Health) << c.Picture;
        EXPECT_EQ(car->MaxSpeed, c.MaxSpeed) << c.Picture;
        // Compared exactly: a value such as 0.03 or 0.09 that had passed through a float would
        // fail here.
        EXPECT_EQ(car->Accel, c.Accel) << c.Picture;
        EXPECT_EQ(car->TurnRate, c.TurnRate) << c.Picture;
        EXPECT_EQ(car->Grip, c.Grip) << c.Picture;
        // The constants every vehicle shares.
        EXPECT_EQ(car->DriftFactor, 0.5);
        EXPECT_EQ(car->HandbrakeDecel, 0.011);
        EXPECT_EQ(car->BrakeDecel, 0.03);
        EXPECT_EQ(car->Friction, 0.003);
        EXPECT_EQ(car->SkidFriction, 0.008);
        EXPECT_EQ(car->MaxReverseSpeed, -2.0);
        EXPECT_EQ(car->SpinDecay, 1.0);
        EXPECT_EQ(car->Z, 50);
        EXPECT_TRUE(car->FinishArmed);
        // The heading given was -90, up the screen, while an unrotated picture faces down, so it
        // has to be drawn turned by half a circle.
        EXPECT_FLOAT_EQ(car->Angle, -180);
        // The vehicle, two arrows and two probes.
        EXPECT_EQ(Engine().Count(), before + 5) << c.Picture;
    }
}

TEST_F(VehicleTest, UpdateCornersPutsTheProbesAheadAndAtThePivot) {
    TCar* car = new TCar(Engine(), 400, 300, 0, "car", -90, 0);
    car->UpdateCorners();
    // The pivot is halfway across the picture and 30 percent down from its top. The rear probe
    // sits on it and the front probe 40 pixels further along the heading; Y grows downwards, so
    // that is py - 40.
    const double px = car->X + car->Width / 2.0, py = car->Y + car->Height * 0.3;
    EXPECT_NEAR(car->FrontProbe->X, px, 1e-4);
    EXPECT_NEAR(car->FrontProbe->Y, py - 40, 1e-4);   // heading up the screen
    EXPECT_NEAR(car->RearProbe->X, px, 1e-4);
    EXPECT_NEAR(car->RearProbe->Y, py, 1e-4);
    // Unrotated a picture faces down, so corners 0 and 3 (its top edge) are the
    // rear: facing up, they lie below the front ones.
    EXPECT_GT(car->Corners[0].Y, car->Corners[1].Y);
    EXPECT_GT(car->Corners[3].Y, car->Corners[2].Y);
    // Half a turn keeps the sides upright, so the corners stay within the picture's width, give or
    // take a pixel.
    for (const TCarCorner& c : car->Corners) {
        EXPECT_GT(c.X, car->X - 1);
        EXPECT_LT(c.X, car->X + car->Width + 1);
    }
}

// A call of Accelerate or Brake, with the speed and acceleration before and after it.
struct SpeedCase {
    const char* What;
    double Speed, AccelerationBefore;
    bool Brake;
    double SpeedAfter, AccelerationAfter;
};

// googletest finds this by argument-dependent lookup and prints the case's description on a
// failure instead of its raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.What; }

class ClampTest : public VehicleTest, public ::testing::WithParamInterface<SpeedCase> {};

// Neither call moves the bike: they set Acceleration for a later step and touch Speed only to pull
// it back to a limit.
TEST_P(ClampTest, AccelerateAndBrake) {
    const SpeedCase& c = GetParam();
    TPlayer& bike = MakeBike();
    bike.Speed = c.Speed;
    bike.Acceleration = c.AccelerationBefore;
    if (c.Brake)
        bike.Brake();
    else
        bike.Accelerate();
    EXPECT_DOUBLE_EQ(bike.Speed, c.SpeedAfter);
    EXPECT_DOUBLE_EQ(bike.Acceleration, c.AccelerationAfter);
}

// The bike's limits are 9 forwards and -2 in reverse. At or past a limit the acceleration must
// stay as it was; 0.7 is a value neither call would set, so a stray write shows. The tests are
// named by index because the descriptions hold spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampTest,
    ::testing::Values(SpeedCase{"accelerate below the top speed", 5, 0, false, 5, 0.03},
                      SpeedCase{"accelerate above the top speed", 9.5, 0.7, false, 9, 0.7},
                      SpeedCase{"accelerate at exactly the top speed", 9, 0.7, false, 9, 0.7},
                      SpeedCase{"brake going forward", 1, 0, true, 1, -0.03},
                      SpeedCase{"brake past the reverse limit", -2.5, 0.7, true, -2, 0.7},
                      SpeedCase{"brake at exactly the reverse limit", -2, 0.7, true, -2, 0.7}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Angles are in degrees. HeadingChange and DirectionChange are differences from the values before
// the turn, not the angles themselves.
struct TurnCase {
    const char* What;
    bool Left;
    double Speed, Gap;   // Gap: how far the travel direction leads (left) or lags (right)
    double HeadingChange, DirectionChange;
    bool Skids;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.What; }

class TurnTest : public VehicleTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, FollowsTheTable) {
    const TurnCase& c = GetParam();
    TPlayer& bike = MakeBike();
    bike.Speed = c.Speed;
    bike.Heading = -90;
    // Set the direction so that the gap after this turn's heading change is c.Gap.
    const double tr = bike.TurnRate;
    // The heading turns first and the gap is measured after that, so the turn rate is included
    // here. Left, forwards, gap 30: the direction is set to -90 - 0.5 + 30 = -60.5, the heading
    // becomes -90.5, and they are 30 apart. In reverse the heading turns the other way, hence the
    // changed sign. The right-hand branch asks for Speed > 0 because a right turn at standstill
    // behaves as in reverse.
    if (c.Left)
        bike.Direction = c.Speed < 0 ? -90 + tr + c.Gap : -90 - tr + c.Gap;
    else
        bike.Direction = c.Speed > 0 ? -90 + tr - c.Gap : -90 - tr - c.Gap;
    const double direction0 = bike.Direction;
    // Cleared so that a skid seen afterwards comes from this one turn.
    bike.Skidding = false;
    if (c.Left)
        bike.TurnLeft();
    else
        bike.TurnRight();
    EXPECT_NEAR(bike.Heading - (-90), c.HeadingChange, 1e-12);
    EXPECT_NEAR(bike.Direction - direction0, c.DirectionChange, 1e-12);
    EXPECT_EQ(bike.Skidding, c.Skids);
}

// The table has three bands: up to a gap of 25 the direction stays, above that up to and including
// 70 it follows at half the turn rate with a skid, and at 80 it follows at the full rate without
// one. The two sides differ near standstill: a left turn at 0.1 or 0.2 does nothing, while a right
// turn at 0 still changes the heading.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTest,
    ::testing::Values(
        TurnCase{"left, forward, gap 30: half the rate and a skid", true, 3, 30, -0.5, -0.25, true},
        TurnCase{"left, forward, gap 80: the full rate, no skid", true, 3, 80, -0.5, -0.5, false},
        TurnCase{"left, forward, gap 20: direction stays", true, 3, 20, -0.5, 0, false},
        TurnCase{"left, forward, gap exactly 25: direction stays", true, 3, 25, -0.5, 0, false},
        TurnCase{"left, forward, gap exactly 70: half the rate", true, 3, 70, -0.5, -0.25, true},
        TurnCase{"left at 0.1: nothing turns", true, 0.1, 50, 0, 0, false},
        TurnCase{"left at exactly 0.2: nothing turns", true, 0.2, 50, 0, 0, false},
        TurnCase{"left reversing, gap 30", true, -1, 30, +0.5, +0.25, true},
        TurnCase{"right, forward, gap 30", false, 3, 30, +0.5, +0.25, true},
        TurnCase{"right, forward, gap 80", false, 3, 80, +0.5, +0.5, false},
        TurnCase{"right at 0: turns as in reverse", false, 0, 0, -0.5, 0, false},
        TurnCase{"right reversing, gap 30", false, -1, 30, -0.5, -0.25, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The lean moves on the first turn and then on every sixth one after it: turn 1 gives tile 4,
// turns 2 to 6 keep it, and turn 7 gives tile 5.
TEST_F(VehicleTest, LeanStepsEverySixTurnsAndStaysWithinTheTiles) {
    TPlayer& bike = MakeBike();
    bike.Speed = 0;   // the lean runs whatever the speed
    ASSERT_EQ(bike.PatternIndex, 3);
    bike.TurnLeft();
    EXPECT_EQ(bike.PatternIndex, 4);
    for (int i = 0; i < 5; ++i) bike.TurnLeft();
    EXPECT_EQ(bike.PatternIndex, 4);
    bike.TurnLeft();
    EXPECT_EQ(bike.PatternIndex, 5);
    // Far more turns than the last tile needs, with the bound checked after each, so that a step
    // past the end is caught when it happens.
    for (int i = 0; i < 100; ++i) {
        bike.TurnLeft();
        ASSERT_LE(bike.PatternIndex, 6);
    }
    EXPECT_EQ(bike.PatternIndex, 6);
    // From tile 6 to 0 takes six steps, well within 100 turns.
    for (int i = 0; i < 100; ++i) {
        bike.TurnRight();
        ASSERT_GE(bike.PatternIndex, 0);
    }
    EXPECT_EQ(bike.PatternIndex, 0);

    // One turn is enough here, since the bike's tile already changed on its first.
    TCar* car = new TCar(Engine(), 400, 100, 2, "car", -90, 1);
    car->TurnLeft();
    EXPECT_EQ(car->PatternIndex, 1);   // only the bike leans
}

// N is the amount passed to Damage or Repair; the flags and State are the conditions under which
// the call is made.
struct HitCase {
    const char* What;
    bool Repair;
    int Health, N;
    bool Shield, Invulnerable, Finished;
    TGameState State;
    int HealthAfter;
    bool Wrecked;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.What; }

class HitPointsTest : public VehicleTest, public ::testing::WithParamInterface<HitCase> {};

// Every condition is written for every case, including the global GameState, so no case depends on
// what an earlier one left behind.
TEST_P(HitPointsTest, Guards) {
    const HitCase& c = GetParam();
    TPlayer& bike = MakeBike();
    bike.Health = c.Health;
    bike.Shield = c.Shield;
    bike.Invulnerable = c.Invulnerable;
    Form->FRaceFinished = c.Finished;
    Form->FPlayerWrecked = false;
    GameState = c.State;
    if (c.Repair)
        bike.Repair(c.N);
    else
        bike.Damage(c.N);
    EXPECT_EQ(bike.Health, c.HealthAfter);
    EXPECT_EQ(Form->FPlayerWrecked, c.Wrecked);
}

// Damage counts only when it is positive, in gsRace, before the finish, and with neither shield
// nor invulnerability. A fatal hit sets the wrecked flag and leaves Health alone: 10 - 10 would be
// 0, yet 10 stays. Most guarded hits are 60 against 50 points, so a guard that failed would also
// show as a wreck. Repair has the same guards except the shield, and stops at 100: 80 + 30 gives
// 100, 69 + 30 gives 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitPointsTest,
    ::testing::Values(
        HitCase{"fatal hit wrecks and keeps the hit points", false, 10, 10, false, false, false, gsRace, 10, true},
        HitCase{"hit leaving one point", false, 11, 10, false, false, false, gsRace, 1, false},
        HitCase{"shield", false, 50, 10, true, false, false, gsRace, 50, false},
        HitCase{"invulnerable", false, 50, 60, false, true, false, gsRace, 50, false},
        HitCase{"outside the race state", false, 50, 60, false, false, false, gsCrash, 50, false},
        HitCase{"after the finish", false, 50, 60, false, false, true, gsRace, 50, false},
        HitCase{"zero damage", false, 50, 0, false, false, false, gsRace, 50, false},
        HitCase{"negative damage", false, 50, -5, false, false, false, gsRace, 50, false},
        HitCase{"repair to the cap", true, 80, 30, false, false, false, gsRace, 100, false},
        HitCase{"repair below the cap", true, 69, 30, false, false, false, gsRace, 99, false},
        HitCase{"repair with the shield on", true, 69, 30, true, false, false, gsRace, 99, false},
        HitCase{"repair while invulnerable", true, 69, 30, false, true, false, gsRace, 69, false},
        HitCase{"repair outside the race", true, 69, 30, false, false, false, gsPause, 69, false},
        HitCase{"repair after the finish", true, 69, 30, false, false, true, gsRace, 69, false},
        HitCase{"negative repair", true, 69, -30, false, false, false, gsRace, 69, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(VehicleTest, OpponentsHitPointsAreNotTheBikesRules) {
    TCar* car = new TCar(Engine(), 400, 100, 2, "car", -90, 1);
    car->Damage(5);
    car->Repair(5);
    // Kind 2 starts with 20 hit points, so damage and repair of equal size must end there, without
    // marking the player as wrecked.
    EXPECT_EQ(car->Health, 20);
    EXPECT_FALSE(Form->FPlayerWrecked);
}

class MissingPicturesTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp; changed afterwards, the flag would be too late for
        // that set-up.
        LoadPictures = false;
        RaceObjectsTest::SetUp();
    }
};

// A vehicle whose picture is missing has no size; its quad must still be numbers.
TEST_F(MissingPicturesTest, VehicleWithoutPictureHasAFiniteQuad) {
    TPlayer& bike = MakeBike();
    TCar* car = new TCar(Engine(), 400, 100, 3, "car", -90, 0);
    // The cast gives both list elements the type TCar*; with a TPlayer* beside a TCar* the list's
    // type could not be deduced.
    for (TCar* v : {static_cast<TCar*>(&bike), car}) {
        v->UpdateCorners();
        // isfinite rejects NaN as well as infinity, the two results a division by a zero width or
        // height can give.
        EXPECT_TRUE(std::isfinite(v->WheelRadius));
        EXPECT_TRUE(std::isfinite(v->WheelAngle1));
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(std::isfinite(v->CornerAngles[k])) << k;
            EXPECT_TRUE(std::isfinite(v->Corners[k].X)) << k;
            EXPECT_TRUE(std::isfinite(v->Corners[k].Y)) << k;
        }
    }
}

} // namespace
