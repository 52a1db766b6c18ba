// The opponents' frame and decisions: their own physics, dust, firing in the
// screen band, bumps, the siren, wrecks, removal, and the steering rules:
// target, speed for a turn, station keeping with the spawn line, lane
// behaviours and the look-ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OpponentsFixture.h"
#include "race/Angles.h"
#include "race/TArrow.h"
#include "race/TDim.h"
#include "race/TEnemyPula.h"
#include "race/TExplose.h"
#include "race/TFireSmoke.h"
#include "race/TPoliceLight.h"

using namespace opponents_fixture;

namespace {

class SteeringTest : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        if (HasFatalFailure()) return;
        // The bike far down the screen, out of every test's way.
        TPlayer& bike = MakeBike(396, 2000);
        bike.UpdateCorners();
        bike.Waypoint = 3;
    }

    // A car of `kind` whose centre stands on its lane line at the target
    // waypoint's X, at screen Y `y`, heading straight up, its spawn line at its
    // own Y (so the line governs the speed) moving at `lineSpeed`.
    TEnemyCar& CarOnItsLane(int kind, int variant, double y, double lineSpeed, int slot = 0) {
        TEnemyCar& car = MakeCar(kind, variant, 400, y, slot);
        Form->FEnemyCount = 1;
        car.Lane = 0;
        car.Behaviour = 0;
        car.TargetWaypoint = 3;
        const double laneX = Form->FWaypoints[3].X + Form->FLaneOffsets[0][0];
        car.X = static_cast<float>(laneX - car.Width / 2);
        car.HeadingArrow->Angle = -90;
        car.UpdateCorners();
        car.UpdateSensors();
        Form->FEnemyLines->LineY[car.Line] = car.Y;
        Form->FEnemyLines->Speed = lineSpeed;
        return car;
    }

    // Holds the car's spawn line on the car, so the station keeping stays in its 20 px.
    void Hold(TEnemyCar& car) { Form->FEnemyLines->LineY[car.Line] = car.Y; }
};

// ---- The frame's physics ----

TEST_F(SteeringTest, ACarMovesAlongItsDirectionAndLosesItsFriction) {
    TEnemyCar& car = CarOnItsLane(0, 0, 300, 3.0);
    ASSERT_EQ(car.Acceleration, 0);
    const float y0 = car.Y, x0 = car.X;
    car.DoMove(0);
    EXPECT_NEAR(car.Y, y0 - 3, 1e-4);
    EXPECT_NEAR(car.X, x0, 1e-4);
    EXPECT_NEAR(car.Speed, 2.991, 1e-12);
    EXPECT_DOUBLE_EQ(car.Heading, -90);
    EXPECT_FLOAT_EQ(car.Angle, -180);
}

TEST_F(SteeringTest, AFastSkidLosesMoreAndRaisesDust) {
    struct Case { double Speed; int Puffs; };
    for (const Case c : {Case{3.0, 2}, Case{2.0, 0}}) {
        TEnemyCar& car = CarOnItsLane(0, 0, 300, c.Speed);
        car.Skidding = true;
        const uint64_t mark = SpriteMark();
        car.DoMove(0);
        EXPECT_NEAR(car.Speed, c.Speed * (1 - 0.003) * (1 - 0.008), 1e-12);
        EXPECT_EQ(Fresh<TDim>(mark).size(), static_cast<size_t>(c.Puffs)) << c.Speed;
        EXPECT_FALSE(car.Skidding);   // a skid lasts the frame that set it
        car.Remove();
    }
}

TEST_F(SteeringTest, TheTravelDirectionFollowsTheHeading) {
    struct Case { double Direction, After; };
    // TurnRate 0.5 and Grip 0.8 close 0.4 a frame; within 5 degrees the step is 1.1.
    const Case cases[] = {{-60, -60.4}, {-120, -119.6}, {-89.5, -90.6}, {-93, -91.9}, {-90, -90}};
    for (const Case& c : cases) {
        TEnemyCar& car = CarOnItsLane(0, 0, 300, 3.0);
        car.TurnRate = 0.5;
        car.Grip = 0.8;
        car.Direction = c.Direction;
        car.DoMove(0);
        EXPECT_NEAR(car.Direction, c.After, 1e-9) << c.Direction;
        EXPECT_FLOAT_EQ(car.DirectionArrow->Angle, static_cast<float>(car.Direction));
        car.Remove();
    }
}

TEST_F(SteeringTest, AnArmedCarFiresOnlyInTheScreenBand) {
    TEnemyCar& car = CarOnItsLane(0, 4, 300, 3.0);
    car.FireInterval = 50;
    std::vector<int> shotFrames;
    auto frame = [&](int n, double y) {
        const uint64_t mark = SpriteMark();
        car.Y = static_cast<float>(y);
        Hold(car);
        car.DoMove(0);
        if (!Fresh<TEnemyPula>(mark).empty()) shotFrames.push_back(n);
    };
    for (int n = 1; n <= 120; ++n) frame(n, 300);
    EXPECT_EQ(shotFrames, (std::vector<int>{50, 100}));
    const int cooldown = car.FireCooldown;
    for (int n = 0; n < 30; ++n) frame(0, -100);   // above the screen: the count stands
    EXPECT_EQ(car.FireCooldown, cooldown);
    shotFrames.clear();
    for (int n = 121; n <= 200; ++n) frame(n, 300);
    EXPECT_EQ(shotFrames, (std::vector<int>{150, 200}));
}

TEST_F(SteeringTest, AnUnarmedCarNeverFires) {
    TEnemyCar& car = CarOnItsLane(1, 2, 300, 3.0);
    const uint64_t mark = SpriteMark();
    for (int n = 0; n < 300; ++n) {
        car.Y = 300;
        Hold(car);
        car.DoMove(0);
    }
    EXPECT_TRUE(Fresh<TEnemyPula>(mark).empty());
}

TEST_F(SteeringTest, APoliceCarSoundsItsSirenInItsBandAndAWreckIsSilent) {
    TEnemyCar& police = CarOnItsLane(6, 0, 300, 3.0);
    police.FireInterval = 10000;
    std::vector<int> sirens;
    for (int n = 1; n <= 140; ++n) {
        const int before = Plays("siren");
        police.Y = 300;
        Hold(police);
        police.DoMove(0);
        if (Plays("siren") > before) sirens.push_back(n);
    }
    EXPECT_EQ(sirens, (std::vector<int>{11, 72, 133}));
    // Its lights ride either side of the heading.
    EXPECT_NEAR(police.Lights[0]->X, police.X + 0.15 * police.Width + 38 * CosDeg(-90 + 22), 1e-3);
    EXPECT_NEAR(police.Lights[1]->X, police.X + 0.15 * police.Width + 38 * CosDeg(-90 - 22), 1e-3);

    police.Hit(100);
    const int before = Plays("siren");
    for (int n = 0; n < 140; ++n) {
        police.Y = 300;
        police.DoMove(0);
    }
    EXPECT_EQ(Plays("siren"), before);
}

TEST_F(SteeringTest, AWreckExplodesInItsSixteenthAndTwentyFirstUpdate) {
    TEnemyCar& car = CarOnItsLane(2, 0, 300, 3.0);
    car.Hit(100);
    ASSERT_TRUE(car.Wrecked);
    std::vector<int> explosions;
    for (int n = 1; n <= 40; ++n) {
        const uint64_t mark = SpriteMark();
        const double px = car.PivotX(), py = car.PivotY();
        car.DoMove(0);
        for (TExplose* e : Fresh<TExplose>(mark)) {
            explosions.push_back(n);
            EXPECT_EQ(PictureOf(*e), "explose2");
            const double ex = e->X + e->Width / 2, ey = e->Y + e->Height / 2;
            EXPECT_GE(ex, px - 20 - 1);
            EXPECT_LT(ex, px + 20 + 1);
            EXPECT_GE(ey, py - 60 - 1);
            EXPECT_LT(ey, py - 20 + 1);
        }
    }
    EXPECT_EQ(explosions, (std::vector<int>{16, 21}));
    EXPECT_EQ(car.WreckTicks, 30);
}

TEST_F(SteeringTest, AWreckBrakesToAStandAndCreepsOnlyAtFullThrottle) {
    TEnemyCar& car = CarOnItsLane(2, 0, 300, 3.0);
    car.Hit(100);
    car.Speed = 3;
    double last = car.Speed;
    int frames = 0;
    while (car.Speed > 0.1 && frames < 2000) {
        car.DoMove(0);
        EXPECT_LT(car.Speed, last);
        last = car.Speed;
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    // Fallen behind its line, it is asked to accelerate and braked again in turn.
    Form->FEnemyLines->LineY[car.Line] = car.Y - 500;
    for (int n = 0; n < 20; ++n) {
        car.DoMove(0);
        EXPECT_LE(car.Speed, 0.11);
        EXPECT_GE(car.Speed, 0);
    }
    GameState = gsCrash;
    for (int n = 0; n < 4; ++n) car.DoMove(0);
    const float y = car.Y;
    for (int n = 0; n < 20; ++n) car.DoMove(0);
    EXPECT_NEAR(car.Y, y, 0.06);
    EXPECT_LE(car.Speed, 0.1);
}

TEST_F(SteeringTest, DamageSmokeStopsUnderTheTimesUpOverlayAndTheThrottleHalves) {
    TEnemyCar& car = CarOnItsLane(3, 0, 300, 3.0);
    car.Health = 10;   // below half of 25
    uint64_t mark = SpriteMark();
    for (int n = 0; n < 6; ++n) {
        Hold(car);
        car.DoMove(0);
    }
    EXPECT_EQ(Fresh<TFireSmoke>(mark).size(), 2u);   // frames 1 and 4
    EXPECT_EQ(car.Throttle, 1.0);

    GameState = gsTimesUp;
    mark = SpriteMark();
    for (int n = 0; n < 6; ++n) {
        Hold(car);
        car.DoMove(0);
    }
    EXPECT_TRUE(Fresh<TFireSmoke>(mark).empty());
    EXPECT_EQ(car.Throttle, 0.5);
}

TEST_F(SteeringTest, ACarLeavingTheBandIsRemovedAtTheEndOfItsUpdate) {
    for (double y : {1100.5, -2200.5}) {
        TEnemyCar& car = CarOnItsLane(1, 0, 300, 0.0);
        car.Y = static_cast<float>(y);
        Hold(car);
        car.Speed = 0;
        car.DoMove(0);
        EXPECT_TRUE(car.IsDead) << y;
        EXPECT_FALSE(Form->FEnemySlotUsed[0]);
        EXPECT_EQ(Form->FEnemyCount, 0);
    }
    TEnemyCar& stays = CarOnItsLane(1, 0, 300, 0.0);
    stays.Y = 1099.5f;
    Hold(stays);
    stays.Speed = 0;
    stays.DoMove(0);
    EXPECT_FALSE(stays.IsDead);
}

// ---- Bumps ----

TEST_F(SteeringTest, TwoTouchingOpponentsArePushedApartAndTurnTowardEachOthersTravel) {
    TEnemyCar& a = MakeCar(1, 0, 300, 300, 0);
    TEnemyCar& b = MakeCar(1, 0, 300, 300, 1);
    Form->FEnemyCount = 2;
    a.X = static_cast<float>(300 - a.Width / 2);
    b.X = static_cast<float>(310 - b.Width / 2);
    a.Y = b.Y = static_cast<float>(300 - a.Height / 2);
    a.Speed = 3;
    a.Direction = a.Heading = -90;
    b.Speed = 3;
    b.Direction = b.Heading = 0;   // driving right
    a.UpdateCorners();
    b.UpdateCorners();
    const float ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
    a.CheckCollisions();
    b.CheckCollisions();
    EXPECT_TRUE(a.Contact[1]);
    EXPECT_TRUE(b.Contact[0]);
    // a: n = (-1, 0), v = (0, -1): 1.5 px left; e1 x e2 = 0 * 0 - (-3) * 3 > 0.
    EXPECT_NEAR(a.X, ax - 1.5, 1e-4);
    EXPECT_NEAR(a.Y, ay, 1e-4);
    EXPECT_DOUBLE_EQ(a.Heading, -88.5);
    EXPECT_DOUBLE_EQ(a.Direction, -88.5);
    // b, after a moved: n points right, v = (1, 0): 3 px right; it turns the other way.
    EXPECT_NEAR(b.X, bx + 3, 1e-4);
    EXPECT_NEAR(b.Y, by, 1e-4);
    EXPECT_DOUBLE_EQ(b.Heading, -1.5);
    EXPECT_DOUBLE_EQ(a.Speed, 3);
}

TEST_F(SteeringTest, ParallelOrStandingCarsOnlySeparateAndEqualCentresGoOneWay) {
    TEnemyCar& a = MakeCar(1, 0, 300, 300, 0);
    TEnemyCar& b = MakeCar(1, 0, 300, 300, 1);
    a.X = b.X;
    a.Y = b.Y;
    a.Speed = 0;
    b.Speed = 0;
    const float ax = a.X, ay = a.Y;
    a.Bump(1);
    // Same centre: n = (1, 1); standing: v = (0, 0).
    EXPECT_NEAR(a.X, ax + 1.5, 1e-4);
    EXPECT_NEAR(a.Y, ay + 1.5, 1e-4);
    EXPECT_DOUBLE_EQ(a.Heading, -90);
    a.Speed = 2;
    b.Speed = 4;
    a.Direction = b.Direction = -90;
    a.Bump(1);
    EXPECT_DOUBLE_EQ(a.Heading, -90);
    EXPECT_DOUBLE_EQ(a.Direction, -90);
}

TEST_F(SteeringTest, AnInvulnerableBikeDoesNotPushTheCar) {
    TPlayer& bike = *Form->FPlayer;
    TEnemyCar& car = MakeCar(1, 0, 300, 300, 0);
    Form->FEnemyCount = 1;
    bike.X = static_cast<float>(car.X + car.Width / 2 - bike.Width / 2);
    bike.Y = static_cast<float>(car.Y + car.Height / 2 - bike.Height / 2 + 20);
    bike.UpdateCorners();
    car.UpdateCorners();
    const float x = car.X, y = car.Y;
    bike.Invulnerable = true;
    car.CheckCollisions();
    EXPECT_TRUE(car.PlayerContact);
    EXPECT_EQ(car.X, x);
    EXPECT_EQ(car.Y, y);
    bike.Invulnerable = false;
    car.CheckCollisions();
    EXPECT_LT(car.Y, y);   // pushed up, away from the bike below
}

// ---- Steering: target and speed ----

TEST_F(SteeringTest, OnItsLaneLineHeadingAtTheTargetTheCarHoldsItsCourse) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    // Ahead of its line and slow: the target-angle rule decides, and asks for speed.
    Form->FEnemyLines->LineY[car.Line] = car.Y + 100;
    car.Speed = 1.5;
    car.Steer();
    EXPECT_DOUBLE_EQ(car.Heading, -90);
    EXPECT_FLOAT_EQ(car.TargetArrow->Angle, -90);
    EXPECT_DOUBLE_EQ(car.Acceleration, car.Accel);
}

TEST_F(SteeringTest, ATargetToTheRightTurnsTheCarRightUntilItPointsThere) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    const double kx = car.X + car.Width / 2.0, ky = car.Y + car.Height / 2.0;
    Form->FWaypoints[3].X = kx + 100 - Form->FLaneOffsets[0][0];
    Form->FWaypoints[3].Y = ky - 300;
    const double aim = std::atan2(-300.0, 100.0) * 180 / 3.14159265358979323846;
    car.Steer();
    EXPECT_GT(car.Heading, -90);
    // Turned on, it stops turning within about half a degree of the target.
    for (int n = 0; n < 200; ++n) car.Steer();
    EXPECT_NEAR(car.Heading, aim, 0.6 + car.TurnRate);
    const double held = car.Heading;
    car.Steer();
    EXPECT_DOUBLE_EQ(car.Heading, held);
}

struct StationCase {
    const char* What;
    double Offset;   // car Y - line Y
    double Speed;
    int Expect;      // +1 accelerate, -1 brake, 0 line speed
};

TEST_F(SteeringTest, TheSpawnLineGovernsTheSpeed) {
    const StationCase cases[] = {
        {"25 behind accelerates", 25, 5.0, +1},
        {"10 off takes the line's speed", 10, 1.0, 0},
        {"25 ahead at 3 brakes", -25, 3.0, -1},
        {"25 ahead at 1.5: the target rule accelerates", -25, 1.5, +1},
    };
    for (const StationCase& c : cases) {
        TEnemyCar& car = CarOnItsLane(1, 0, 300, 4.0);
        Form->FEnemyLines->LineY[car.Line] = car.Y - c.Offset;
        car.Speed = c.Speed;
        car.Acceleration = 0.123;
        car.Steer();
        SCOPED_TRACE(c.What);
        if (c.Expect > 0) { EXPECT_DOUBLE_EQ(car.Acceleration, car.Accel); }
        if (c.Expect < 0) { EXPECT_DOUBLE_EQ(car.Acceleration, -car.BrakeDecel); }
        if (c.Expect == 0) {
            EXPECT_DOUBLE_EQ(car.Speed, 4.0);
            EXPECT_DOUBLE_EQ(car.Acceleration, 0.123);   // the last call's stays in force
        }
        car.Remove();
    }
}

struct TurnSpeedCase {
    double Off;      // degrees between the heading and the target
    double Speed;
    bool Brakes;
};

// The target-angle rule alone (no spawn line to keep station with).
TEST_F(SteeringTest, ACarSlowsForATurn) {
    const TurnSpeedCase cases[] = {{95, 2.5, true},   {95, 1.5, false}, {45, 4.6, true},
                                   {45, 4.5, false},  {5, 9.0, false},  {30, 4.3, true},
                                   {30, 4.2, false}};
    for (const TurnSpeedCase& c : cases) {
        TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
        TEnemyLines* lines = Form->FEnemyLines;
        Form->FEnemyLines = nullptr;
        const double kx = car.X + car.Width / 2.0, ky = car.Y + car.Height / 2.0;
        const double d = -90 + c.Off;
        Form->FWaypoints[3].X = kx + 500 * CosDeg(d) - Form->FLaneOffsets[0][0];
        Form->FWaypoints[3].Y = ky + 500 * SinDeg(d);
        car.Speed = c.Speed;
        car.MaxSpeed = 20;
        car.Steer();
        EXPECT_DOUBLE_EQ(car.Acceleration, c.Brakes ? -car.BrakeDecel : car.Accel)
            << c.Off << " at " << c.Speed;
        Form->FEnemyLines = lines;
        car.Remove();
    }
}

TEST_F(SteeringTest, TheTargetWaypointAdvancesAndWrapsToTheFirst) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    const double ky = car.Y + car.Height / 2.0;
    Form->FWaypoints[3].Y = ky - 150;   // within 200 px
    car.Steer();
    EXPECT_EQ(car.TargetWaypoint, 4);
    car.TargetWaypoint = Form->FWaypointCount;
    Form->FWaypoints[Form->FWaypointCount].Y = ky - 100;
    car.Steer();
    EXPECT_EQ(car.TargetWaypoint, 1);
    // A spawn near the road's end aims past the last waypoint: it wraps the same way.
    car.TargetWaypoint = Form->FWaypointCount + 1;
    car.ChooseLane();
    EXPECT_EQ(car.TargetWaypoint, 1);
}

// ---- Lane behaviours ----

class LaneTest : public SteeringTest {
protected:
    // The bike's corner centre at `dx` from the road axis at its waypoint (3).
    void PutBikeAt(double dx, double y = 2000) {
        TPlayer& bike = *Form->FPlayer;
        const double cx = Form->FWaypoints[3].X + dx;
        for (TCarCorner& c : bike.Corners) {
            c.X = cx;
            c.Y = y;
        }
        bike.Corners[0].X -= 5;
        bike.Corners[1].X -= 5;
        bike.Corners[2].X += 5;
        bike.Corners[3].X += 5;
    }
    void SetPieces(int type) {
        for (int k = 1; k <= Form->FWaypointCount; ++k) Form->FWaypoints[k].PieceType = type;
    }
};

TEST_F(LaneTest, TheBikesLaneIsTheNearestLanePoint) {
    SetPieces(1);   // two-lane straight: +60, +170, -60, -170
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    car.Behaviour = 3;   // follows the bike: shows its lane
    struct Case { double Dx; int Lane; };
    for (const Case c : {Case{-60, 2}, Case{115, 0}, Case{-115, 2}, Case{170, 1}, Case{-400, 3}}) {
        PutBikeAt(c.Dx);
        car.ChooseLane();
        EXPECT_EQ(car.Lane, c.Lane) << c.Dx;
    }
}

TEST_F(LaneTest, BehaviourOneChangesLanesEveryPeriod) {
    SetPieces(2);   // three-lane straight: the other lane of the same side
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    car.Behaviour = 1;
    car.LanePeriod = 300;
    car.LaneTimer = 1;
    car.Lane = 0;
    std::vector<int> changes;
    for (int n = 1; n <= 900; ++n) {
        const int lane = car.Lane;
        car.ChooseLane();
        if (car.Lane != lane) changes.push_back(n);
    }
    EXPECT_EQ(changes, (std::vector<int>{300, 600, 900}));
    EXPECT_EQ(car.Lane, 1);
    car.Lane = 3;
    car.LaneTimer = 300;
    car.ChooseLane();
    EXPECT_EQ(car.Lane, 2);
}

struct AvoidCase {
    int Piece, BikeLaneDx, Car, Expect;
};

TEST_F(LaneTest, BehaviourTwoAvoidsAndThreeFollowsTheBike) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    // Bike lane offsets: piece 1 lane 1 is +170, piece 0 lane 2 is -42, piece 2 lane 0 +167, lane 3 -250.
    const AvoidCase avoid[] = {{1, 170, 1, 0}, {0, -42, 3, 1}, {0, -42, 0, 0}, {1, 170, 2, 2}};
    for (const AvoidCase& c : avoid) {
        SetPieces(c.Piece);
        PutBikeAt(c.BikeLaneDx);
        car.Behaviour = 2;
        car.Lane = c.Car;
        car.ChooseLane();
        EXPECT_EQ(car.Lane, c.Expect) << "avoid " << c.Piece << " " << c.Car;
    }
    const AvoidCase follow[] = {{0, -42, 0, 2}, {1, 170, 3, 1}, {2, 167, 2, 2}, {2, -250, 2, 3}};
    for (const AvoidCase& c : follow) {
        SetPieces(c.Piece);
        PutBikeAt(c.BikeLaneDx);
        car.Behaviour = 3;
        car.Lane = c.Car;
        car.ChooseLane();
        EXPECT_EQ(car.Lane, c.Expect) << "follow " << c.Piece << " " << c.Car;
    }
}

TEST_F(LaneTest, BehaviourFourZigZagsInTheBikesLane) {
    SetPieces(0);
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    car.Behaviour = 4;
    car.Lane = 0;
    PutBikeAt(42);   // lane 0
    car.X = static_cast<float>(Form->FWaypoints[3].X + 42 - 10);   // the left edge near the lane point
    car.ZigTimer = 1;
    std::string orders;
    for (int n = 0; n < 120; ++n) {
        car.ChooseLane();
        orders += car.SteerOverride == 1 ? 'L' : car.SteerOverride == 0 ? 'R' : '-';
    }
    const std::string cycle = std::string(20, 'L') + std::string(39, 'R') + "-";
    EXPECT_EQ(orders, cycle + cycle);
    EXPECT_TRUE(car.InPlayerLane);

    PutBikeAt(-42);
    car.ChooseLane();
    EXPECT_FALSE(car.InPlayerLane);
    EXPECT_EQ(car.SteerOverride, -1);
    EXPECT_EQ(car.ZigTimer, 1);
}

TEST_F(LaneTest, APoliceCarRamsTheBikeFromTheSide) {
    SetPieces(0);
    TEnemyCar& police = CarOnItsLane(6, 0, 300, 3.0);
    police.Behaviour = 5;   // a police car's own
    police.Lane = 0;
    const double laneX = Form->FWaypoints[3].X + 42;
    police.X = static_cast<float>(laneX - 20);
    const double level = police.Y + police.Height / 2;
    struct Case { double BikeDx; double BikeY; int Order; };
    const Case cases[] = {
        {-150, level, 1},            // bike to the left: turn left
        {+100, level, 0},            // to the right: turn right
        {-250, level, -1},           // 200 px or more away
        {-150, police.Y - 5.0, -1},  // not level with the car
    };
    for (const Case& c : cases) {
        PutBikeAt(laneX - 20 - Form->FWaypoints[3].X + c.BikeDx, c.BikeY);
        police.ChooseLane();
        EXPECT_EQ(police.SteerOverride, c.Order) << c.BikeDx;
    }
    // The order steers the car while it is on the screen.
    PutBikeAt(laneX - 20 - Form->FWaypoints[3].X - 150, level);
    police.ChooseLane();
    police.Steer();
    EXPECT_LT(police.Heading, -90);
}

// ---- Look-ahead ----

TEST_F(SteeringTest, AnOpponentAheadAndToTheRightTurnsTheCarLeft) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0, 0);
    TEnemyCar& other = MakeCar(1, 0, 400, 300, 1);
    Form->FEnemyCount = 2;
    const TSensor& s2 = car.Sensors[2];
    // The other car's corners around a point 30 px right of the sensor.
    other.X = static_cast<float>(s2.X + 30 - other.Width / 2);
    other.Y = static_cast<float>(s2.Y - other.Height * other.OriginY);
    other.UpdateCorners();
    car.LookAhead();
    EXPECT_TRUE(car.Sensors[2].TurnLeft);
    EXPECT_FALSE(car.Sensors[2].TurnRight);
    car.Steer();
    EXPECT_LT(car.Heading, -90);
    EXPECT_FALSE(car.Sensors[2].TurnLeft);

    // Mirrored: to the left turns it right; the bike, tested last, wins over the opponent.
    car.Heading = car.Direction = -90;
    other.X = static_cast<float>(s2.X - 30 - other.Width / 2);
    other.UpdateCorners();
    car.LookAhead();
    EXPECT_TRUE(car.Sensors[2].TurnRight);
    TPlayer& bike = *Form->FPlayer;
    bike.X = static_cast<float>(s2.X + 30 - bike.Width / 2);
    bike.Y = static_cast<float>(s2.Y - bike.Height * bike.OriginY);
    bike.UpdateCorners();
    car.LookAhead();
    EXPECT_TRUE(car.Sensors[2].TurnLeft);
    EXPECT_FALSE(car.Sensors[2].TurnRight);
}

TEST_F(SteeringTest, TheSensorsFollowTheCar) {
    TEnemyCar& car = CarOnItsLane(1, 0, 300, 3.0);
    car.Heading = 0;
    car.Angle = -90;
    car.UpdateSensors();
    const double px = car.X + car.Width / 2.0, py = car.Y + car.Height * car.OriginY;
    // Heading right: sensor 2 lies straight ahead to the right, sensor 4 to the left (up).
    EXPECT_NEAR(car.Sensors[2].X, px + car.Sensors[2].Radius, 1e-9);
    EXPECT_NEAR(car.Sensors[2].Y, py, 1e-9);
    EXPECT_NEAR(car.Sensors[4].X, px, 1e-9);
    EXPECT_NEAR(car.Sensors[4].Y, py - car.Sensors[4].Radius, 1e-9);
}

} // namespace
