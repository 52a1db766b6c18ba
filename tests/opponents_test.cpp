// Opponent cars: what the constructor makes of each kind, hits, wrecks and
// rewards, the guns of each kind, the police aim, removal, and the flame and
// police lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OpponentsFixture.h"
#include "platform/OmegaImageList.h"
#include "race/Pickups.h"
#include "race/TArrow.h"
#include "race/TBonusImage.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"
#include "race/TEnemyPula.h"
#include "race/TExplose.h"
#include "race/TFire.h"
#include "race/TPlamya.h"
#include "race/TPoliceLight.h"

namespace {

using namespace opponents_fixture;

// ---- Creation ----

struct KindCase {
    // One row of the table: the kind and variant asked for and what the constructor must make of
    // them. Variant also selects the tile, and for kinds 0 to 4 variant 4 pays more than the
    // others listed, such as 70 instead of 50 for kind 0.
    int Kind, Variant;
    const char* Picture;
    int Health, Reward;
    // Both ends are included. Kind 0 waits 50 plus a draw from 0..99, which gives 50..149.
    int FireMin, FireMax;   // FireInterval range; 0, 0: no guns
    // Mount 1 is GunMounts[0]: MountX and MountY count from 1, the array from 0.
    double Mount1Radius, Mount1Angle;
};

TEST_F(OpponentsTest, EachKindGetsItsPictureHitPointsRewardAndGuns) {
    const KindCase cases[] = {
        {0, 0, "car1", 10, 50, 50, 149, 26, -94},    {0, 4, "car1", 10, 70, 50, 149, 26, -94},
        {1, 2, "car2", 10, 80, 50, 129, 16, -90},    {1, 4, "car2", 10, 100, 50, 129, 16, -90},
        {2, 1, "car3", 20, 100, 10, 39, 15, -125},   {2, 4, "car3", 20, 140, 10, 39, 15, -125},
        {3, 3, "car4", 25, 120, 50, 59, 13, -90},    {3, 4, "car4", 25, 150, 50, 59, 13, -90},
        {4, 0, "car5", 30, 150, 50, 99, 18, -90},    {4, 4, "car5", 30, 180, 50, 99, 18, -90},
        {5, 2, "trucks", 20, 180, 0, 0, 0, 0},       {6, 0, "policecar", 25, 60, 50, 129, 6, 0},
        {6, 1, "policecar", 25, 60, 80, 159, 6, 0},
    };
    for (const KindCase& c : cases) {
        // The constructor adds to this count, so it starts from 0 for every row and must then be
        // exactly 1.
        Form->FEnemyCount = 0;
        TEnemyCar& car = MakeCar(c.Kind, c.Variant);
        SCOPED_TRACE(std::string(c.Picture) + " variant " + std::to_string(c.Variant));
        EXPECT_EQ(car.Kind, c.Kind);
        EXPECT_EQ(car.PatternIndex, c.Variant);
        EXPECT_EQ(PictureOf(car), c.Picture);
        EXPECT_EQ(car.Health, c.Health);
        EXPECT_EQ(car.Reward, c.Reward);
        EXPECT_EQ(car.Name, "enemycar");
        EXPECT_EQ(Form->FEnemyCount, 1);
        EXPECT_TRUE(car.Active);
        EXPECT_FALSE(car.Wrecked);
        EXPECT_DOUBLE_EQ(car.Speed, 3.0);
        EXPECT_DOUBLE_EQ(car.SpinDecay, 0.06);
        EXPECT_EQ(car.SirenTicks, 50);
        EXPECT_EQ(car.LaneTimer, 1);
        // The period is 300 plus a draw from 0..399, so 700 itself cannot occur.
        EXPECT_GE(car.LanePeriod, 300);
        EXPECT_LT(car.LanePeriod, 700);
        EXPECT_EQ(car.Slot, 0);
        EXPECT_EQ(car.Line, 1);
        EXPECT_EQ(car.TargetWaypoint, 3);
        ASSERT_NE(car.Flame, nullptr);
        EXPECT_FALSE(car.Flame->Visible);
        ASSERT_NE(car.TargetArrow, nullptr);
        EXPECT_EQ(car.TargetArrow->PatternIndex, 2);
        // The truck has no guns, and both its timers stay 0. An armed car starts its cooldown at
        // 1, so the two cases differ from the first update.
        if (c.FireMax == 0) {
            EXPECT_EQ(car.FireCooldown, 0);
            EXPECT_EQ(car.FireInterval, 0);
        } else {
            EXPECT_EQ(car.FireCooldown, 1);
            EXPECT_GE(car.FireInterval, c.FireMin);
            EXPECT_LE(car.FireInterval, c.FireMax);
            EXPECT_EQ(car.GunMounts[0].Radius, c.Mount1Radius);
            EXPECT_EQ(car.GunMounts[0].Angle, c.Mount1Angle);
        }
        EXPECT_EQ(car.CarriesBonus, c.Kind == 5);
        EXPECT_EQ(car.BonusIcon != nullptr, c.Kind == 5);
        EXPECT_EQ(car.Lights[0] != nullptr, c.Kind == 6);
        if (c.Kind == 6) {
            // Fixed for police cars and not drawn, which is why the replay in the next test has no
            // behaviour draw for them.
            EXPECT_EQ(car.Behaviour, 5);
            EXPECT_EQ(car.LightRadius, c.Variant == 0 ? 38 : 47);
            EXPECT_EQ(car.LightAngle, c.Variant == 0 ? 22 : 13);
            // The two lamps start at different strengths, so they pulse out of step from the
            // beginning.
            EXPECT_EQ(car.Lights[0]->Alpha, 200);
            EXPECT_EQ(car.Lights[1]->Alpha, 60);
        }
        if (c.Kind == 2) {
            EXPECT_TRUE(car.AlternateMount);
            EXPECT_EQ(car.GunMounts[3].Angle, -220);
        }
        // Gives back the slot and the line, so that the next row can again expect slot 0.
        car.Remove();
    }
}

// The constructor's draws, in order, replayed from the same seed.
TEST_F(OpponentsTest, TheDrawsComeInTheirOrder) {
    // Chooses the branch the constructor takes: here an ordinary car, below 0 for a truck and 3
    // for a police car.
    ForceCategory(1);
    const uint32_t seed = 12345;
    rtl::RandSeed = seed;
    TEnemyCar& car = *new TEnemyCar(Engine(), 300, 200, "enemy", 0, -90, 3, 1, 1);
    // The state of the generator after construction. If the replay ends on the same state, the
    // constructor made as many draws as listed here, and a draw added or dropped would show even
    // if no field revealed it.
    const uint32_t afterCar = rtl::RandSeed;
    rtl::RandSeed = seed;
    Random(1000);                                    // the category
    // The declarators of one declaration are evaluated from left to right, so the kind is drawn
    // before the variant. As arguments of a single call their order would be unspecified.
    const int kind = Random(5), variant = Random(4);
    const int period = Random(400), lane = Random(4), behaviour = Random(6);
    // Indexed by kind, as is intervalBase below. Kind 2 gets 10 + Random(30), so 10..39; kind 3
    // gets 50 + Random(10), so 50..59.
    static const int intervalRange[5] = {100, 80, 30, 10, 50};
    const int interval = Random(intervalRange[kind]);
    EXPECT_EQ(car.Kind, kind);
    EXPECT_EQ(car.PatternIndex, variant);
    EXPECT_EQ(car.LanePeriod, 300 + period);
    EXPECT_EQ(car.Lane, lane);
    EXPECT_EQ(car.Behaviour, behaviour);
    static const int intervalBase[5] = {50, 50, 10, 50, 50};
    EXPECT_EQ(car.FireInterval, intervalBase[kind] + interval);
    EXPECT_EQ(rtl::RandSeed, afterCar);   // and nothing more

    // A truck draws its pickup after its behaviour; a police car draws no behaviour.
    ForceCategory(0);
    rtl::RandSeed = seed;
    TEnemyCar& truck = *new TEnemyCar(Engine(), 300, 200, "enemy", 1, -90, 3, 2, 0);
    const uint32_t afterTruck = rtl::RandSeed;
    rtl::RandSeed = seed;
    // Results that are not compared must still be drawn, in the same order, so that
    // ChooseCarriedBonusKind starts from the state it had inside the constructor. A truck draws no
    // kind, as its category already settles it.
    Random(900);
    Random(4);
    Random(400);
    Random(4);
    Random(6);
    const int bonus = ChooseCarriedBonusKind();
    EXPECT_EQ(truck.BonusIcon->Kind, bonus);
    EXPECT_EQ(rtl::RandSeed, afterTruck);

    ForceCategory(3);
    rtl::RandSeed = seed;
    TEnemyCar& police = *new TEnemyCar(Engine(), 300, 200, "enemy", 3, -90, 3, 3, 0);
    const uint32_t afterPolice = rtl::RandSeed;
    rtl::RandSeed = seed;
    Random(1000);
    // Police cars have two variants instead of four. The variant also sets the base of the
    // interval: 50 for the first, giving 50..129, and 80 for the second, giving 80..159.
    const int pv = Random(2);
    const int pp = Random(400), pl = Random(4);
    const int pi = Random(80);
    EXPECT_EQ(police.PatternIndex, pv);
    EXPECT_EQ(police.LanePeriod, 300 + pp);
    EXPECT_EQ(police.Lane, pl);
    EXPECT_EQ(police.FireInterval, (pv == 0 ? 50 : 80) + pi);
    EXPECT_EQ(rtl::RandSeed, afterPolice);
}

// The car is built at the given X and moved sideways into its lane last, so the parts placed
// earlier keep the X from before. The expected flame position halves the width as a whole number:
// a width of 45 gives 300 - 22.5 + 22 = 299.5.
TEST_F(OpponentsTest, TheLaneOffsetComesAfterTheArrowsFlameAndSensors) {
    TEnemyCar& car = *new TEnemyCar(Engine(), 300, 200, "enemy", 0, -90, 3, 1, 1);
    const double offset = Form->FLaneOffsets[car.Lane][1];
    EXPECT_FLOAT_EQ(car.X + car.Width / 2, 300 + offset);
    EXPECT_FLOAT_EQ(car.Y + car.Height / 2, 200);
    // Created where the car stood before its lane: the flame centred there.
    EXPECT_NEAR(car.Flame->X + car.Flame->Width / 2,
                300 - car.Width / 2 + static_cast<int>(car.Width) / 2, 1e-3);
    EXPECT_DOUBLE_EQ(car.Sensors[2].X, 300);
    // Fifty above the top edge of the car, which is its front at a heading of -90. X stays 300
    // because the lane offset had not been added yet.
    EXPECT_DOUBLE_EQ(car.Sensors[2].Y, 200 - car.Height / 2 - 50);
    EXPECT_NEAR(car.Sensors[4].Radius, 0.7 * car.Height, 1e-4);
}

// ---- Hits, wrecks and the reward ----

TEST_F(OpponentsTest, AKindZeroCarTakesTwoBulletsAndTheThirdWrecksIt) {
    TEnemyCar& car = MakeCar(0, 0);
    // Compared as a difference, so explosions that already exist do not disturb the count.
    const int before = CountOf<TExplose>();
    car.Hit(5);
    EXPECT_EQ(car.Health, 5);
    car.Hit(5);
    // Reaching 0 does not wreck the car. A hit wrecks it only when the damage is greater than the
    // Health left: 10, 5, 0, and then 5 against 0.
    EXPECT_EQ(car.Health, 0);
    EXPECT_FALSE(car.Wrecked);
    EXPECT_EQ(CountOf<TExplose>(), before);   // 5 is not below half of 10
    car.Hit(5);
    EXPECT_TRUE(car.Wrecked);
    EXPECT_FALSE(car.Active);
    EXPECT_EQ(car.Health, 0);
    EXPECT_EQ(Score, 50);
    EXPECT_EQ(CountOf<TExplose>(), before + 1);
    // Hitting the wreck pays nothing more.
    car.Hit(5);
    car.Hit(20);
    EXPECT_EQ(Score, 50);
    EXPECT_EQ(Plays("carcrush"), 1);
}

TEST_F(OpponentsTest, CrossingHalfHitPointsExplodesOnce) {
    TEnemyCar& car = MakeCar(3, 0);   // 25 hit points, half 12.5
    std::vector<int> explosionsAfter;
    for (int shot = 1; shot <= 6; ++shot) {
        // Fresh returns the sprites created after this mark, so each shot is judged by its own
        // explosions and not by those of earlier shots.
        const uint64_t mark = SpriteMark();
        car.Hit(5);
        explosionsAfter.push_back(static_cast<int>(Fresh<TExplose>(mark).size()));
        if (shot == 3) {
            ASSERT_EQ(Fresh<TExplose>(mark).size(), 1u);
            EXPECT_EQ(PictureOf(*Fresh<TExplose>(mark)[0]), "explose2");
        }
    }
    // Health goes 20, 15, 10, 5, 0. The third shot crosses 12.5 and explodes once, the next two
    // are already below it, and the sixth finds 0 left and wrecks the car.
    EXPECT_EQ(explosionsAfter, (std::vector<int>{0, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(car.Wrecked);
    EXPECT_EQ(Score, 120);
}

TEST_F(OpponentsTest, RocketsAndHarmlessHits) {
    TEnemyCar& small = MakeCar(0, 4, 300, 200, 0);
    small.Hit(20);
    EXPECT_TRUE(small.Wrecked);
    // A wrecking hit leaves Health as it was: 20 against 10 is not subtracted, so the value does
    // not go negative.
    EXPECT_EQ(small.Health, 10);
    EXPECT_EQ(Score, 70);

    // Each car gets its own slot, the last argument, because the earlier ones have not been
    // removed.
    TEnemyCar& twenty = MakeCar(2, 0, 300, 200, 1);
    const uint64_t mark = SpriteMark();
    twenty.Hit(20);
    EXPECT_FALSE(twenty.Wrecked);
    // The damage equals the Health, so it is subtracted and the car survives at 0. The drop from
    // 20 to 0 passes half, which accounts for the single explosion.
    EXPECT_EQ(twenty.Health, 0);
    EXPECT_EQ(Fresh<TExplose>(mark).size(), 1u);

    // Damage of 0 or less must be ignored. Subtracting -5 would raise Health from 10 to 15.
    for (int damage : {0, -5}) {
        TEnemyCar& car = MakeCar(1, 0, 300, 200, 2);
        car.Hit(damage);
        EXPECT_EQ(car.Health, 10);
        EXPECT_FALSE(car.Wrecked);
        car.Remove();
    }
    EXPECT_EQ(Score, 70);
}

TEST_F(OpponentsTest, AWreckedTruckHandsOverItsPickupAndDarkens) {
    MakeBike();
    TEnemyCar& truck = MakeCar(5, 1);
    // The constructor drew the kind at random. Setting it here makes the outcome certain: the
    // money adds 100 points and plays the coin sound.
    truck.BonusIcon->Kind = pkMoney;
    // More than the 20 points of a truck, so one hit is enough. Exactly 20 would leave it running
    // at 0.
    truck.Hit(25);
    EXPECT_TRUE(truck.Wrecked);
    EXPECT_FALSE(truck.BonusIcon->Visible);
    EXPECT_TRUE(truck.Flame->Visible);
    EXPECT_EQ(truck.Red, 100);
    EXPECT_EQ(truck.Green, 100);
    EXPECT_EQ(truck.Blue, 100);
    // The reward for the wreck and the value of the pickup are paid separately, each with its own
    // sound.
    EXPECT_EQ(Score, 180 + 100);
    EXPECT_EQ(Plays("carcrush"), 1);
    EXPECT_EQ(Plays("coin"), 1);
}

TEST_F(OpponentsTest, AWreckedPoliceCarPutsOutItsLights) {
    TEnemyCar& police = MakeCar(6, 0);
    police.Hit(30);
    EXPECT_TRUE(police.Wrecked);
    EXPECT_FALSE(police.Lights[0]->Visible);
    EXPECT_FALSE(police.Lights[1]->Visible);
    EXPECT_EQ(Score, 60);
}

// ---- Removal ----

TEST_F(OpponentsTest, RemoveFreesTheSlotTheLineAndEverySprite) {
    TEnemyCar& police = MakeCar(6, 1, 300, 200, 4);
    // A second car in another slot shows that removing the first one frees only what belongs to
    // it.
    MakeCar(5, 0, 500, 200, 7);
    ASSERT_EQ(Form->FEnemyCount, 2);
    // The pointers are gathered first, as the car is about to give up its parts. They stay
    // readable after Remove() because the sprites are only marked until Engine().Dead() sweeps
    // them.
    std::vector<TSprite*> attached = {police.TargetArrow, police.HeadingArrow, police.DirectionArrow,
                                      police.FrontProbe, police.RearProbe,     police.Flame,
                                      police.Lights[0],  police.Lights[1],     &police};
    police.Remove();
    EXPECT_EQ(Form->FEnemyCount, 1);
    EXPECT_FALSE(Form->FEnemySlotUsed[4]);
    EXPECT_TRUE(Form->FEnemySlotUsed[7]);
    EXPECT_EQ(Form->FEnemyLines->LineCount[1], 0);
    for (TSprite* s : attached) EXPECT_TRUE(s->IsDead) << s->Name;
    // Removing it again counts nothing.
    police.Remove();
    // The second call must not count down again, or the truck still driving would be missing from
    // the total.
    EXPECT_EQ(Form->FEnemyCount, 1);

    TEnemyCar& truck = *Form->FEnemies[7];
    // Kept in a local, so the check below does not depend on what Remove() leaves in the field.
    TBonusImage* icon = truck.BonusIcon;
    truck.Remove();
    EXPECT_TRUE(icon->IsDead);
    EXPECT_EQ(Form->FEnemyCount, 0);
    // After the sweep no car, lamp, flame or pickup icon may remain; one that did would be a part
    // that Remove() failed to mark.
    Engine().Dead();
    EXPECT_EQ(CountOf<TEnemyCar>(), 0);
    EXPECT_EQ(CountOf<TPoliceLight>(), 0);
    EXPECT_EQ(CountOf<TPlamya>(), 0);
    EXPECT_EQ(CountOf<TBonusImage>(), 0);
}

// ---- Guns ----

TEST_F(OpponentsTest, AKindZeroCarSwingsItsRearGun) {
    TEnemyCar& car = MakeCar(0, 4);
    std::vector<double> angles;
    for (int shot = 0; shot < 5; ++shot) {
        const uint64_t mark = SpriteMark();
        // Position and angle are read before Fire(), because firing swings the mount to the angle
        // of the next shot.
        const double mx = car.MountX(1), my = car.MountY(1);
        angles.push_back(car.GunMounts[0].Angle);
        car.Fire();
        const auto shots = Fresh<TEnemyPula>(mark);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->Kind, 0);
        EXPECT_DOUBLE_EQ(shots[0]->Heading, car.Heading + 180);
        EXPECT_NEAR(shots[0]->X + shots[0]->Width / 2, mx, 1e-3);
        EXPECT_NEAR(shots[0]->Y + shots[0]->Height / 2, my, 1e-3);
        ASSERT_EQ(Fresh<TFire>(mark).size(), 1u);
        EXPECT_EQ(PictureOf(*Fresh<TFire>(mark)[0]), "fire2");
    }
    // The starting angle of -94 is used once. After that the gun goes back and forth between -90
    // and -82.
    EXPECT_EQ(angles, (std::vector<double>{-94, -90, -82, -90, -82}));
    EXPECT_EQ(Plays("gun"), 5);
}

TEST_F(OpponentsTest, AKindTwoCarAlternatesAndAddsASidePairToEveryFourthRearShot) {
    TEnemyCar& car = MakeCar(2, 4);
    for (int firing = 1; firing <= 16; ++firing) {
        const uint64_t mark = SpriteMark();
        const int gunsBefore = Plays("gun");
        // Read before firing, because Fire() switches to the other mount.
        const bool fromMount1 = car.AlternateMount;
        const double m1x = car.MountX(1), m2x = car.MountX(2);
        car.Fire();
        const auto shots = Fresh<TEnemyPula>(mark);
        // Even firings come from mount 2, and every fourth of those adds the pair: firings 8 and
        // 16 out of 16.
        const bool sidePair = firing % 8 == 0;
        SCOPED_TRACE(firing);
        EXPECT_EQ(fromMount1, firing % 2 == 1);
        ASSERT_EQ(shots.size(), sidePair ? 3u : 1u);
        EXPECT_EQ(shots[0]->Kind, 1);
        EXPECT_NEAR(shots[0]->X + shots[0]->Width / 2, fromMount1 ? m1x : m2x, 1e-3);
        // The pair shares one sound, so three bullets make two sounds and not three.
        EXPECT_EQ(Plays("gun") - gunsBefore, sidePair ? 2 : 1);
        if (sidePair) {
            EXPECT_DOUBLE_EQ(shots[1]->Heading, car.Heading - 90);
            EXPECT_DOUBLE_EQ(shots[2]->Heading, car.Heading + 90);
            EXPECT_EQ(shots[1]->Kind, 0);
        }
    }
}

TEST_F(OpponentsTest, KindsThreeAndFourFireFansAndTheRocketCarPlaysTheBazooka) {
    TEnemyCar& four = MakeCar(4, 4, 300, 200, 0);
    uint64_t mark = SpriteMark();
    four.Fire();
    auto shots = Fresh<TEnemyPula>(mark);
    // Three bullets fan out forwards at 0, +20 and -20 degrees, and one rocket, shot kind 2,
    // leaves to the rear. The bazooka sound replaces the gun sound for the whole volley.
    ASSERT_EQ(shots.size(), 4u);
    const double H = four.Heading;
    EXPECT_DOUBLE_EQ(shots[0]->Heading, H);
    EXPECT_DOUBLE_EQ(shots[1]->Heading, H + 20);
    EXPECT_DOUBLE_EQ(shots[2]->Heading, H - 20);
    EXPECT_EQ(shots[3]->Kind, 2);
    EXPECT_DOUBLE_EQ(shots[3]->Heading, H + 180);
    EXPECT_EQ(Plays("bazooka"), 1);
    EXPECT_EQ(Plays("gun"), 0);

    TEnemyCar& three = MakeCar(3, 4, 300, 200, 1);
    // Taken again so that the four shots of the first car are not counted with these.
    mark = SpriteMark();
    three.Fire();
    shots = Fresh<TEnemyPula>(mark);
    ASSERT_EQ(shots.size(), 6u);
    // The rear fan comes first, then the front one, each in the order middle, +20, -20. The six
    // bullets share two muzzle flashes and a single sound.
    const double expected[6] = {H + 180, H + 200, H + 160, H, H + 20, H - 20};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(shots[i]->Heading, expected[i]) << i;
    EXPECT_EQ(Fresh<TFire>(mark).size(), 2u);
    EXPECT_EQ(Plays("gun"), 1);
}

TEST_F(OpponentsTest, APoliceCarAimsAtTheBikeWithASpreadOfMinusFourToThree) {
    TPlayer& bike = MakeBike();
    // Aim is in degrees with Y growing downwards, so a bike below the car gives 90 and one above
    // it -90.
    struct Case { double Dx, Dy; double Aim; };
    // The bike's pivot relative to the police car's pivot.
    const Case cases[] = {{0, 200, 90}, {0, -200, -90}, {200, 0, 0}, {-200, 0, 180}, {100, 100, 45}};
    for (const Case& c : cases) {
        TEnemyCar& police = MakeCar(6, 0);
        // Works back from the pivot to the top left corner, so that the bike's pivot ends up
        // exactly (Dx, Dy) from that of the police car. Using the centre instead would shift the
        // angle, since the pivot height depends on OriginY.
        police.X = static_cast<float>(bike.PivotX() - c.Dx - police.Width / 2);
        police.Y = static_cast<float>(bike.PivotY() - c.Dy - police.Height * police.OriginY);
        for (int spread = 0; spread < 8; ++spread) {
            // Finds a seed whose next Random(8) gives this value, so the loop covers all eight
            // outcomes instead of hoping for them.
            rtl::RandSeed = SeedFor({{8, spread}});
            const uint64_t mark = SpriteMark();
            police.Fire();
            const auto shots = Fresh<TEnemyPula>(mark);
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0]->Kind, 1);
            // With an aim of 90 the headings run from 86 to 93. For an aim of 180 they run up to
            // 183, so the heading is not wrapped back to -177.
            EXPECT_NEAR(shots[0]->Heading, c.Aim - 4 + spread, 1e-3) << c.Dx << "," << c.Dy;
            EXPECT_NEAR(shots[0]->X + shots[0]->Width / 2, police.PivotX(), 1e-3);
        }
        police.Remove();
    }
    // The rocket of the second variant.
    TEnemyCar& rocket = MakeCar(6, 1);
    const uint64_t mark = SpriteMark();
    rocket.Fire();
    ASSERT_EQ(Fresh<TEnemyPula>(mark).size(), 1u);
    EXPECT_EQ(Fresh<TEnemyPula>(mark)[0]->Kind, 2);
}

TEST_F(OpponentsTest, TheTruckDoesNotFire) {
    TEnemyCar& truck = MakeCar(5, 0);
    const uint64_t mark = SpriteMark();
    truck.Fire();
    EXPECT_TRUE(Fresh<TEnemyPula>(mark).empty());
    // The silence matters too: a gun sound without a bullet would mean the firing code had run.
    EXPECT_TRUE(Log().empty());
}

// ---- The flame and the police lights ----

TEST_F(OpponentsTest, PoliceLightsPulseOutOfStep) {
    TPoliceLight zero(Engine(), 100, 100, 0), one(Engine(), 100, 100, 1);
    EXPECT_EQ(zero.PatternIndex, 0);
    EXPECT_EQ(one.PatternIndex, 1);
    EXPECT_EQ(zero.Z, 55);
    EXPECT_EQ(PictureOf(zero), "policelights");
    std::vector<int> a0, a1;
    // Sixty updates are more than one cycle of 42, which leaves 18 pairs for the comparison at the
    // end.
    for (int i = 0; i < 60; ++i) {
        zero.DoMove(0);
        one.DoMove(0);
        a0.push_back(zero.Alpha);
        a1.push_back(one.Alpha);
    }
    // The first lamp starts at 200 and gains 10 an update. It stays at 240 for two updates before
    // it fades.
    EXPECT_EQ(std::vector<int>(a0.begin(), a0.begin() + 6), (std::vector<int>{210, 220, 230, 240, 240, 230}));
    // The second lamp starts at 60, so it needs 18 updates to reach 240: 60 + 18 * 10. Counting
    // from 0, that is index 17.
    EXPECT_EQ(a1[17], 240);
    EXPECT_EQ(a1[16], 230);
    // 40 is the bottom, held for one frame; a cycle is 42 frames.
    EXPECT_EQ(*std::min_element(a0.begin(), a0.end()), 40);
    for (int i = 0; i + 42 < 60; ++i) EXPECT_EQ(a0[i], a0[i + 42]) << i;
}

TEST_F(OpponentsTest, TheFlameLoopsItsNineTilesEveryThirdFrame) {
    TPlamya flame(Engine(), 100, 100);
    // Hidden until a wreck shows it, yet the tiles below advance all the same, so the animation
    // does not depend on visibility.
    EXPECT_FALSE(flame.Visible);
    EXPECT_EQ(flame.Alpha, 230);
    EXPECT_EQ(flame.Z, 55);
    EXPECT_EQ(flame.OriginX, 0.0f);
    EXPECT_EQ(flame.OriginY, 0.5f);
    EXPECT_FLOAT_EQ(flame.X + flame.Width / 2, 100);
    std::vector<int> tiles;
    for (int i = 0; i < 30; ++i) {
        flame.DoMove(0);
        tiles.push_back(flame.PatternIndex);
    }
    // The first step at the third update, then every three; tile 8 goes back to 0.
    EXPECT_EQ(tiles[1], 0);
    // Tile k first shows at index 3k - 1: tile 1 at 2, tile 2 at 5, tile 8 at 23. The ninth step,
    // at index 26, returns to tile 0, so one loop takes 27 updates.
    EXPECT_EQ(tiles[2], 1);
    EXPECT_EQ(tiles[5], 2);
    EXPECT_EQ(tiles[26], 0);
    EXPECT_EQ(tiles[23], 8);
}

} // namespace
