// Road obstacles: how many a piece gets and where, what each looks like, how
// a pushed one slides and turns, and what each does to the bike it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/Obstacles.h"
#include "race/RoadPieces.h"
#include "race/TBonus.h"
#include "race/TExplose.h"

namespace {

// Adds to the race fixture what these tests share: a search for a random seed that leads to a
// wanted pattern, sprite centres for comparing positions, and a way to put an obstacle where the
// bike must touch it. Bike has to be set from MakeBike() before ObstacleUnderBike is called, since
// that helper dereferences it.
class ObstaclesTest : public RaceObjectsTest {
protected:
    // A seed whose next draws are Random(1000) below the chance and then pattern p.
    uint32_t SeedForPattern(int p) {
        // Tries seeds 1, 2, 3 and so on until both draws fit. By the time it returns, the two
        // draws are used up, so the caller must assign the returned seed to RandSeed again before
        // running the code under test. The loop ends only if a match exists: the chance must be
        // above 0 and p must lie in 0..FBonusPatternCount - 1.
        for (uint32_t s = 1;; ++s) {
            rtl::RandSeed = s;
            // The pattern is drawn only after the chance test has passed, because && stops at a
            // failed first operand. The order has to stay chance first, pattern second, or the
            // seed found would belong to another sequence of draws.
            if (Random(1000) < Form->FPieceBonusChance && Random(Form->FBonusPatternCount) == p)
                return s;
        }
    }

    // X and Y are the top left corner, so the centre depends on the size of the picture. Comparing
    // centres lets one expected point serve for pictures of different sizes.
    double CentreX(const TSprite& s) { return s.X + s.Width / 2.0; }
    double CentreY(const TSprite& s) { return s.Y + s.Height / 2.0; }

    // The middle of the front edge of the bike's quad: an obstacle centred there has the
    // bike's front corners inside its own quad, or its rear corners inside the bike's.
    TQuadPoint UnderBike(const TPlayer& bike) {
        return {(bike.Corners[0].X + bike.Corners[3].X) / 2,
                (bike.Corners[0].Y + bike.Corners[3].Y) / 2};
    }

    // The constructor takes the centre of the obstacle, so the point goes in without subtracting
    // half a size. The sprite is made with new and handed to the engine; tests end it with Dead()
    // and do not delete it themselves.
    TBonus& ObstacleUnderBike(int kind) {
        const TQuadPoint p = UnderBike(*Bike);
        return *new TBonus(Engine(), static_cast<float>(p.X), static_cast<float>(p.Y), kind);
    }

    // Counts exact matches over the whole log, so the number is cumulative. A test that expects 1
    // after many updates thereby also checks that the sound was not repeated.
    int Played(const std::string& name) {
        const auto& log = Form->Sound3D.PlayLog;
        return static_cast<int>(std::count(log.begin(), log.end(), name));
    }

    // Null at the start of each test, because gtest builds a new fixture object for every one.
    TPlayer* Bike = nullptr;
};

// ---- Placing ----

TEST_F(ObstaclesTest, EachPatternPlacesItsKindsInOrder) {
    // Random(1000) gives 0..999, so a chance of 1000 always passes and each call places a group.
    // With 8 patterns the second draw can reach all of 0..7.
    Form->FPieceBonusChance = 1000;
    Form->FBonusPatternCount = 8;
    struct Case { int Pattern, Kind; size_t Count; };
    // Pattern and kind are different numbers: pattern 5 places kind 1. Pattern 1 is left out here
    // because it places the marks, kind 5, whose count varies between four and five; the next test
    // covers their layouts.
    const Case cases[] = {{0, 0, 1}, {2, 2, 1}, {3, 3, 1}, {5, 1, 1},
                          {4, 4, 3}, {6, 6, 3}, {7, 7, 3}};
    for (const Case& c : cases) {
        // Dead() only marks a sprite and Engine().Dead() then removes the marked ones. Both are
        // needed, or the group of the previous case would still be counted below.
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        // Seeding again is essential: the search itself consumed the two draws that PlaceBonuses
        // is about to make.
        rtl::RandSeed = SeedForPattern(c.Pattern);
        PlaceBonuses(300, 200);
        const std::vector<TBonus*> all = All<TBonus>();
        ASSERT_EQ(all.size(), c.Count) << "pattern " << c.Pattern;
        for (TBonus* b : all) EXPECT_EQ(b->Kind, c.Kind) << "pattern " << c.Pattern;
        // Just the single obstacles stand exactly on the given point. Groups of three are spread
        // around it by a drawn layout.
        if (c.Count == 1) {
            EXPECT_DOUBLE_EQ(CentreX(*all[0]), 300) << "pattern " << c.Pattern;
            EXPECT_DOUBLE_EQ(CentreY(*all[0]), 200) << "pattern " << c.Pattern;
        }
    }
}

TEST_F(ObstaclesTest, LayoutsOfThreeAndOfTheMarks) {
    Form->FPieceBonusChance = 1000;
    Form->FBonusPatternCount = 8;
    // Every layout occurs over enough groups; each keeps its own shape.
    std::set<std::string> seen;
    // Seeded once, outside the loop, so the 400 groups differ from each other while the whole run
    // stays repeatable.
    rtl::RandSeed = 7;
    for (int group = 0; group < 400; ++group) {
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        PlaceBonuses(300, 200);
        std::vector<TBonus*> all = All<TBonus>();
        if (all.empty()) continue;
        std::vector<TQuadPoint> d;
        // Offsets from the placing point, kept in the order of creation, so the index checks below
        // also fix which member is placed first.
        for (TBonus* b : all) d.push_back({CentreX(*b) - 300, CentreY(*b) - 200});
        if (all[0]->Kind == 5) {
            if (all.size() == 5) {
                seen.insert("marks row");
                // The second mark is the leftmost one: -15 comes before -30. Sorting the positions
                // would break this comparison.
                const double xs[5] = {-15, -30, 0, 15, 30};
                for (int k = 0; k < 5; ++k) {
                    EXPECT_DOUBLE_EQ(d[k].X, xs[k]);
                    EXPECT_DOUBLE_EQ(d[k].Y, 20);
                }
            } else {
                ASSERT_EQ(all.size(), 4u);
                // The first mark is always 12 to the right, so the sign of its Y tells the
                // diagonals apart. With Y growing downwards, (12, -12) lies up and to the right,
                // and the four marks then follow Y = -X; otherwise Y = X.
                const bool rising = d[0].Y < 0;
                seen.insert(rising ? "marks rising" : "marks falling");
                const double s = rising ? -1 : 1;
                const double off[4] = {12, 36, -12, -36};
                for (int k = 0; k < 4; ++k) {
                    EXPECT_DOUBLE_EQ(d[k].X, off[k]);
                    EXPECT_DOUBLE_EQ(d[k].Y, s * off[k]);
                }
            }
        } else if (all.size() == 3) {
            // The X of the second member identifies the layout: 40 in a row (0, 40, 80), 20 in a
            // wedge (0, 20, 40), and -10 up to but not including 10 in a column. The ranges do not
            // overlap, so one value is enough.
            if (d[1].X == 40) {
                seen.insert("row");
                for (int k = 0; k < 3; ++k) {
                    EXPECT_DOUBLE_EQ(d[k].X, 40.0 * k);
                    EXPECT_GE(d[k].Y, -20);
                    EXPECT_LT(d[k].Y, 20);
                }
            } else if (d[1].X == 20) {
                seen.insert("wedge");
                EXPECT_DOUBLE_EQ(d[0].X, 0);
                EXPECT_DOUBLE_EQ(d[2].X, 40);
                for (int k : {0, 2}) {
                    EXPECT_GE(d[k].Y, -10);
                    EXPECT_LT(d[k].Y, 10);
                }
                // The middle of the wedge lies at least 20 above the point while the outer two are
                // at most 10 above it, so it stands out by more than 10 whatever is drawn.
                EXPECT_GE(d[1].Y, -40);
                EXPECT_LT(d[1].Y, -20);
            } else {
                seen.insert("column");
                for (int k = 0; k < 3; ++k) {
                    EXPECT_DOUBLE_EQ(d[k].Y, -40.0 * k);
                    EXPECT_GE(d[k].X, -10);
                    EXPECT_LT(d[k].X, 10);
                }
            }
        }
    }
    // The checks above run only for layouts that come up. Comparing the full set makes the test
    // fail if one of the six did not occur in the 400 groups.
    EXPECT_EQ(seen, (std::set<std::string>{"row", "wedge", "column", "marks row", "marks rising",
                                           "marks falling"}));
}

TEST_F(ObstaclesTest, TheLevelSetsHowOftenAndWhichObstaclesComeUp) {
    // MinGroups and MaxGroups bound how many of 1000 pieces get a group. Chance 700 means 700
    // expected, with 50 allowed either way. Kinds follows from the patterns in reach: 3 patterns
    // give kinds 0, 5 and 2, the next three add 3, 4 and 1, and the last two add 6 and 7.
    struct Case { int Chance, Patterns; int MinGroups, MaxGroups; std::set<int> Kinds; };
    const Case cases[] = {
        {100, 3, 70, 130, {0, 2, 5}},
        {700, 3, 650, 750, {0, 2, 5}},
        {700, 6, 650, 750, {0, 1, 2, 3, 4, 5}},
        {700, 8, 650, 750, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 8, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Form->FPieceBonusChance = c.Chance;
        Form->FBonusPatternCount = c.Patterns;
        // Each row starts from the same seed, so its result does not depend on the rows before it.
        rtl::RandSeed = 12345;
        int groups = 0;
        std::set<int> kinds;
        for (int piece = 0; piece < 1000; ++piece) {
            const int before = CountOf<TBonus>();
            PlaceBonuses(300, 200);
            const std::vector<TBonus*> all = All<TBonus>();
            // A group counts once however many sprites it has, because the chance is drawn per
            // piece and not per obstacle.
            if (static_cast<int>(all.size()) > before) ++groups;
            for (TBonus* b : all) kinds.insert(b->Kind);
            for (TSprite* s : Engine().Sprites()) s->Dead();
            Engine().Dead();
        }
        EXPECT_GE(groups, c.MinGroups) << c.Chance << "/" << c.Patterns;
        EXPECT_LE(groups, c.MaxGroups) << c.Chance << "/" << c.Patterns;
        EXPECT_EQ(kinds, c.Kinds) << c.Chance << "/" << c.Patterns;
    }
}

TEST_F(ObstaclesTest, OnlyPiecesLaidWithObstaclesGetThem) {
    Form->FPieceBonusChance = 1000;
    // The last argument decides whether a piece gets obstacles. False must give none even though
    // the chance is at its maximum, and the index steps through the piece types in turn.
    for (int i = 0; i < 50; ++i) new TRoadPart(Engine(), 400, 300, i % PieceTypeCount, false);
    EXPECT_EQ(CountOf<TBonus>(), 0);
    rtl::RandSeed = 99;
    for (int i = 0; i < 50; ++i) new TRoadPart(Engine(), 400, 300, i % PieceTypeCount, true);
    // At full chance each of the 50 pieces gets at least one sprite. Groups of three to five make
    // the total larger, hence a lower bound only.
    EXPECT_GE(CountOf<TBonus>(), 50);
    // Centred on an opponent lane, half-way up the piece.
    for (TBonus* b : All<TBonus>()) {
        // 150 is half of the 300 passed to the piece. The margin of 100 leaves room for the
        // layouts, whose farthest member, the third of a column, stands 80 above the point.
        EXPECT_GE(CentreY(*b), 150 - 100);
        EXPECT_LE(CentreY(*b), 150 + 100);
    }
}

// ---- Looks ----

TEST_F(ObstaclesTest, EveryKindTakesItsPictureAndSettings) {
    // LastFrame is the highest tile index, so 4 means the five tiles 0..4 and 0 means a still
    // picture. Pictures lists all the pictures that may be drawn for the kind.
    struct Case { int Kind; std::set<std::string> Pictures; int LastFrame; };
    const Case cases[] = {
        {0, {"luga", "kolodec1", "kolodec2"}, 0}, {1, {"bomb"}, 0}, {2, {"shipi"}, 0},
        {3, {"barier"}, 4}, {4, {"boxes", "boxes2"}, 4}, {5, {"mark"}, 5},
        {6, {"can1"}, 5}, {7, {"can2"}, 5},
    };
    rtl::RandSeed = 3;
    for (const Case& c : cases) {
        std::set<std::string> pictures;
        // Sixty obstacles per kind make sure each alternative picture turns up. The rarest one of
        // kind 0 has 29 chances in 100, so missing it 60 times running is practically impossible.
        for (int n = 0; n < 60; ++n) {
            TBonus b(Engine(), 200, 100, c.Kind);
            ASSERT_NE(b.Image, nullptr) << c.Kind;
            pictures.insert(b.Image->Name);
            EXPECT_EQ(b.Name, "bonus");
            EXPECT_EQ(b.Z, 31);
            EXPECT_EQ(b.PatternIndex, 0);
            EXPECT_EQ(b.LastFrame, c.LastFrame);
            EXPECT_FLOAT_EQ(b.Width, static_cast<float>(b.Image->TileWidth));
            EXPECT_DOUBLE_EQ(CentreX(b), 200);
            EXPECT_DOUBLE_EQ(CentreY(b), 100);
            if (c.Kind == 0) {
                // The closed manhole, kolodec1, is the one picture of kind 0 that must not make
                // the bike skid.
                EXPECT_EQ(b.CausesSkid, b.Image->Name != "kolodec1");
            }
            if (c.Kind == 1) {
                EXPECT_GE(b.Angle, -20);
                EXPECT_LT(b.Angle, 20);
            } else {
                EXPECT_EQ(b.Angle, 0);
            }
        }
        EXPECT_EQ(pictures, c.Pictures) << c.Kind;
    }
}

TEST_F(ObstaclesTest, KindZeroPicturesFollowTheirDraw) {
    // Random(100) < 34 a puddle, < 71 the open manhole, else the closed one.
    const std::map<int, std::string> byDraw = {{0, "luga"},      {33, "luga"},
                                               {34, "kolodec2"}, {70, "kolodec2"},
                                               {71, "kolodec1"}, {99, "kolodec1"}};
    // The draws sit on both sides of each limit: 33 and 34 around the first, 70 and 71 around the
    // second, with 0 and 99 as the ends of the range.
    for (const auto& [draw, picture] : byDraw) {
        uint32_t s = 1;
        for (;; ++s) {
            rtl::RandSeed = s;
            if (Random(100) == draw) break;
        }
        // The loop used up the matching draw, so the seed is set back for the constructor to draw
        // the same number first.
        rtl::RandSeed = s;
        TBonus b(Engine(), 0, 0, 0);
        EXPECT_EQ(b.Image->Name, picture) << draw;
    }
}

TEST_F(ObstaclesTest, TheQuadIsTheSquareOnTheCircleThroughTheBox) {
    TBonus b(Engine(), 100, 50, 2);
    b.Angle = 30;   // the quad does not turn with the sprite
    b.UpdateCorners();
    // R is half the diagonal of the box and s half the side of the square inscribed in that
    // circle. A box of 40 by 30 would give R = 25 and s = 17.68, so the quad is narrower than the
    // box one way and taller the other.
    const double R = std::hypot(b.Width / 2.0, b.Height / 2.0);
    const double s = R / std::sqrt(2.0);
    const double cx = CentreX(b), cy = CentreY(b);
    // The order is lower left, upper left, upper right, lower right, with Y growing downwards.
    // Code that picks corners by index relies on it.
    const TQuadPoint expected[4] = {{cx - s, cy + s}, {cx - s, cy - s}, {cx + s, cy - s},
                                    {cx + s, cy + s}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(b.Corners[k].X, expected[k].X, 1e-9) << k;
        EXPECT_NEAR(b.Corners[k].Y, expected[k].Y, 1e-9) << k;
    }
}

// ---- Moving with the world ----

TEST_F(ObstaclesTest, FollowsTheWorldAfterTestingAndLeavesBelow2000) {
    // Scroll and knock add up to the movement of the world: 3 - 1 = 2 across and 10 + 0.5 = 10.5
    // down, which is what the obstacle must follow.
    TPlayer& bike = MakeBike();
    bike.ScrollX = 3;
    bike.ScrollY = 10;
    bike.KnockX = -1;
    bike.KnockY = 0.5;
    TBonus* b = new TBonus(Engine(), 50, 1978.5f, 2);
    const float x0 = b->X, y0 = b->Y;
    b->DoMove(0);
    EXPECT_FLOAT_EQ(b->X, x0 + 2);
    EXPECT_FLOAT_EQ(b->Y, y0 + 10.5f);
    // The quad tested is the one from before the scroll.
    EXPECT_DOUBLE_EQ(b->Corners[0].X + b->Corners[2].X, 2 * (x0 + b->Width / 2.0));
    ASSERT_LE(b->Y, 2000);
    EXPECT_FALSE(b->IsDead);

    // Y is overwritten after construction because the limit applies to the top edge, while the
    // constructor takes the centre. 1989.5 + 10.5 is exactly 2000.
    TBonus* exact = new TBonus(Engine(), 50, 0, 2);
    exact->Y = 1989.5f;   // 2000 exactly after the scroll: stays
    exact->DoMove(0);
    EXPECT_EQ(exact->Y, 2000);
    EXPECT_FALSE(exact->IsDead);
    // The next update takes it to 2010.5, past the limit. The object can still be read because it
    // is only marked dead.
    exact->DoMove(0);
    EXPECT_TRUE(exact->IsDead);
}

TEST_F(ObstaclesTest, APushedCanSlidesSlowsTurnsAndAnimates) {
    Bike = &MakeBike();
    Bike->Speed = 5;
    Bike->Direction = -90;
    TBonus& can = ObstacleUnderBike(6);
    can.DoMove(0);
    ASSERT_TRUE(can.Touching);
    EXPECT_TRUE(can.Struck);
    // Half the speed of the bike: 5 / 2. The push direction is that of the bike, -90, with a drawn
    // deviation of up to 20 degrees, and the spin may go either way, hence fabs.
    EXPECT_DOUBLE_EQ(can.PushSpeed, 2.5);
    EXPECT_DOUBLE_EQ(std::fabs(can.SpinRate), 3.0);
    EXPECT_GE(can.PushAngle, -110);
    EXPECT_LT(can.PushAngle, -70);
    EXPECT_EQ(Played("metalbreak"), 1);

    // Move the bike away and let the can slide on its own.
    for (TCarCorner& c : Bike->Corners) c.X += 1000;
    std::vector<int> tiles;
    int slideFrames = 0, turnFrames = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const float x = can.X, y = can.Y, a = can.Angle;
        can.DoMove(0);
        if (x != can.X || y != can.Y) ++slideFrames;
        if (a != can.Angle) ++turnFrames;
        // Records a tile only when it changes, so the list shows the order of the tiles however
        // many updates each one is held.
        if (tiles.empty() || tiles.back() != can.PatternIndex) tiles.push_back(can.PatternIndex);
    }
    // A push of 2.5 that lasts about 250 updates loses 0.01 in each. The spin goes from 3.0 to 0.2
    // in about 28 updates, 0.1 in each, so turning ends long before sliding. The tolerances absorb
    // accumulated rounding.
    EXPECT_NEAR(slideFrames, 250, 3);
    EXPECT_NEAR(turnFrames, 28, 1);
    EXPECT_EQ(can.PushSpeed, 0);
    EXPECT_LE(std::fabs(can.SpinRate), 0.2 + 1e-9);
    // Tiles 0..5 over and over while it slides.
    ASSERT_GE(tiles.size(), 8u);
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(tiles[k], static_cast<int>(k % 6));
    EXPECT_EQ(Played("metalbreak"), 1);
}

TEST_F(ObstaclesTest, TheBarrierBreaksOnceAndNeverTurns) {
    Bike = &MakeBike();
    Bike->Speed = 5;
    TBonus& barrier = ObstacleUnderBike(3);
    // Indexed by tile and holding the update at which that tile was first seen; -1 means not seen
    // yet.
    std::vector<int> frameOfTile(5, -1);
    for (int frame = 1; frame <= 40; ++frame) {
        barrier.DoMove(0);
        // Pushed at a fifth of the bike's speed.
        if (frame == 1) {
            EXPECT_DOUBLE_EQ(barrier.PushSpeed, 1.0);
        }
        if (frameOfTile[barrier.PatternIndex] < 0) frameOfTile[barrier.PatternIndex] = frame;
        EXPECT_EQ(barrier.Angle, 0);
        EXPECT_EQ(barrier.SpinRate, 0);
    }
    // Struck at the end of the first update; the tiles step on the 5th update after it and
    // then on every 4th.
    EXPECT_EQ(frameOfTile, (std::vector<int>{1, 6, 10, 14, 18}));
    // After 40 updates the last tile is still showing, so unlike the can the barrier does not
    // start its tiles again.
    EXPECT_EQ(barrier.PatternIndex, 4);
    // It sounds only at its first contact.
    EXPECT_EQ(Played("woodbreak"), 1);
}

TEST_F(ObstaclesTest, BoxesHitInReverseTurnButNeitherSlideNorSound) {
    Bike = &MakeBike();
    Bike->Speed = -1;
    TBonus& boxes = ObstacleUnderBike(4);
    boxes.DoMove(0);
    EXPECT_DOUBLE_EQ(boxes.PushSpeed, -0.5);
    // The first contact does sound, because the push speed was still 0 at that moment. The pushed
    // speed is half of -1, and as it does not decay it keeps later contacts silent.
    EXPECT_EQ(Played("woodbreak"), 1);
    for (TCarCorner& c : Bike->Corners) c.X += 1000;
    const float x = boxes.X, y = boxes.Y;
    for (int frame = 0; frame < 50; ++frame) boxes.DoMove(0);
    EXPECT_EQ(boxes.X, x);
    EXPECT_EQ(boxes.Y, y);
    // The tiles advance only while an obstacle slides, so a negative push leaves tile 0 in place
    // although the boxes turn.
    EXPECT_EQ(boxes.PatternIndex, 0);
    EXPECT_NE(boxes.Angle, 0);
    EXPECT_DOUBLE_EQ(boxes.PushSpeed, -0.5);
    // A later contact makes no sound: the push speed is not 0.
    for (TCarCorner& c : Bike->Corners) c.X -= 1000;
    boxes.DoMove(0);
    EXPECT_TRUE(boxes.Touching);
    EXPECT_EQ(Played("woodbreak"), 1);
}

// ---- What they do to the bike ----

TEST_F(ObstaclesTest, PuddlesAndTheOpenManholeSkidTheBikeTheClosedOneNothing) {
    Bike = &MakeBike();
    for (int n = 0; n < 40; ++n) {
        TBonus& b = ObstacleUnderBike(0);
        // A skid changes both values, so they are restored before each obstacle; otherwise the
        // direction would drift and the range below would fail.
        Bike->Direction = -90;
        Bike->Skidding = false;
        b.DoMove(0);
        ASSERT_TRUE(b.Touching);
        if (b.CausesSkid) {
            EXPECT_TRUE(Bike->Skidding);
            EXPECT_GE(Bike->Direction, -100);
            EXPECT_LT(Bike->Direction, -80);
        } else {
            EXPECT_EQ(b.Image->Name, "kolodec1");
            EXPECT_FALSE(Bike->Skidding);
            EXPECT_EQ(Bike->Direction, -90);
        }
        b.Dead();
    }
}

TEST_F(ObstaclesTest, ABombExplodesSpinsTheBikeAboveFortyAndHurtsIt) {
    // The bomb takes 40 points only if Health is above 40. So 41 becomes 1 and the bike spins,
    // while 40 wrecks it with Health left as it was and no spin.
    struct Case { int Health; bool Spins; int HealthAfter; bool Wrecked; };
    for (const Case c : {Case{41, true, 1, false}, Case{100, true, 60, false},
                         Case{40, false, 40, true}, Case{10, false, 10, true}}) {
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        // The flag and the sound log belong to the form and survive the sweep of the sprites, so
        // each case resets them itself.
        Form->FPlayerWrecked = false;
        Form->Sound3D.PlayLog.clear();
        // The sweep removed the previous bike, so the pointer must be renewed before the obstacle
        // is placed.
        Bike = &MakeBike();
        Bike->Health = c.Health;
        TBonus& bomb = ObstacleUnderBike(1);
        bomb.DoMove(0);
        EXPECT_TRUE(bomb.IsDead) << c.Health;
        EXPECT_EQ(CountOf<TExplose>(), 1) << c.Health;
        EXPECT_EQ(Played("exp"), 1) << c.Health;
        EXPECT_EQ(Bike->Spinning, c.Spins) << c.Health;
        EXPECT_EQ(Bike->Health, c.HealthAfter) << c.Health;
        EXPECT_EQ(Form->FPlayerWrecked, c.Wrecked) << c.Health;
        if (c.Spins) {
            EXPECT_GE(std::fabs(Bike->SpinRate), 10);
            EXPECT_LT(std::fabs(Bike->SpinRate), 15);
            // The pivot moves to the middle so that the bike turns about its centre. Its shadow
            // needs the same pivot to stay aligned with it.
            EXPECT_EQ(Bike->OriginY, 0.5f);
            EXPECT_EQ(Bike->Shadow->OriginY, 0.5f);
        }
    }
}

TEST_F(ObstaclesTest, SpikesPunctureOnceForFourHundredFrames) {
    Bike = &MakeBike();
    Bike->Speed = 4;
    // Taken before the contact, because the puncture scales these values in place: half the top
    // speed and acceleration, a third of the grip.
    const double maxSpeed = Bike->MaxSpeed, accel = Bike->Accel, grip = Bike->Grip;
    TBonus& spikes = ObstacleUnderBike(2);
    spikes.DoMove(0);
    EXPECT_TRUE(Bike->Punctured);
    EXPECT_EQ(Bike->PunctureTicks, 400);
    EXPECT_DOUBLE_EQ(Bike->Speed, 2);
    EXPECT_DOUBLE_EQ(Bike->MaxSpeed, maxSpeed / 2);
    EXPECT_DOUBLE_EQ(Bike->Accel, accel / 2);
    EXPECT_DOUBLE_EQ(Bike->Grip, grip / 3);
    EXPECT_EQ(Played("sweep"), 1);
    // Touched again while punctured: nothing changes, not even the time left.
    Bike->PunctureTicks = 123;
    // 123 differs from the full 400, so a restarted count would show. A second halving would show
    // as a speed of 1 instead of 2.
    spikes.DoMove(0);
    EXPECT_EQ(Bike->PunctureTicks, 123);
    EXPECT_DOUBLE_EQ(Bike->Speed, 2);
    EXPECT_DOUBLE_EQ(Bike->MaxSpeed, maxSpeed / 2);
    EXPECT_EQ(Played("sweep"), 1);
}

TEST_F(ObstaclesTest, PushedObstaclesNowAndThenScratchTheBike) {
    Bike = &MakeBike();
    Bike->Speed = 3;
    rtl::RandSeed = 2024;
    for (int kind = 3; kind <= 7; ++kind) {
        // Restored for every kind, since one kind alone costs about 90 of the 100 points.
        Bike->Health = 100;
        TBonus& b = ObstacleUnderBike(kind);
        for (int frame = 0; frame < 400; ++frame) {
            // Keep it under the bike.
            const TQuadPoint p = UnderBike(*Bike);
            // The obstacle is put back before each update because its own push would otherwise
            // slide it out of contact.
            b.X = static_cast<float>(p.X - b.Width / 2);
            b.Y = static_cast<float>(p.Y - b.Height / 2);
            b.DoMove(0);
        }
        // 9 chances in 40 a frame: about 90 points in 400 frames.
        EXPECT_GE(100 - Bike->Health, 60) << kind;
        EXPECT_LE(100 - Bike->Health, 99) << kind;
        b.Dead();
    }
}

TEST_F(ObstaclesTest, NothingActsWhileTheBikeIsInvulnerable) {
    Bike = &MakeBike();
    Bike->Invulnerable = true;
    Bike->InvulnLength = 200;
    Bike->Speed = 4;
    for (int kind = 0; kind <= 7; ++kind) {
        TBonus& b = ObstacleUnderBike(kind);
        // Fifty updates give the random scratch ample chances: at 9 in 40 an update it would
        // almost certainly show in Health.
        for (int frame = 0; frame < 50; ++frame) b.DoMove(0);
        // Contact is still detected; it is the effects that are held back. Without this check the
        // test would also pass if the obstacle had missed the bike.
        EXPECT_TRUE(b.Touching) << kind;
        EXPECT_FALSE(b.IsDead) << kind;
        EXPECT_FALSE(b.Struck) << kind;
        EXPECT_EQ(b.PushSpeed, 0) << kind;
    }
    EXPECT_EQ(Bike->Health, 100);
    EXPECT_FALSE(Bike->Skidding);
    EXPECT_FALSE(Bike->Punctured);
    EXPECT_FALSE(Bike->Spinning);
    EXPECT_EQ(Bike->Direction, -90);
    EXPECT_DOUBLE_EQ(Bike->Speed, 4);
    EXPECT_TRUE(Form->Sound3D.PlayLog.empty());
    EXPECT_EQ(CountOf<TExplose>(), 0);
}

TEST_F(ObstaclesTest, WithoutABikeAnObstacleOnlyMoves) {
    // Kind 1 is used because a bomb would die on contact, so its survival shows that nothing was
    // touched.
    TBonus* b = new TBonus(Engine(), 100, 100, 1);
    b->DoMove(0);
    EXPECT_FALSE(b->Touching);
    EXPECT_FALSE(b->IsDead);
}

} // namespace
