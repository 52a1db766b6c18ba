// Dust, explosions, smoke, muzzle flashes and the smoke of a damaged car:
// how each is set up, how it drifts with the world and when it ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/TDim.h"
#include "race/TExplose.h"
#include "race/TFire.h"
#include "race/TFireSmoke.h"
#include "race/TPlayer.h"
#include "race/TSmoke.h"

namespace {

// Every test gets a bike, since the drifting effects take the world's scroll and knock-back from
// it; a test sets ScrollY, KnockX or KnockY on Bike and the next DoMove follows.
class EffectsTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        Bike = &MakeBike();
    }

    // Updates until the effect ends itself; the count of updates it took.
    static int Lifetime(TSprite& s, const std::function<void(int)>& each = {}) {
        // An effect that never ended would give 1000 here and fail the comparison instead of
        // hanging the run. The callback runs after each update, the ending one included, so it is
        // called as many times as the count returned. Calling an empty std::function throws, hence
        // the check.
        int n = 0;
        while (!s.IsDead && n < 1000) {
            s.DoMove(0);
            ++n;
            if (each) each(n);
        }
        return n;
    }

    TPlayer* Bike = nullptr;
};

TEST_F(EffectsTest, ConstructorsCentreEachEffectOnItsPoint) {
    struct Case {
        std::function<TSprite*()> Make;
        const char* Picture;
        const char* Name;
        int Z, Alpha;
        float Scale, OriginX, OriginY;
    };
    // The explosion kind and the flash number count from 0 and the picture names from 1, so kind 2
    // is explose3 and flash 3 is fire4. Dust alone has its origin in the middle of the left edge
    // (0, 0.5); the others have it in the centre.
    const Case cases[] = {
        {[&] { return new TDim(Engine(), 200, 300); }, "dim", "arrow", 49, 200, 0.5f, 0, 0.5f},
        {[&] { return new TExplose(Engine(), 200, 300, 0); }, "explose1", "explose", 500, 230, 1, 0.5f, 0.5f},
        {[&] { return new TExplose(Engine(), 200, 300, 1); }, "explose2", "explose", 500, 230, 1, 0.5f, 0.5f},
        {[&] { return new TExplose(Engine(), 200, 300, 2); }, "explose3", "explose", 500, 230, 1, 0.5f, 0.5f},
        {[&] { return new TSmoke(Engine(), 200, 300); }, "smoke", "smoke", 49, 200, 0.4f, 0.5f, 0.5f},
        {[&] { return new TFire(Engine(), 200, 300, 0, 0); }, "fire1", "fire", 500, 230, 1, 0.5f, 0.5f},
        {[&] { return new TFire(Engine(), 200, 300, 3, 0); }, "fire4", "fire", 500, 230, 1, 0.5f, 0.5f},
        {[&] { return new TFireSmoke(Engine(), 200, 300); }, "firesmoke", "firesmoke", 52, 200, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        TSprite* s = c.Make();
        ASSERT_NE(s->Image, nullptr);
        EXPECT_EQ(s->Image->Name, c.Picture);
        EXPECT_EQ(s->Width, s->Image->TileWidth);
        EXPECT_EQ(s->Height, s->Image->TileHeight);
        // The centring uses the unscaled width: a picture 64 pixels wide sits at X = 168 whatever
        // its ScaleX.
        EXPECT_FLOAT_EQ(s->X + s->Width / 2, 200);
        EXPECT_FLOAT_EQ(s->Y + s->Height / 2, 300);
        EXPECT_EQ(s->Name, c.Name);
        EXPECT_EQ(s->Z, c.Z);
        EXPECT_EQ(s->Alpha, c.Alpha);
        EXPECT_EQ(s->ScaleX, c.Scale);
        EXPECT_EQ(s->ScaleY, c.Scale);
        EXPECT_EQ(s->OriginX, c.OriginX);
        EXPECT_EQ(s->OriginY, c.OriginY);
        EXPECT_EQ(s->PatternIndex, 0);
        EXPECT_TRUE(s->Visible);
    }
}

TEST_F(EffectsTest, SmokeIsASingleGreyFromItsOwnRange) {
    // The colour is drawn at random in the constructor, so many objects are made; both ends of
    // each range are included.
    for (int i = 0; i < 300; ++i) {
        TSmoke smoke(Engine(), 0, 0);
        EXPECT_EQ(smoke.Red, smoke.Green);
        EXPECT_EQ(smoke.Green, smoke.Blue);
        EXPECT_GE(smoke.Red, 150);
        EXPECT_LE(smoke.Red, 249);
        TFireSmoke fire(Engine(), 0, 0);
        EXPECT_EQ(fire.Red, fire.Green);
        EXPECT_EQ(fire.Green, fire.Blue);
        EXPECT_GE(fire.Red, 180);
        EXPECT_LE(fire.Red, 249);
    }
}

TEST_F(EffectsTest, EachEffectEndsAtItsOwnUpdate) {
    struct Case { const char* What; std::function<TSprite*()> Make; int Updates; };
    const Case cases[] = {
        {"dim", [&] { return new TDim(Engine(), 0, 0); }, 15},
        {"explose", [&] { return new TExplose(Engine(), 0, 0, 1); }, 21},
        {"smoke", [&] { return new TSmoke(Engine(), 0, 0); }, 24},
        {"fire", [&] { return new TFire(Engine(), 0, 0, 2, 45); }, 13},
        {"firesmoke", [&] { return new TFireSmoke(Engine(), 0, 0); }, 39},
    };
    for (const Case& c : cases) EXPECT_EQ(Lifetime(*c.Make()), c.Updates) << c.What;
}

TEST_F(EffectsTest, DustStepsThroughFourTilesWhileFading) {
    TDim dim(Engine(), 0, 0);
    std::vector<std::pair<int, int>> seen;   // tile, alpha after each update
    Lifetime(dim, [&](int) { seen.emplace_back(dim.PatternIndex, dim.Alpha); });
    ASSERT_EQ(seen.size(), 15u);
    for (int k = 1; k <= 4; ++k) {
        // seen[i] holds the state after update i + 1, so tile k must appear exactly at update 3k,
        // with 15 less alpha each time: update 3 gives tile 1 and 185, update 12 gives tile 4 and
        // 140. The second check makes sure that the update before still showed the previous tile.
        EXPECT_EQ(seen[3 * k - 1], std::make_pair(k, 200 - 15 * k)) << k;
        EXPECT_EQ(seen[3 * k - 2].first, k - 1) << k;
    }
}

TEST_F(EffectsTest, ExplosionShowsEachTileForTwoUpdates) {
    TExplose boom(Engine(), 0, 0, 0);
    std::vector<int> tiles;
    Lifetime(boom, [&](int) { tiles.push_back(boom.PatternIndex); });
    // Tile 0 is drawn before the first update and after it; tile k is set at update 2k + 1.
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9};
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(boom.LastFrame, 9);
}

TEST_F(EffectsTest, SmokeGrowsAndFadesInSteps) {
    TSmoke smoke(Engine(), 0, 0);
    Lifetime(smoke, [&](int n) {
        // By update 21 the scale has grown by 0.28 from 0.4 and alpha has dropped by 175 from 200.
        // Should the smoke end sooner, these checks would not run; EachEffectEndsAtItsOwnUpdate
        // holds its life at 24.
        if (n == 21) {
            EXPECT_NEAR(smoke.ScaleX, 0.68, 1e-5);
            EXPECT_NEAR(smoke.ScaleY, 0.68, 1e-5);
            EXPECT_EQ(smoke.Alpha, 25);
        }
    });
    TFireSmoke fire(Engine(), 0, 0);
    std::vector<int> alphas;
    // A sample every third update gives 39 / 3 = 13 values. Each step takes 15 off the alpha: 200
    // - 15 = 185 at update 3, and 200 - 12 * 15 = 20 at update 36.
    Lifetime(fire, [&](int n) { if (n % 3 == 0) alphas.push_back(fire.Alpha); });
    ASSERT_EQ(alphas.size(), 13u);
    EXPECT_EQ(alphas[11], 20);    // update 36
    EXPECT_EQ(alphas.front(), 185);
}

TEST_F(EffectsTest, MuzzleFlashKeepsItsAngleAndShowsThreeTiles) {
    TFire flash(Engine(), 0, 0, 1, 0);
    EXPECT_EQ(flash.Angle, 0);
    TFire turned(Engine(), 0, 0, 1, 37.5);
    std::vector<int> tiles;
    Lifetime(turned, [&](int) {
        tiles.push_back(turned.PatternIndex);
        EXPECT_FLOAT_EQ(turned.Angle, 37.5f);
    });
    // Tile k is set at update 4k + 1, so 1 comes at update 5 and 2 at update 9; the last stays for
    // five updates, up to the end at 13.
    const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(tiles, expected);
}

TEST_F(EffectsTest, ExplosionTurnsByAWholeRandomAngle) {
    std::set<float> angles;
    for (int i = 0; i < 200; ++i) {
        TExplose boom(Engine(), 0, 0, 2);
        EXPECT_EQ(boom.Angle, static_cast<float>(static_cast<int>(boom.Angle)));
        EXPECT_GE(boom.Angle, 0);
        EXPECT_LT(boom.Angle, 360);
        angles.insert(boom.Angle);
    }
    // 200 even draws from 360 angles give about 150 different ones, so 100 leaves wide room for
    // chance, while a fixed or coarse angle fails.
    EXPECT_GT(angles.size(), 100u);
}

TEST_F(EffectsTest, AtRestDustStandsAndSmokeOnlyWandersSideways) {
    TDim dim(Engine(), 300, 300);
    TSmoke smoke(Engine(), 300, 300);
    TFireSmoke fire(Engine(), 300, 300);
    const float dimX = dim.X, dimY = dim.Y, smokeY = smoke.Y, fireX0 = fire.X, fireY = fire.Y;
    std::set<float> steps;
    // Dust ends at update 15, so 14 updates keep all three effects alive.
    for (int i = 0; i < 14; ++i) {
        const float x = smoke.X;
        dim.DoMove(0);
        smoke.DoMove(0);
        fire.DoMove(0);
        steps.insert(smoke.X - x);
        EXPECT_EQ(dim.X, dimX);
        EXPECT_EQ(dim.Y, dimY);
        EXPECT_EQ(smoke.Y, smokeY);
        EXPECT_EQ(fire.Y, fireY);
    }
    for (float d : steps) EXPECT_TRUE(d == -1.5f || d == -0.5f || d == 0.5f || d == 1.5f) << d;
    // The damage smoke's jitter -1.5 .. +3.5 drifts it right, 1 px a frame on average.
    for (int i = 14; i < 38; ++i) fire.DoMove(0);
    const double mean = (fire.X - fireX0) / 38.0;
    EXPECT_GT(mean, 0.3);
    EXPECT_LT(mean, 1.7);
}

TEST_F(EffectsTest, DustAndSmokeKeepPartOfTheWorldScrollExplosionsNone) {
    Bike->ScrollY = 10;
    TDim dim(Engine(), 300, 300);
    TSmoke smoke(Engine(), 300, 300);
    TExplose boom(Engine(), 300, 300, 1);
    TFire flash(Engine(), 300, 300, 0, 0);
    const float dimY = dim.Y, smokeY = smoke.Y, boomX = boom.X, boomY = boom.Y;
    const float flashX = flash.X, flashY = flash.Y;
    // With a scroll of 10 dust moves 7 a frame and smoke 3, that is 0.7 and 0.3 of it; after three
    // updates Y has grown by 21 and 9.
    for (int i = 1; i <= 3; ++i) {
        dim.DoMove(0);
        smoke.DoMove(0);
        boom.DoMove(0);
        flash.DoMove(0);
        EXPECT_NEAR(dim.Y - dimY, 7 * i, 1e-4);
        EXPECT_NEAR(smoke.Y - smokeY, 3 * i, 1e-4);
    }
    EXPECT_EQ(boom.X, boomX);
    EXPECT_EQ(boom.Y, boomY);
    EXPECT_EQ(flash.X, flashX);
    EXPECT_EQ(flash.Y, flashY);

    // A knock-back carries dust and smoke fully.
    Bike->ScrollY = 0;
    Bike->KnockX = 3;
    Bike->KnockY = -2;
    // The scroll is back at 0 and the positions are taken afresh, so only the knock-back shows.
    // The smoke's X is not compared because its own sideways steps are added to it.
    const float dimX = dim.X, y1 = dim.Y, sy = smoke.Y;
    dim.DoMove(0);
    smoke.DoMove(0);
    EXPECT_NEAR(dim.X - dimX, 3, 1e-4);
    EXPECT_NEAR(dim.Y - y1, -2, 1e-4);
    EXPECT_NEAR(smoke.Y - sy, -2, 1e-4);
}

// A picture missing from the list leaves the effect without a picture; it
// still runs out and ends itself.
TEST_F(EffectsTest, AnEffectWithoutItsPictureStillEnds) {
    Form->GameImageList.Clear();
    TExplose boom(Engine(), 100, 100, 0);
    EXPECT_EQ(boom.Image, nullptr);
    // 21 and 13 are the counts with a picture too, so an effect's end must not hang on the
    // picture's tile count.
    EXPECT_EQ(Lifetime(boom), 21);
    TFire flash(Engine(), 100, 100, 0, 0);
    EXPECT_EQ(Lifetime(flash), 13);
}

} // namespace
