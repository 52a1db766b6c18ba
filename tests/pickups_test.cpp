// Pickups: which one a truck carries by level, its spinning icon, and what
// each kind gives the bike when the truck is wrecked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/Pickups.h"
#include "race/TBonusImage.h"
#include "race/TEnemyCar.h"

namespace {

// The tests here drive pickups from two sides: the random choice of a kind, and what that kind
// does once a truck gives it up. For the choice, a seed is searched for that yields known draws,
// loaded into the global rtl::RandSeed, and the chooser is then run on it. For the effects, a
// truck is built around an icon of a given kind and ApplyCarriedBonus is called directly, with no
// wreck played out. Results are read from shared state: Score, Lives, the bike, the form's clock
// and the sound log.
class PickupsTest : public RaceObjectsTest {
protected:
    // A seed whose next draws are exactly `draws` (each {n, result}).
    static uint32_t SeedFor(const std::vector<std::pair<int, int>>& draws) {
        // Tries seeds upward from 1 and ends only on a match, so each wanted result must be one
        // that Random(n) can give, from 0 to n - 1; an impossible pair would loop forever.
        for (uint32_t s = 1;; ++s) {
            rtl::RandSeed = s;
            bool all = true;
            for (const auto& [n, r] : draws)
                if (Random(n) != r) {
                    all = false;
                    break;
                }
            // The seed from before the draws is returned, while rtl::RandSeed has already moved
            // past them. Callers therefore have to assign the result before running the code under
            // test.
            if (all) return s;
        }
    }

    // The seed after `steps` draws from `seed`.
    static uint32_t After(uint32_t seed, int steps) {
        rtl::RandSeed = seed;
        // The range 2 is arbitrary, as the results are thrown away and only the steps of the
        // generator count. The global seed stays changed afterwards.
        for (int k = 0; k < steps; ++k) Random(2);
        return rtl::RandSeed;
    }

    // A truck that carries a pickup of `kind`.
    TEnemyCar& TruckWith(int kind) {
        auto* truck = new TEnemyCar(Engine(), 300, 100, "enemy", 0, -90, 3, 0, 0);
        // The kind is handed to the icon alone; the truck itself gets no more than a flag that it
        // carries something.
        truck->BonusIcon = new TBonusImage(Engine(), 300, 100, kind);
        truck->CarriesBonus = true;
        return *truck;
    }

    // Returned by reference, so that Log().clear() empties the form's own log and not a copy.
    std::vector<std::string>& Log() { return Form->Sound3D.PlayLog; }
};

// ---- The choice ----

TEST_F(PickupsTest, CommonPickupsByTheirDraw) {
    struct Case { int R, Kind; };
    // Both ends of each band are tried, so a limit shifted by one fails: 250 is still money and
    // 251 is repair. Extra life is the narrowest band, with 991 to 999, or 9 draws in 1000.
    const Case cases[] = {{0, pkMoney},       {250, pkMoney},     {251, pkRepair},
                          {470, pkRepair},    {471, pkExtraTime}, {710, pkExtraTime},
                          {711, pkShield},    {990, pkShield},    {991, pkExtraLife},
                          {999, pkExtraLife}};
    for (const Case& c : cases) {
        rtl::RandSeed = SeedFor({{1000, c.R}});
        EXPECT_EQ(ChooseCommonBonusKind(), c.Kind) << c.R;
    }
}

TEST_F(PickupsTest, WeaponsByTierAndDraw) {
    struct Case { int Tier, R, Kind; };
    // The bands depend on the tier: tier 2 splits 200 draws after 100, tier 3 after 60 and after
    // 120. Tier 1 is tried at both extremes and gives the shotgun each time.
    const Case cases[] = {
        {1, 0, pkShotgun},  {1, 199, pkShotgun},
        {2, 0, pkShotgun},  {2, 100, pkShotgun}, {2, 101, pkRifle},   {2, 199, pkRifle},
        {3, 0, pkShotgun},  {3, 60, pkShotgun},  {3, 61, pkRifle},    {3, 120, pkRifle},
        {3, 121, pkBazooka}, {3, 199, pkBazooka},
    };
    for (const Case& c : cases) {
        Form->FBonusTier = c.Tier;
        const uint32_t seed = SeedFor({{200, c.R}});
        rtl::RandSeed = seed;
        EXPECT_EQ(ChooseWeaponBonusKind(), c.Kind) << c.Tier << " " << c.R;
        // One draw in every tier, also where the result is always the shotgun.
        EXPECT_EQ(rtl::RandSeed, After(seed, 1)) << c.Tier << " " << c.R;
    }
}

TEST_F(PickupsTest, ACarriedPickupIsCommonAtTheFirstLevelThenByTheChance) {
    Form->FCommonBonusChance = 450;
    struct Case { int Tier; int R; bool Common; };
    // At tier 0 the only draw is the common pickup's own.
    {
        Form->FBonusTier = 0;
        // 600 falls in the extra time band, 471 to 710, of the common draw.
        const uint32_t seed = SeedFor({{1000, 600}});
        rtl::RandSeed = seed;
        EXPECT_EQ(ChooseCarriedBonusKind(), pkExtraTime);
        EXPECT_EQ(rtl::RandSeed, After(seed, 1));
    }
    // The common range runs from 1 to the chance, 450, inclusive. A draw of 0 therefore counts as
    // a weapon, just like 451.
    const Case cases[] = {{1, 0, false}, {1, 1, true}, {1, 450, true}, {1, 451, false},
                          {1, 999, false}, {3, 0, false}, {3, 450, true}, {3, 451, false}};
    for (const Case& c : cases) {
        Form->FBonusTier = c.Tier;
        // The second draw: 300 of 1000 is repair; 150 of 200 a rifle or a bazooka.
        const uint32_t seed = SeedFor({{1000, c.R}, {c.Common ? 1000 : 200, c.Common ? 300 : 150}});
        rtl::RandSeed = seed;
        const int kind = ChooseCarriedBonusKind();
        // The second draw of 150 lies above tier 3's last limit of 120, hence the bazooka; at tier
        // 1 the same draw still means a shotgun.
        const int weapon = c.Tier == 1 ? pkShotgun : pkBazooka;
        EXPECT_EQ(kind, c.Common ? pkRepair : weapon) << c.Tier << " " << c.R;
        EXPECT_EQ(rtl::RandSeed, After(seed, 2)) << c.Tier << " " << c.R;
    }
}

// ---- The icon ----

TEST_F(PickupsTest, TheIconShowsItsKind) {
    struct Case { int Kind; const char* Picture; };
    const Case cases[] = {{pkMoney, "money"},    {pkShotgun, "shotgun"}, {pkRifle, "rifle"},
                          {pkRepair, "repair"},  {pkExtraLife, "life"},  {pkExtraTime, "oil"},
                          {pkBazooka, "bazooka"}, {pkShield, "shield"}};
    for (const Case& c : cases) {
        TBonusImage icon(Engine(), 200, 100, c.Kind);
        // ASSERT rather than EXPECT, because the next line dereferences the picture.
        ASSERT_NE(icon.Image, nullptr) << c.Kind;
        EXPECT_EQ(icon.Image->Name, c.Picture);
        EXPECT_EQ(icon.Name, "bonusimage");
        EXPECT_EQ(icon.Z, 51);
        EXPECT_EQ(icon.PatternIndex, 0);
        EXPECT_TRUE(icon.Visible);
        // The constructor takes the centre of the icon, while X and Y hold its top left corner, so
        // half the size is added back.
        EXPECT_FLOAT_EQ(icon.X + icon.Width / 2, 200);
        EXPECT_FLOAT_EQ(icon.Y + icon.Height / 2, 100);
    }
    // A kind that is no pickup has no picture and draws nothing.
    TBonusImage none(Engine(), 200, 100, 4);
    EXPECT_EQ(none.Image, nullptr);
}

TEST_F(PickupsTest, TheIconTurnsEveryNinthUpdateAfterTheFirstTen) {
    TBonusImage icon(Engine(), 200, 100, pkMoney);
    // Indexed by the update number, counted from 1; slot 0 stays unused.
    std::vector<int> tileAt(100);
    for (int update = 1; update < 100; ++update) {
        icon.DoMove(0);
        tileAt[update] = icon.PatternIndex;
    }
    // Tile k first shows at update 10 + 9 * (k - 1): tile 1 at 10, tile 2 at 19, tile 7 at 64.
    // Checking the update before a turn as well catches one that comes early.
    EXPECT_EQ(tileAt[9], 0);
    EXPECT_EQ(tileAt[10], 1);
    EXPECT_EQ(tileAt[18], 1);
    EXPECT_EQ(tileAt[19], 2);
    EXPECT_EQ(tileAt[64], 7);
    EXPECT_EQ(tileAt[72], 7);
    EXPECT_EQ(tileAt[73], 0);   // after tile 7, tile 0 again
}

// ---- The effects ----

TEST_F(PickupsTest, MoneyLifeAndShield) {
    TPlayer& bike = MakeBike();
    Score = 250;
    Lives = 1;
    TruckWith(pkMoney).ApplyCarriedBonus();
    EXPECT_EQ(Score, 350);
    TruckWith(pkExtraLife).ApplyCarriedBonus();   // also on the last life
    EXPECT_EQ(Lives, 2);
    // A shield about to run out: the result must be 700 and not 720, which tells a restart from an
    // addition.
    bike.ShieldTicks = 20;
    bike.Shield = true;
    TruckWith(pkShield).ApplyCarriedBonus();      // restarts the shield
    EXPECT_TRUE(bike.Shield);
    EXPECT_EQ(bike.ShieldTicks, 700);
    // The log was not cleared in between, so this also checks the order and that each pickup
    // played one sound.
    EXPECT_EQ(Log(), (std::vector<std::string>{"coin", "life", "shield"}));
}

TEST_F(PickupsTest, AWeaponReplacesTheOneInHandReadyToFire) {
    struct Case { int Kind, Weapon, Interval, Ticks; double Muzzle; };
    const Case cases[] = {{pkShotgun, 1, 80, 800, 102.0},
                          {pkRifle, 2, 20, 1000, 102.0},
                          {pkBazooka, 3, 120, 1000, 103.0}};
    TPlayer& bike = MakeBike();
    for (const Case& c : cases) {
        // Another weapon half spent, between two shots.
        bike.Weapon = c.Weapon == 2 ? 1 : 2;
        // 333 and 7 match none of the expected values, so a field left untouched shows up.
        bike.WeaponTicks = 333;
        bike.FireCooldown = 7;
        // Without this, the second case would find two "weapon" entries.
        Log().clear();
        TruckWith(c.Kind).ApplyCarriedBonus();
        EXPECT_EQ(bike.Weapon, c.Weapon) << c.Kind;
        EXPECT_EQ(bike.FireInterval, c.Interval) << c.Kind;
        EXPECT_EQ(bike.WeaponTicks, c.Ticks) << c.Kind;
        EXPECT_EQ(bike.MuzzleAngle, c.Muzzle) << c.Kind;
        EXPECT_EQ(bike.FireCooldown, 0) << c.Kind;
        EXPECT_EQ(Log(), std::vector<std::string>{"weapon"}) << c.Kind;
    }
}

TEST_F(PickupsTest, ExtraTimeAddsExactlyTenSeconds) {
    struct Clock { int Min, Sec, Hundredths; };
    struct Case { Clock Before, After; };
    // The first case needs no carry. 50 + 10 gives exactly 60 and must become a new minute with 0
    // seconds; 59 + 10 = 69 leaves 9 and carries one. The hundredths never change, and an empty
    // clock gains time too.
    const Case cases[] = {{{0, 49, 37}, {0, 59, 37}},
                          {{0, 50, 0}, {1, 0, 0}},
                          {{1, 59, 99}, {2, 9, 99}},
                          {{0, 0, 0}, {0, 10, 0}}};
    MakeBike();
    for (const Case& c : cases) {
        Form->FTimeLeftMin = c.Before.Min;
        Form->FTimeLeftSec = c.Before.Sec;
        Form->FTimeLeftHundredths = c.Before.Hundredths;
        TruckWith(pkExtraTime).ApplyCarriedBonus();
        EXPECT_EQ(Form->FTimeLeftMin, c.After.Min);
        EXPECT_EQ(Form->FTimeLeftSec, c.After.Sec);
        EXPECT_EQ(Form->FTimeLeftHundredths, c.After.Hundredths);
    }
    // Only the last entry is compared, since the log has grown by one with each case.
    EXPECT_EQ(Log().back(), "oil");
}

TEST_F(PickupsTest, RepairFollowsTheBikesRules) {
    struct Case { int Health; bool Invulnerable; TGameState State; bool Finished; int After; };
    // Repair adds 30 and stops at 100, so 90 gives 100 and not 120. The last three cases each set
    // a single blocking condition, which shows that any one of them is enough.
    const Case cases[] = {
        {50, false, gsRace, false, 80},  {90, false, gsRace, false, 100},
        {50, true, gsRace, false, 50},   {50, false, gsCrash, false, 50},
        {50, false, gsRace, true, 50},
    };
    TPlayer& bike = MakeBike();
    for (const Case& c : cases) {
        bike.Health = c.Health;
        bike.Invulnerable = c.Invulnerable;
        // Health, both flags and the game state are set anew on every pass, so no case inherits a
        // block from the one before.
        GameState = c.State;
        Form->FRaceFinished = c.Finished;
        Log().clear();
        TruckWith(pkRepair).ApplyCarriedBonus();
        EXPECT_EQ(bike.Health, c.After) << c.Health << c.Invulnerable << int(c.State) << c.Finished;
        // Spent all the same.
        EXPECT_EQ(Log(), std::vector<std::string>{"repair"});
    }
}

TEST_F(PickupsTest, KindsThatAreNoPickupDoNothing) {
    TPlayer& bike = MakeBike();
    Score = 10;
    Lives = 2;
    // These trucks do have an icon object, unlike the car in the next test; it is the kind that
    // has no effect.
    for (int kind : {3, 4, 8, 10, 12, -1}) TruckWith(kind).ApplyCarriedBonus();
    EXPECT_EQ(Score, 10);
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(bike.Weapon, 0);
    EXPECT_FALSE(bike.Shield);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PickupsTest, ACarWithoutAnIconGivesNothing) {
    MakeBike();
    auto* car = new TEnemyCar(Engine(), 300, 100, "enemy", 0, -90, 3, 0, 0);
    // Set to null explicitly, so the call has no icon to take a kind from and must leave the score
    // alone.
    car->BonusIcon = nullptr;
    Score = 10;
    car->ApplyCarriedBonus();
    EXPECT_EQ(Score, 10);
}

} // namespace
