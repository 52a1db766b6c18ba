// The rider's weapons: rate of fire over held frames, the firing pictures,
// the muzzle point with the lean, and what one shot of each weapon makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/Angles.h"
#include "race/Geometry.h"
#include "race/TFire.h"
#include "race/TPlayer.h"
#include "race/TPlayerPula.h"
#include "support/GameDriver.h"

namespace {

// Checks shooting at two levels. The fixture tests arm a single bike by writing its weapon fields,
// then either call Fire() for one shot or step DoMove() with the key array set, and judge the
// result from the sound log, the rider's picture and the sprites in the engine. Intervals and
// muzzle angles come from one table indexed by weapon number, so a row's position and its Weapon
// must agree. The last two tests run the whole game through TGameDriver with key presses and count
// sprites by name.
struct TWeaponSpec {
    int Weapon;
    // The name to look for in the play log; HeldFrame() recognises a shot by it.
    const char* Sound;
    const char* Picture;
    // Held frames from one shot to the next: 60 puts the gun's shots on frames 1, 61 and 121.
    int FireInterval;
    // In degrees, added to the sprite's Angle, not to its Heading; see Muzzle().
    double MuzzleAngle;
};

// What the bike carries after a pickup (the gun is the standing weapon).
constexpr TWeaponSpec Weapons[4] = {
    {0, "gun", "biker2", 60, 105.0},
    {1, "shotgun", "biker3", 80, 102.0},
    {2, "rifle", "biker4", 20, 102.0},
    {3, "bazooka", "biker5", 120, 103.0},
};

// SetUp leaves the bike upright and racing, so a test need only arm it to shoot. The key flags and
// the cooldown carry over between helper calls, which lets repeated HeldFrame() calls act as one
// long press.
class WeaponsTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        Bike = &MakeBike();
        Bike->PatternIndex = 3;   // upright
        Bike->Racing = true;
    }

    // As a pickup hands a weapon over.
    void Arm(int weapon) {
        const TWeaponSpec& w = Weapons[weapon];
        Bike->Weapon = w.Weapon;
        Bike->FireInterval = w.FireInterval;
        Bike->MuzzleAngle = w.MuzzleAngle;
        // Zero means ready: the next held frame fires, whatever wait the former weapon had left.
        Bike->FireCooldown = 0;
        // The gun gets 0 as the standing weapon; the others get far more ticks than the 241 held
        // frames of the longest loop.
        Bike->WeaponTicks = weapon == 0 ? 0 : 1000000;
    }

    // The log keeps growing during a test, so callers that want a single shot compare the count
    // before and after.
    int Plays(const std::string& name) {
        const auto& log = Form->Sound3D.PlayLog;
        return static_cast<int>(std::count(log.begin(), log.end(), name));
    }

    // One bike update with Ctrl held; true when it fired.
    bool HeldFrame() {
        KeysDown[vk::Control] = true;
        // The shot is read from the growth of the log for the weapon now carried, so a weapon
        // changed between two calls is judged by its own sound.
        const int before = Plays(Weapons[Bike->Weapon].Sound);
        // Set again before each update, so that every frame starts with the probe on the road.
        Bike->FrontProbe->OnRoad = true;
        Bike->DoMove(0);
        return Plays(Weapons[Bike->Weapon].Sound) > before;
    }

    // Clears the held flag, raises the released flag and runs one update, because the bike drops
    // its firing state and picture inside DoMove().
    void ReleaseFire() {
        KeysDown[vk::Control] = false;
        KeysReleased[vk::Control] = true;
        Bike->FrontProbe->OnRoad = true;
        Bike->DoMove(0);
    }

    std::string Picture() const { return Bike->Image ? Bike->Image->Name : ""; }

    // The muzzle point the bike's sprite gives for a radius and offset angle.
    TQuadPoint Muzzle(double R, double a) const {
        // For the upright gun with Angle -180 and no offset this is 105 - 180 + 0 = -75 degrees.
        const double t = Bike->MuzzleAngle + Bike->Angle + a;
        return {Bike->X + 0.5 * Bike->Width + R * CosDeg(t),
                Bike->Y + 0.3 * Bike->Height + R * SinDeg(t)};
    }

    // X and Y are the top left corner, so half the size is added; flashes and projectiles of
    // different sizes can then be held against the same muzzle point.
    static TQuadPoint Centre(const TSprite& s) {
        return {s.X + s.Width / 2.0, s.Y + s.Height / 2.0};
    }

    TPlayer* Bike = nullptr;
};

TEST_F(WeaponsTest, EachWeaponFiresOnceEveryIntervalOfHeldFrames) {
    for (const TWeaponSpec& w : Weapons) {
        SCOPED_TRACE(w.Sound);
        Arm(w.Weapon);
        std::vector<int> shots;
        // Two full intervals plus one frame leave room for exactly three shots: the rifle's 41
        // frames must fire on 1, 21 and 41.
        for (int frame = 1; frame <= 2 * w.FireInterval + 1; ++frame)
            if (HeldFrame()) shots.push_back(frame);
        EXPECT_EQ(shots, (std::vector<int>{1, 1 + w.FireInterval, 1 + 2 * w.FireInterval}));
        // Ends the long press, so the next weapon starts with a new one.
        ReleaseFire();
    }
}

TEST_F(WeaponsTest, ReleasingTheKeyKeepsTheCountAndRestoresTheRider) {
    Arm(0);
    ASSERT_TRUE(HeldFrame());
    EXPECT_EQ(Picture(), "biker2");
    EXPECT_TRUE(Bike->Firing);
    // With the shot before them these make 31 held frames, about half of the gun's wait of 60.
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(HeldFrame());

    ReleaseFire();
    EXPECT_EQ(Picture(), "biker1");
    EXPECT_FALSE(Bike->Firing);
    // Frames without the key do not count toward the next shot.
    for (int i = 0; i < 100; ++i) {
        Bike->FrontProbe->OnRoad = true;
        Bike->DoMove(0);
    }

    // Counts the held frames that do not fire; the limit of 100 ends the test if the shot never
    // comes.
    int held = 0;
    while (!HeldFrame()) ASSERT_LT(++held, 100);
    // 29 waiting frames and then the shot make 30, and 31 + 30 = 61, the frame on which an
    // unbroken press would have fired again.
    EXPECT_EQ(held + 1, 30);   // 31 held frames went before the release
    EXPECT_EQ(Picture(), "biker2");
}

TEST_F(WeaponsTest, NoShotWithoutTheRaceOrInASpin) {
    // Arming zeroes the cooldown, so the first refusal cannot be put down to a wait.
    Arm(0);
    Bike->Racing = false;
    EXPECT_FALSE(HeldFrame());
    Bike->Racing = true;
    Bike->Spinning = true;
    Bike->SpinRate = 10;
    EXPECT_FALSE(HeldFrame());
    EXPECT_EQ(CountOf<TPlayerPula>(), 0);
    EXPECT_EQ(CountOf<TFire>(), 0);
}

TEST_F(WeaponsTest, ShotgunSpreadsFourPelletsAroundTheHeading) {
    Arm(1);
    // Called directly, without the key handling in DoMove(), to look at exactly one shot.
    Bike->Fire();
    EXPECT_EQ(Plays("shotgun"), 1);
    const auto flashes = All<TFire>();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->Image->Name, "fire2");
    EXPECT_FLOAT_EQ(flashes[0]->Angle, static_cast<float>(Bike->Heading + 90));

    const auto pellets = All<TPlayerPula>();
    ASSERT_EQ(pellets.size(), 4u);
    // In the order the pellets are made: a heading of -90 gives -86, -94, -80 and -100.
    const double offsets[4] = {+4, -4, +10, -10};
    const TQuadPoint m = Muzzle(50, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pellets[i]->Kind, 1);
        EXPECT_DOUBLE_EQ(pellets[i]->Heading, Bike->Heading + offsets[i]) << i;
        EXPECT_NEAR(Centre(*pellets[i]).X, m.X, 1e-4);
        EXPECT_NEAR(Centre(*pellets[i]).Y, m.Y, 1e-4);
    }
}

TEST_F(WeaponsTest, OneShotOfEachWeaponMakesItsFlashAndProjectiles) {
    struct Case { int Weapon; int Pulas; const char* Flash; };
    // The shotgun is missing because its four pellets have a test of their own.
    for (const Case c : {Case{0, 1, "fire1"}, Case{2, 1, "fire3"}, Case{3, 1, "fire4"}}) {
        SCOPED_TRACE(c.Weapon);
        Arm(c.Weapon);
        Bike->Fire();
        const auto flashes = All<TFire>();
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0]->Image->Name, c.Flash);
        const auto pulas = All<TPlayerPula>();
        ASSERT_EQ(static_cast<int>(pulas.size()), c.Pulas);
        EXPECT_EQ(pulas[0]->Kind, c.Weapon);
        // The rifle scatters its bullets at random, so its heading is checked by range in the next
        // test.
        if (c.Weapon != 2) {
            EXPECT_DOUBLE_EQ(pulas[0]->Heading, Bike->Heading);
        }
        // Both steps are needed: the sprites are marked dead first, then the engine clears them
        // out. Otherwise the next weapon would find this one's flash and fail the count of one.
        for (TSprite* s : Engine().Sprites()) if (s != Bike) s->Dead();
        Engine().Dead();
    }
}

TEST_F(WeaponsTest, RifleSpreadsInTenthsOfADegreeFromMinus2_6ToPlus2_5) {
    Arm(2);
    std::set<int> tenths;
    for (int shot = 0; shot < 400; ++shot) {
        Bike->FireCooldown = 0;
        Bike->Fire();
        const auto pulas = All<TPlayerPula>();
        ASSERT_EQ(pulas.size(), 1u);
        // Scaled to tenths, so an offset of -1.3 degrees becomes -13 and must be a whole number
        // apart from rounding.
        const double d = (pulas[0]->Heading - Bike->Heading) * 10;
        EXPECT_NEAR(d, std::round(d), 1e-9);
        tenths.insert(static_cast<int>(std::lround(d)));
        // Only the bullet is removed, since the flashes are not counted here.
        pulas[0]->Dead();
        Engine().Dead();
    }
    // The range from -26 to 25 holds 52 values. With an even draw, 400 shots hit each about eight
    // times, so both ends should turn up.
    EXPECT_EQ(*tenths.begin(), -26);
    EXPECT_EQ(*tenths.rbegin(), 25);
    EXPECT_GT(tenths.size(), 40u);
}

TEST_F(WeaponsTest, MuzzleFollowsTheLeanButNotTheFlight) {
    struct Case { int Weapon; int Tile; double R, a; };
    // Radius and offset angle per tile: tile 3 is upright with offset 0, the tiles below it swing
    // the muzzle by a positive angle and those above it by a negative one.
    const Case cases[] = {
        {0, 3, 40, 0}, {0, 0, 47, 26}, {0, 6, 40, -27}, {1, 0, 57, 23}, {1, 5, 50, -14},
        {2, 1, 55, 10}, {2, 6, 55, -23}, {3, 2, 45, 15}, {3, 4, 45, -15}, {3, 6, 45, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.Weapon << " tile " << c.Tile);
        Arm(c.Weapon);
        Bike->PatternIndex = c.Tile;
        Bike->Fire();
        const TQuadPoint m = Muzzle(c.R, c.a);
        const auto flashes = All<TFire>();
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_NEAR(Centre(*flashes[0]).X, m.X, 1e-4);
        EXPECT_NEAR(Centre(*flashes[0]).Y, m.Y, 1e-4);
        for (TPlayerPula* p : All<TPlayerPula>()) {
            EXPECT_NEAR(Centre(*p).X, m.X, 1e-4);
            EXPECT_NEAR(Centre(*p).Y, m.Y, 1e-4);
            // The shotgun and the rifle spread their shots, so only the gun and the bazooka can
            // show that the lean leaves the heading alone.
            if (c.Weapon == 0 || c.Weapon == 3) {
                EXPECT_DOUBLE_EQ(p->Heading, Bike->Heading);
            }
        }
        for (TSprite* s : Engine().Sprites()) if (s != Bike) s->Dead();
        Engine().Dead();
    }
}

// Uses plain numbers instead of Muzzle(), so a mistake shared by the helper and the bike would
// still show.
TEST_F(WeaponsTest, UprightGunMuzzleLies40PxAt15DegreesRightOfTheHeading) {
    Arm(0);
    Bike->Heading = -90;
    Bike->Angle = -180;
    Bike->Fire();
    const auto flashes = All<TFire>();
    ASSERT_EQ(flashes.size(), 1u);
    const TQuadPoint c = Centre(*flashes[0]);
    const double dx = c.X - (Bike->X + 0.5 * Bike->Width);
    const double dy = c.Y - (Bike->Y + 0.3 * Bike->Height);
    EXPECT_NEAR(std::hypot(dx, dy), 40, 1e-4);
    // Y grows downwards, so -90 points up the screen and -75 lies 15 degrees to its right.
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / std::numbers::pi, -75, 1e-4);
}

TEST_F(WeaponsTest, NewWeaponWhileHeldFiresAtOnceUnderTheOldPicture) {
    Arm(0);
    ASSERT_TRUE(HeldFrame());
    ASSERT_FALSE(HeldFrame());
    Arm(2);   // a rifle pickup in the middle of the gun's wait
    // Arming set the cooldown to zero, so the rifle does not sit out the rest of the gun's 60
    // frames.
    ASSERT_TRUE(HeldFrame());
    EXPECT_EQ(All<TPlayerPula>().back()->Kind, 2);
    // The picture is chosen when a press begins, not at each shot; the new press below shows the
    // rifle's even though it does not fire.
    EXPECT_EQ(Picture(), "biker2");
    ReleaseFire();
    ASSERT_FALSE(HeldFrame());   // the count went on over the release
    EXPECT_EQ(Picture(), "biker4");
}

TEST_F(WeaponsTest, ShieldAndSpeedDoNotChangeTheShooting) {
    Arm(0);
    Bike->Shield = true;
    Bike->Speed = 0;
    EXPECT_TRUE(HeldFrame());
    // Skips the gun's wait, so that only shield and speed differ between the two shots.
    Bike->FireCooldown = 0;
    Bike->Shield = false;
    Bike->Speed = 7;
    EXPECT_TRUE(HeldFrame());
}

// The real game: Ctrl does nothing before the start signal, then the gun
// fires at once and its bullet flies up the screen.
TEST(WeaponsInTheRace, CtrlFiresTheGunFromTheStartSignal) {
    TGameDriver game({.Draw = true});
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.MainStartGameClick();
    ASSERT_EQ(game.State(), gsRace);
    game.Frames(100);
    // Empties the log before the early key press, so the single "gun" expected later also proves
    // that press silent.
    game.ClearPlayLog();
    game.KeyDown(vk::Control);
    game.Frame();
    EXPECT_EQ(game.CountSprites("playerpula"), 0);
    game.KeyUp(vk::Control);
    game.Frames(200);
    ASSERT_TRUE(f.FPlayer->Racing);

    game.KeyDown(vk::Control);
    game.Frame();
    const auto& log = game.PlayLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "gun"), 1);
    ASSERT_NE(game.FindSprite("playerpula"), nullptr);
    const float y0 = game.FindSprite("playerpula")->Y;
    game.Frames(10);
    ASSERT_NE(game.FindSprite("playerpula"), nullptr);
    // More than 40 pixels in 10 frames; a smaller Y is higher on the screen.
    EXPECT_LT(game.FindSprite("playerpula")->Y, y0 - 40);
    EXPECT_GE(game.CountSprites("fire"), 1);
    game.KeyUp(vk::Control);
    game.Frame();
    ASSERT_TRUE(game.SaveFrame(game.Dir() + "/fire.png"));
    if (const char* keep = std::getenv("KESTRUN_KEEP_FRAMES")) {
        std::error_code ec;
        // The error code overload does not throw, so a failed copy leaves the test result alone.
        std::filesystem::copy_file(game.Dir() + "/fire.png", std::string(keep) + "/fire.png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

// Riding through the traffic with the fire key held: rockets, their trails,
// flashes and the opponents' fire come and go, and none of them piles up.
TEST(WeaponsInTheRace, FiringThroughTheTrafficLeavesNothingBehind) {
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.MainStartGameClick();
    // The same 301 frames the test above needs to reach the start signal: 100 + 1 + 200.
    game.Frames(301);
    ASSERT_TRUE(f.FPlayer->Racing);
    f.FPlayer->Weapon = 3;   // the bazooka, for the big explosions and the trail
    f.FPlayer->FireInterval = 120;
    f.FPlayer->MuzzleAngle = 103.0;
    f.FPlayer->WeaponTicks = 1000;
    game.KeyDown(vk::Up);
    game.KeyDown(vk::Control);
    int most = 0, shotsSeen = 0, raceFrames = 0;
    // Crashes and respawns included.
    for (int frame = 0; frame < 1500 && (game.State() == gsRace || game.State() == gsCrash);
         ++frame) {
        if (game.State() == gsRace) ++raceFrames;
        // Every eighth frame is drawn: the draw paths of the traffic, the
        // shots and the explosions run without paying for all 1500.
        game.SetDrawing(frame % 8 == 0 || frame == 620);
        game.Frame();
        // The peak is taken over the sum of all five kinds, so a pile-up of any one of them raises
        // it.
        most = std::max(most, game.CountSprites("playerpula") + game.CountSprites("enemypula") +
                                  game.CountSprites("explose") + game.CountSprites("fire") +
                                  game.CountSprites("smoke"));
        shotsSeen = std::max(shotsSeen, game.CountSprites("playerpula"));
        if (frame == 620) {
            ASSERT_TRUE(game.SaveFrame(game.Dir() + "/traffic.png"));
            if (const char* keep = std::getenv("KESTRUN_KEEP_FRAMES")) {
                std::error_code ec;
                std::filesystem::copy_file(game.Dir() + "/traffic.png",
                                           std::string(keep) + "/traffic.png",
                                           std::filesystem::copy_options::overwrite_existing, ec);
            }
        }
    }
    game.KeyUp(vk::Control);
    game.KeyUp(vk::Up);
    EXPECT_GE(shotsSeen, 1);
    // Guards the limit below: a ride that ended early would keep the count low without proving
    // anything.
    EXPECT_GT(raceFrames, 600);
    // Exhaust and trails keep some twenty puffs alive; a leak would pile up
    // hundreds over the ride.
    EXPECT_LT(most, 60);
}

} // namespace
