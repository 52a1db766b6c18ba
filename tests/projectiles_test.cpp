// Bullets, pellets and rockets: their flight, the bounds of the playing
// area, the rocket trail, and what a hit on an opponent or on the bike does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyPula.h"
#include "race/TExplose.h"
#include "race/TPlayer.h"
#include "race/TPlayerPula.h"
#include "race/TSmoke.h"

namespace {

// Fires single projectiles at hand-placed opponents or at the bike and checks flight, bounds,
// smoke, damage, explosions, sounds and kills. Each shot is put at an exact point and moved by
// calling its own DoMove, so the engine does not run whole frames. Opponents are entered in the
// form's slot arrays, where the bike's projectiles look for targets. Tests with several cases
// empty the road in between: ClearRoad removes the sprites, and the slot flags and the count are
// reset separately.
class ProjectilesTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        Bike = &MakeBike();
        Form->FKills = 0;
        // Taken right after the bike is made, so the set holds the bike and the sprites that came
        // with it. ClearRoad spares exactly these, and a sprite added later is removed.
        for (TSprite* s : Engine().Sprites()) BikeSprites.insert(s);
    }

    // Frees everything but the bike and what came with it.
    void ClearRoad() {
        // Marking and removing are separate steps, so the sprite list is not changed while the
        // loop walks over it.
        for (TSprite* s : Engine().Sprites())
            if (!BikeSprites.count(s)) s->Dead();
        Engine().Dead();
    }

    // An opponent in a slot whose quad is the 40 x 80 box centred on (cx, cy).
    TEnemyCar& PlaceCar(int slot, double cx, double cy, int health) {
        auto* e = new TEnemyCar(Engine(), cx, cy, "enemy", slot, -90, 2, 0, 0);
        // Hits are tested against the corners, so the box is written directly, whatever lane the
        // constructor chose. The order is bottom left, top left, top right, bottom right.
        e->Corners[0].X = cx - 20; e->Corners[0].Y = cy + 40;
        e->Corners[1].X = cx - 20; e->Corners[1].Y = cy - 40;
        e->Corners[2].X = cx + 20; e->Corners[2].Y = cy - 40;
        e->Corners[3].X = cx + 20; e->Corners[3].Y = cy + 40;
        e->Health = health;
        e->MaxHealth = health;
        Form->FEnemies[slot] = e;
        Form->FEnemySlotUsed[slot] = true;
        // Counted again from the flags rather than increased, so that filling a slot already in
        // use does not count its car twice.
        Form->FEnemyCount = static_cast<int>(
            std::count(Form->FEnemySlotUsed.begin(), Form->FEnemySlotUsed.end(), true));
        return *e;
    }

    // A projectile of the bike whose top-left corner is (x, y).
    TPlayerPula& PlayerShot(int kind, double x, double y, double heading = -90) {
        auto* p = new TPlayerPula(Engine(), x, y, kind, heading);
        // The constructor centres the picture on the given point, so the corner is set again here.
        // Flight checks can then use plain numbers whatever the picture's size.
        p->X = static_cast<float>(x);
        p->Y = static_cast<float>(y);
        return *p;
    }

    TEnemyPula& EnemyShot(int kind, double x, double y, double heading = 90) {
        auto* p = new TEnemyPula(Engine(), x, y, kind, heading);
        p->X = static_cast<float>(x);
        p->Y = static_cast<float>(y);
        return *p;
    }

    // Explosions by picture, so that the opponents' own ones do not count.
    int Explosions(const std::string& picture) {
        // Pictures tell the sources apart: explose1 for an ordinary hit, explose3 for the bike's
        // rocket, explose2 for the opponents' own.
        int n = 0;
        for (TExplose* e : All<TExplose>())
            if (e->Image && e->Image->Name == picture) ++n;
        return n;
    }

    int Plays(const std::string& name) {
        const auto& log = Form->Sound3D.PlayLog;
        return static_cast<int>(std::count(log.begin(), log.end(), name));
    }

    TPlayer* Bike = nullptr;
    std::set<TSprite*> BikeSprites;
};

TEST_F(ProjectilesTest, ConstructorsCentreEachKindOnTheMuzzle) {
    struct Case { bool Player; int Kind; const char* Picture; double Speed; int Damage; };
    const Case cases[] = {
        {true, 0, "pula1", 5.0, 5},     {true, 1, "pula1_2", 9.0, 3},
        {true, 2, "pula1_2", 7.0, 3},   {true, 3, "pula1_3", 4.0, 20},
        {false, 0, "pula2", 5.0, 8},    {false, 1, "pula2_2", 6.0, 12},
        {false, 2, "pula2_3", 2.0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        TSprite* s;
        double speed;
        int damage;
        if (c.Player) {
            auto* p = new TPlayerPula(Engine(), 200, 300, c.Kind, 30);
            s = p; speed = p->Speed; damage = p->Damage;
            EXPECT_EQ(p->Name, "playerpula");
            EXPECT_EQ(p->Z, 500);
        } else {
            auto* p = new TEnemyPula(Engine(), 200, 300, c.Kind, 30);
            s = p; speed = p->Speed; damage = p->Damage;
            EXPECT_EQ(p->Name, "enemypula");
            EXPECT_EQ(p->Z, 49);
        }
        ASSERT_NE(s->Image, nullptr);
        EXPECT_EQ(s->Image->Name, c.Picture);
        EXPECT_EQ(speed, c.Speed);
        EXPECT_EQ(damage, c.Damage);
        // The given point is the centre, so half the picture's size is added back before
        // comparing.
        EXPECT_FLOAT_EQ(s->X + s->Width / 2, 200);
        EXPECT_FLOAT_EQ(s->Y + s->Height / 2, 300);
        EXPECT_FLOAT_EQ(s->Angle, -60);   // the heading minus 90
        EXPECT_EQ(s->Alpha, 255);
        EXPECT_FALSE(s->IsDead);
    }
}

TEST_F(ProjectilesTest, GunBulletFlyingUpLeavesAtItsHundredAndFirstUpdate) {
    TPlayerPula& p = PlayerShot(0, 400, 450);
    int updates = 0;
    while (!p.IsDead && updates < 1000) {
        p.DoMove(0);
        ++updates;
        if (updates == 100) {
            // 450 - 100 * 5 = -50, which is just inside the area. The next step would reach -55,
            // so update 101 ends the flight.
            EXPECT_NEAR(p.Y, -50, 1e-3);
        }
    }
    EXPECT_EQ(updates, 101);
    // A spent projectile is parked at 900, well below the lower bound of 700.
    EXPECT_EQ(p.Y, 900);
}

TEST_F(ProjectilesTest, ShotgunPelletFadesOutFromItsTwentiethFrame) {
    TPlayerPula& p = PlayerShot(1, 400, 400);
    std::vector<int> alphas;
    while (!p.IsDead && alphas.size() < 100) {
        p.DoMove(0);
        alphas.push_back(p.Alpha);
    }
    ASSERT_EQ(alphas.size(), 28u);   // gone on screen, 252 px from the muzzle
    // The list starts at 0 and ages at 1, so the alpha after update n is at n - 1.
    for (int age = 1; age < 20; ++age) EXPECT_EQ(alphas[age - 1], 255) << age;
    // Updates 20 to 27, each 30 fainter: 255 - 30 = 225 down to 15. Another 30 would go below 0,
    // so the pellet ends at update 28, after 28 * 9 = 252 px. That last entry is left out of the
    // comparison.
    const std::vector<int> fade(alphas.begin() + 19, alphas.begin() + 27);
    EXPECT_EQ(fade, (std::vector<int>{225, 195, 165, 135, 105, 75, 45, 15}));
    EXPECT_EQ(p.Y, 900);
}

TEST_F(ProjectilesTest, RocketsSpeedUpAndLeaveAPuffEveryThirdUpdate) {
    TPlayerPula& mine = PlayerShot(3, 400, 500);
    TEnemyPula& theirs = EnemyShot(2, 100, 100);
    std::vector<int> puffs;
    for (int n = 1; n <= 9; ++n) {
        // Read before either rocket moves, so the difference covers both: two puffs on updates 1,
        // 4 and 7, none on the others.
        const int before = CountOf<TSmoke>();
        mine.DoMove(0);
        if (n == 1) {
            // 4 px behind the middle of the picture's right edge, the rocket pointing up.
            const TSmoke* s = All<TSmoke>().back();
            EXPECT_NEAR(s->X + s->Width / 2, mine.X + mine.Width, 1e-3);
            EXPECT_NEAR(s->Y + s->Height / 2, mine.Y + mine.Height / 2 + 4, 1e-3);
        }
        theirs.DoMove(0);
        if (CountOf<TSmoke>() > before) puffs.push_back(n);
        EXPECT_EQ(CountOf<TSmoke>() - before, n % 3 == 1 ? 2 : 0) << n;
        // The gain is a fixed 0.05 per update, not a share of the speed: 4.05 after the first,
        // 4.45 after the ninth.
        EXPECT_NEAR(mine.Speed, 4.0 + 0.05 * n, 1e-12);
        EXPECT_NEAR(theirs.Speed, 2.0 + 0.05 * n, 1e-12);
    }
    EXPECT_EQ(puffs, (std::vector<int>{1, 4, 7}));
}

TEST_F(ProjectilesTest, LeavingTheScreenAreaEndsAProjectile) {
    struct Case { float X, Y; bool Ends; };
    const Case cases[] = {
        {-50, 100, false}, {-50.5f, 100, true}, {850, 100, false}, {850.5f, 100, true},
        {100, -50, false}, {100, -50.5f, true}, {100, 700, false}, {100, 700.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        TPlayerPula& p = PlayerShot(0, c.X, c.Y);
        TEnemyPula& e = EnemyShot(0, c.X, c.Y);
        // At zero speed the shot is judged at exactly the given point. The bounds themselves, -50
        // and 850 across and -50 and 700 down, still count as inside, and half a pixel further
        // ends the shot.
        p.Speed = 0;
        e.Speed = 0;
        p.DoMove(0);
        e.DoMove(0);
        EXPECT_EQ(p.IsDead, c.Ends);
        EXPECT_EQ(e.IsDead, c.Ends);
    }
}

TEST_F(ProjectilesTest, AHitOnAnOpponentExplodesAndCountsTheKillItMakes) {
    // A kill needs a car that is not wrecked and has health above 0 before the hit, and damage
    // that reaches or passes it. In all the cases, though, the shot is spent and explodes.
    struct Case { int Kind; int Health; bool Wrecked; bool Kill; };
    const Case cases[] = {
        {0, 10, false, false},   // 5 of 10 taken
        {0, 5, false, true},     // down to 0
        {0, 0, false, false},    // already at 0: counted by the hit before
        {2, 1, false, true},     // 3 damage on 1
        {1, 3, false, true},
        {3, 20, false, true},
        {3, 10, true, false},    // a wreck counts nothing
        {0, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " health " << c.Health
                                        << (c.Wrecked ? " wreck" : ""));
        TEnemyCar& car = PlaceCar(4, 400, 200, c.Health);
        car.Wrecked = c.Wrecked;
        Form->FKills = 0;
        Form->Sound3D.PlayLog.clear();
        TPlayerPula& p = PlayerShot(c.Kind, 400, 200);
        p.DoMove(0);
        EXPECT_TRUE(p.IsDead);
        EXPECT_EQ(p.Y, 900);
        EXPECT_EQ(Form->FKills, c.Kill ? 1 : 0);
        const bool rocket = c.Kind == 3;
        EXPECT_EQ(Explosions("explose1"), rocket ? 0 : 1);
        EXPECT_EQ(Explosions("explose3"), rocket ? 1 : 0);
        EXPECT_EQ(Plays("pula"), rocket ? 0 : 1);
        EXPECT_EQ(Plays("exp"), rocket ? 1 : 0);
        // The explosion goes off where the projectile was.
        for (TExplose* x : All<TExplose>())
            if (x->Image->Name != "explose2") {
                // The explosion is centred on the shot's starting corner, so the hit is tested
                // before the shot moves. After a step of the gun bullet the centre would be at
                // 195.
                EXPECT_FLOAT_EQ(x->X + x->Width / 2, 400);
                EXPECT_FLOAT_EQ(x->Y + x->Height / 2, 200);
            }

        ClearRoad();
        // The slots keep their pointers to the removed cars. Without freeing them here, a later
        // shot could test a car that no longer exists.
        Form->FEnemySlotUsed.fill(false);
        Form->FEnemyCount = 0;
    }
}

// Hit after hit on one 10-point car: the kill is counted at the hit that takes
// it to 0 or past it, the wreck pays its reward once, and hits on the wreck
// count nothing.
TEST_F(ProjectilesTest, EveryDestroyedCarCountsOneKillWhateverHitsIt) {
    // Health, Wrecked and Kills are the values expected after the shot. Damage up to the remaining
    // health is subtracted, and larger damage wrecks the car and leaves the number alone. So the
    // gun goes 10, 5, 0 and wrecks only with the third shot, while the rifle goes 10, 7, 4, 1 and
    // wrecks at 1 because 3 is more than 1.
    struct Step { int Kind; int Health; bool Wrecked; int Kills; };
    struct Case { const char* What; std::vector<Step> Steps; };
    const Case cases[] = {
        {"gun", {{0, 5, false, 0}, {0, 0, false, 1}, {0, 0, true, 1}, {0, 0, true, 1}}},
        {"rifle", {{2, 7, false, 0}, {2, 4, false, 0}, {2, 1, false, 0}, {2, 1, true, 1},
                   {2, 1, true, 1}}},
        {"rocket, then the gun", {{3, 10, true, 1}, {0, 5, true, 1}, {0, 0, true, 1}}},
        {"pellets", {{1, 7, false, 0}, {1, 4, false, 0}, {1, 1, false, 0}, {1, 1, true, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TEnemyCar& car = PlaceCar(5, 400, 200, 10);
        car.CarriesBonus = false;   // a pickup of money would add to the score
        Form->FKills = 0;
        Score = 0;
        int n = 0;
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(++n);
            TPlayerPula& p = PlayerShot(step.Kind, 400, 200);
            p.DoMove(0);
            EXPECT_TRUE(p.IsDead);
            EXPECT_EQ(car.Health, step.Health);
            EXPECT_EQ(car.Wrecked, step.Wrecked);
            EXPECT_EQ(Form->FKills, step.Kills);
        }
        // The steps go on hitting the wreck, so a reward paid for each hit would make the score
        // larger than one Reward.
        EXPECT_EQ(Score, car.Reward);
        EXPECT_GT(Score, 0);
        ClearRoad();
        Form->FEnemySlotUsed.fill(false);
        Form->FEnemyCount = 0;
    }
}

TEST_F(ProjectilesTest, ARocketOverlappingTwoOpponentsHitsBoth) {
    PlaceCar(2, 400, 200, 10);
    PlaceCar(7, 410, 210, 10);
    PlaceCar(9, 100, 200, 10);   // elsewhere on the road
    TPlayerPula& p = PlayerShot(3, 405, 205);
    // One update deals with both cars, so the search goes on after the first hit although the
    // rocket is already spent. The rocket's 20 damage exceeds the 10 health of each, which makes
    // two kills.
    p.DoMove(0);
    EXPECT_TRUE(p.IsDead);
    EXPECT_EQ(Explosions("explose3"), 2);
    EXPECT_EQ(Plays("exp"), 2);
    EXPECT_EQ(Form->FKills, 2);
}

TEST_F(ProjectilesTest, WithNoOpponentCountedAProjectileTestsNothing) {
    TEnemyCar& car = PlaceCar(3, 400, 200, 10);
    // The shot starts in the middle of the car, so only the zero count keeps it from hitting.
    Form->FEnemyCount = 0;
    TPlayerPula& p = PlayerShot(0, 400, 200);
    p.DoMove(0);
    EXPECT_FALSE(p.IsDead);
    EXPECT_EQ(CountOf<TExplose>(), 0);

    // A removed car keeps its reference in the slot, but the slot is free.
    Form->FEnemyCount = 1;
    Form->FEnemySlotUsed[car.Slot] = false;
    // The first update moved the shot to 195, so it is put back. Now the count is 1 and only the
    // slot's own flag rules the car out.
    p.Y = 200;
    p.DoMove(0);
    EXPECT_FALSE(p.IsDead);
    EXPECT_EQ(CountOf<TExplose>(), 0);
    EXPECT_EQ(Form->FKills, 0);
}

TEST_F(ProjectilesTest, PlayerProjectilesIgnoreTheWorldScroll) {
    Bike->ScrollX = 4;
    Bike->ScrollY = 8;
    Bike->KnockX = 2;
    TPlayerPula& p = PlayerShot(0, 300, 300);
    p.DoMove(0);
    // With a scroll of 4 and 8 and a knock of 2 set, the shot still moves only by its own 5 px
    // upwards.
    EXPECT_NEAR(p.X, 300, 1e-4);
    EXPECT_NEAR(p.Y, 295, 1e-4);
}

TEST_F(ProjectilesTest, OpponentBulletsFollowOnlyTheSidewaysWorldMovement) {
    Bike->ScrollY = 8;   // the world scrolls down
    TEnemyPula& p = EnemyShot(0, 100, 100, 90);
    p.DoMove(0);
    EXPECT_NEAR(p.X, 100, 1e-4);
    EXPECT_NEAR(p.Y, 105, 1e-4);   // its own 5 px only

    Bike->ScrollX = 3;
    Bike->KnockX = -1.5;
    p.DoMove(0);
    // Sideways, scroll and knock add up: 100 + 3 - 1.5 = 101.5. The scroll of 8 down is still set,
    // yet Y again gains only the bullet's own 5.
    EXPECT_NEAR(p.X, 101.5, 1e-4);
    EXPECT_NEAR(p.Y, 110, 1e-4);
}

TEST_F(ProjectilesTest, OpponentProjectileOnTheBikeIsSpentWhateverItTakes) {
    struct Case { int Kind; bool Shield; int Taken; };
    const Case cases[] = {{0, false, 8}, {1, false, 12}, {2, false, 25}, {2, true, 0}, {0, true, 0}};
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the bike's quad
    // and the shot surely starts inside it.
    const double hx = (Bike->Corners[0].X + Bike->Corners[2].X) / 2;
    const double hy = (Bike->Corners[0].Y + Bike->Corners[2].Y) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << (c.Shield ? " shield" : ""));
        // Restored for each case, so the damage taken can be read as a difference from 100 and
        // does not add up over the cases.
        Bike->Health = 100;
        Bike->Shield = c.Shield;
        Form->Sound3D.PlayLog.clear();
        TEnemyPula& p = EnemyShot(c.Kind, hx, hy);
        p.DoMove(0);
        EXPECT_TRUE(p.IsDead);
        EXPECT_EQ(p.Y, 900);
        EXPECT_EQ(Bike->Health, 100 - c.Taken);
        EXPECT_EQ(Explosions("explose1"), 1);   // the small one, also for the rocket
        EXPECT_EQ(Plays("pula"), 1);
        EXPECT_FALSE(Form->FPlayerWrecked);
        ClearRoad();
    }
}

TEST_F(ProjectilesTest, AHitTheBikeCannotTakeWrecksIt) {
    // Health and damage are both 8, and equality is enough to wreck the bike. An opponent's car
    // differs: a hit equal to its health only takes it to 0, and the next one wrecks it.
    Bike->Health = 8;
    TEnemyPula& p = EnemyShot(0, (Bike->Corners[0].X + Bike->Corners[2].X) / 2,
                              (Bike->Corners[0].Y + Bike->Corners[2].Y) / 2);
    p.DoMove(0);
    EXPECT_TRUE(Form->FPlayerWrecked);
}

} // namespace
