// Road pieces with their walls, terrain and trees; the ground probes; a wall
// contact; and the world shift.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "race/Dashboard.h"
#include "race/FinishLine.h"
#include "race/Geometry.h"
#include "race/RoadPieces.h"
#include "race/TBonus.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"

namespace {

// Builds road pieces, walls, terrain and trees into the fixture's engine and checks how they are
// placed, moved and removed. Tests call DoMove, CheckGroundPoints or ShiftWorld by hand, so they
// decide which step runs and in what order; results are then read from the sprites, found again by
// type in the engine's list. State passes between the objects through the bike's scroll, knock and
// probe fields, the form's waypoints and wreck flag, and the track's zones. Placement draws on
// rtl::RandSeed, so one test repeats over many seeds and the last one fixes the seed and pins the
// outcome.
class RoadTest : public RaceObjectsTest {};

// What one piece type must produce. The table below fills it by position, so the field order
// matters; Type also serves as the index into Track.Geometry.
struct FurnishCase {
    int Type;
    int Rocks, Trees, Backdrops;
    const char* Picture;
    const char* Name;
    double HalfWidth;
};

TEST_F(RoadTest, EveryPieceTypeFurnishesItself) {
    const FurnishCase cases[] = {
        {0, 4, 6, 2, "r_str", "roadstr", 150},        {1, 4, 4, 4, "r_str2", "roadstrvert", 270},
        {2, 8, 6, 4, "r_str3", "roadroters", 340},    {3, 4, 4, 3, "r_str1-2", "roadroters", 270},
        {4, 4, 4, 3, "r_str2-1", "roadroters", 270},  {5, 5, 4, 5, "r_str1-3", "roadroters", 340},
        {6, 5, 4, 5, "r_str3-1", "shina", 340},
    };
    for (const FurnishCase& c : cases) {
        // The sprites are marked dead first and then dropped by the engine. Without both steps the
        // counts below would include the furnishing of the types tried before.
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        auto* piece = new TRoadPart(Engine(), 400, 300, c.Type, false);
        // Divider ends are TRoadRock objects as well as the walls, so they count here: type 5 has
        // five, two of kind 0, two of kind 1 and one of kind 2.
        EXPECT_EQ(CountOf<TRoadRock>(), c.Rocks) << "type " << c.Type;
        EXPECT_EQ(CountOf<TRoadPaint>(), c.Trees) << "type " << c.Type;
        EXPECT_EQ(CountOf<TRoadBack>(), c.Backdrops) << "type " << c.Type;
        // Stops the test on a null picture, because the next check reads its name.
        ASSERT_NE(piece->Image, nullptr);
        EXPECT_EQ(piece->Image->Name, c.Picture);
        EXPECT_EQ(piece->Name, c.Name);
        EXPECT_EQ(piece->HalfWidth, c.HalfWidth);
        // The picture's left edge lies Bottom px left of the axis; it covers the 300 px above Y.
        const TPieceGeometry& g = Track.Geometry[c.Type];
        EXPECT_FLOAT_EQ(piece->X, 400.0f - g.Bottom);
        // The constructor takes the bottom edge: 300 less the piece's 300 px height puts the top
        // at 0.
        EXPECT_FLOAT_EQ(piece->Y, 0);
        EXPECT_EQ(piece->Top, g.Top);
        EXPECT_EQ(piece->Z, 30);
        for (TRoadBack* b : All<TRoadBack>()) EXPECT_FLOAT_EQ(b->Y, 0);   // the piece's top edge
    }
}

TEST_F(RoadTest, OneLaneStraightHasThreeTreesEachSide) {
    // Tree places are drawn at random, so the three-a-side split is checked over forty seeds
    // rather than for one lucky draw.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        rtl::RandSeed = seed;
        new TRoadPart(Engine(), 400, 300, 0, false);
        int left = 0, right = 0;
        // The conditional yields the counter itself, which is then raised. A tree is judged by its
        // centre against the axis at 400; a centre exactly on the axis would count as left.
        for (TRoadPaint* t : All<TRoadPaint>()) (t->X + t->Width / 2 > 400 ? right : left) += 1;
        EXPECT_EQ(left, 3) << seed;
        EXPECT_EQ(right, 3) << seed;
    }
}

TEST_F(RoadTest, ThreeLanePieceHasTwoTreesOnTheCentralStrip) {
    new TRoadPart(Engine(), 400, 300, 2, false);
    int centre = 0;
    // The strip is taken as 20 px either side of the axis, so a tree centre from 380 to 420
    // counts, both ends included.
    for (TRoadPaint* t : All<TRoadPaint>())
        if (std::fabs(t->X + t->Width / 2 - 400) <= 20) ++centre;
    EXPECT_EQ(centre, 2);
}

TEST_F(RoadTest, DividerEndsSitOnlyOnTheThreeLaneTransitions) {
    // A multiset ignores the order of creation but keeps repeats, so both the kinds and how many
    // there are of each must match.
    struct Case { int Type; std::multiset<int> Kinds; };
    for (const Case& c : {Case{5, {0, 0, 1, 1, 2}}, Case{6, {0, 0, 1, 1, 3}}, Case{2, {0, 0, 0, 0, 0, 0, 0, 0}}}) {
        for (TSprite* s : Engine().Sprites()) s->Dead();
        Engine().Dead();
        new TRoadPart(Engine(), 400, 300, c.Type, false);
        std::multiset<int> kinds;
        for (TRoadRock* r : All<TRoadRock>()) kinds.insert(r->Kind);
        EXPECT_EQ(kinds, c.Kinds) << "type " << c.Type;
    }
}

TEST_F(RoadTest, TreesFollowTheSceneryZone) {
    for (int zone = 0; zone < 3; ++zone) {
        Form->FSceneryZone = zone;
        // Zones count from 0 but picture names from 1: zone 2 must give trees3_1 and trees3_2.
        const std::string n = std::to_string(zone + 1);
        std::set<std::string> seen;
        // The picture is picked at random, so one tree proves little. With even odds, twenty trees
        // would miss one of the two pictures about once in 500,000 runs.
        for (int i = 0; i < 20; ++i) {
            auto* tree = new TRoadPaint(Engine(), 100, 100, 0);
            ASSERT_NE(tree->Image, nullptr);
            seen.insert(tree->Image->Name);
            EXPECT_EQ(tree->Name, "flowers");
            EXPECT_EQ(tree->Z, 29);
            EXPECT_LT(tree->PatternIndex, 6);
        }
        // Comparing whole sets demands that both pictures turn up and that no picture of another
        // zone does.
        EXPECT_EQ(seen, (std::set<std::string>{"trees" + n + "_1", "trees" + n + "_2"}));
    }
}

TEST_F(RoadTest, TerrainFollowsTheZoneOfThePiece) {
    Track.Zones[1] = 2;   // the next piece, FPiecesCreated + 1
    // Set before the piece is built, since its constructor looks up the zone. With 0 pieces
    // created it reads Zones[1], and zone 2 gives the picture back3.
    Form->FPiecesCreated = 0;
    new TRoadPart(Engine(), 400, 300, 0, false);
    for (TRoadBack* b : All<TRoadBack>()) EXPECT_EQ(b->Image->Name, "back3");
}

// Each kind leaves the world just below Y 3000 (trees 2000), not at it.
TEST_F(RoadTest, PiecesWallsAndTerrainEndJustBelowTheirLimit) {
    TPlayer& bike = MakeBike();
    auto* piece = new TRoadPart(Engine(), 400, 300, 0, false);
    auto* rock = All<TRoadRock>().front();
    auto* back = All<TRoadBack>().front();
    auto* tree = All<TRoadPaint>().front();
    struct Case { TSprite* S; float Limit; };
    for (const Case c : {Case{piece, 3000}, Case{rock, 3000}, Case{back, 3000}, Case{tree, 2000}}) {
        // DoMove adds the bike's scroll to Y, so this lands the sprite exactly on its limit: a
        // piece at Y 0 gets a scroll of 3000.
        bike.ScrollY = c.Limit - c.S->Y;
        c.S->DoMove(0);
        EXPECT_FLOAT_EQ(c.S->Y, c.Limit);
        EXPECT_FALSE(c.S->IsDead) << c.S->Name;
        // Half a pixel more, to 3000.5 (2000.5 for the tree), must kill it, which shows that the
        // comparison is strict.
        bike.ScrollY = 0.5;
        c.S->DoMove(0);
        EXPECT_TRUE(c.S->IsDead) << c.S->Name;
    }
}

TEST_F(RoadTest, TerrainTakesLastFramesKnock) {
    TPlayer& bike = MakeBike();
    auto* back = new TRoadBack(Engine(), 10, 20, 0);
    bike.ScrollX = 1;
    bike.ScrollY = 2;
    bike.KnockX = 100;   // this frame's knock: not for the terrain
    bike.PrevKnockX = 0.5;
    bike.PrevKnockY = -0.5;
    // X becomes 10 + 1 + 0.5 and Y becomes 20 + 2 - 0.5. Had the current knock been used, X would
    // be near 111, so the large value makes a mix-up plain.
    back->DoMove(0);
    EXPECT_FLOAT_EQ(back->X, 11.5);
    EXPECT_FLOAT_EQ(back->Y, 21.5);
}

// Gives tests a bike whose two ground probes are placed by hand, so CheckGroundPoints can be tried
// at chosen points without driving there.
class ProbeTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        Bike = &MakeBike();
    }
    // Puts the front probe (its top-left point) at (x, y); the rear one far away.
    void ProbeAt(double x, double y) {
        Bike->FrontProbe->X = static_cast<float>(x);
        Bike->FrontProbe->Y = static_cast<float>(y);
        Bike->RearProbe->X = -5000;
        Bike->RearProbe->Y = -5000;
        // A piece that misses a probe leaves its flag as it was, so both are cleared here;
        // otherwise a hit from one case would carry over into the next.
        Bike->FrontProbe->OnRoad = false;
        Bike->RearProbe->OnRoad = false;
    }
    TPlayer* Bike = nullptr;
};

TEST_F(ProbeTest, ProbeOnTheSurfaceIsFlagged) {
    auto* piece = new TRoadPart(Engine(), 400, 300, 0, false);   // covers y 0..300
    struct Case { double X, Y; bool On; };
    // The piece is 150 px wide each side of the axis at 400. Probes 140 px out (540 and 260) are
    // on it, those 200 px out are not, and the last two lie 40 px above and below its ends.
    for (const Case c : {Case{400, 150, true}, Case{540, 150, true}, Case{260, 150, true},
                         Case{600, 150, false}, Case{200, 150, false}, Case{400, -40, false},
                         Case{400, 340, false}}) {
        ProbeAt(c.X, c.Y);
        piece->CheckGroundPoints();
        EXPECT_EQ(Bike->FrontProbe->OnRoad, c.On) << c.X << "," << c.Y;
        // The rear probe stays far off, so a hit on the front one must not flag both.
        EXPECT_FALSE(Bike->RearProbe->OnRoad);
    }
}

TEST_F(ProbeTest, ProbeOnTheSeamIsFlaggedByBothPieces) {
    auto* lower = new TRoadPart(Engine(), 400, 300, 0, false);
    auto* upper = new TRoadPart(Engine(), 400, 0, 0, false);
    for (TRoadPart* p : {lower, upper}) {
        // Y 0 is the top edge of the lower piece and the bottom edge of the upper. Placing the
        // probe again clears the flag, so each piece has to find it on its own.
        ProbeAt(400, 0);
        p->CheckGroundPoints();
        EXPECT_TRUE(Bike->FrontProbe->OnRoad);
    }
}

// Only the bike clears the flags: a piece that does not cover the probe
// leaves another piece's finding alone.
TEST_F(ProbeTest, PieceThatMissesTheProbeDoesNotClearItsFlag) {
    auto* near = new TRoadPart(Engine(), 400, 300, 0, false);
    auto* far = new TRoadPart(Engine(), 400, -1200, 0, false);
    ProbeAt(400, 150);
    // Run alone first, to show that this piece, covering -1500 to -1200, really misses the probe.
    // Only then does its second call, after the other piece's hit, prove that a miss clears
    // nothing.
    far->CheckGroundPoints();
    EXPECT_FALSE(Bike->FrontProbe->OnRoad);
    near->CheckGroundPoints();
    far->CheckGroundPoints();
    EXPECT_TRUE(Bike->FrontProbe->OnRoad);
}

// Puts walls at chosen offsets from a bike heading straight up (-90). The centre is worked out
// once at set-up and stays valid, because a contact shifts the world and not the bike.
class WallTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        Bike = &MakeBike();
        // These tests run no move of the bike, so its corners are worked out here for its starting
        // place before a wall is moved.
        Bike->UpdateCorners();
        BikeCX = Bike->X + Bike->Width / 2.0;
        BikeCY = Bike->Y + Bike->Height / 2.0;
    }
    // A wall centred (dx, dy) from the bike's centre, turned by angle.
    TRoadRock& WallAt(double dx, double dy, double angle, int kind = 0) {
        return *new TRoadRock(Engine(), static_cast<float>(BikeCX + dx),
                              static_cast<float>(BikeCY + dy), kind, angle);
    }
    TPlayer* Bike = nullptr;
    double BikeCX = 0, BikeCY = 0;
};

TEST_F(WallTest, ContactWrecksTheBikeAndPushesTheWorld) {
    TRoadRock& wall = WallAt(10, 0, 0);
    // A bystander for the push: this piece is never moved itself, so a change in its place can
    // come only from the wall's contact.
    auto* piece = new TRoadPart(Engine(), 400, 900, 0, false);
    const float pieceX = piece->X, pieceY = piece->Y;
    const float bikeX = Bike->X, bikeY = Bike->Y;
    // Waypoints are used from index 1, so a count of 1 makes entry 1 the live one.
    Form->FWaypointCount = 1;
    Form->FWaypoints[1] = TWaypoint{100, 100, 0};
    wall.DoMove(0);
    EXPECT_TRUE(wall.Touching);
    EXPECT_TRUE(Form->FPlayerWrecked);
    // At rest: shifted by 2 n with n = (1, 0) from the bike to the wall.
    EXPECT_FLOAT_EQ(piece->X, pieceX + 2);
    EXPECT_FLOAT_EQ(piece->Y, pieceY);
    EXPECT_DOUBLE_EQ(Form->FWaypoints[1].X, 102);
    // The bike stays put while the world moves along n, away from it, which opens the gap between
    // bike and wall.
    EXPECT_FLOAT_EQ(Bike->X, bikeX);
    EXPECT_FLOAT_EQ(Bike->Y, bikeY);
    // Turned by 4 - 4 (nx - ny) = 0 (s = 0 takes +k), speed stays 0.
    EXPECT_DOUBLE_EQ(Bike->Heading, -90 + 0);
    EXPECT_EQ(Bike->Speed, 0);
}

TEST_F(WallTest, AtRestTheTurnComesFromTheFixedDirection) {
    TRoadRock& wall = WallAt(0, 10, 0);   // n = (0, 1), u = (1, 1)
    wall.DoMove(0);
    EXPECT_TRUE(Form->FPlayerWrecked);
    EXPECT_DOUBLE_EQ(Bike->Heading, -90 + 8);   // 4 - 4 (0 - 1), s = 0 takes +k
    EXPECT_EQ(Bike->Speed, 0);
}

TEST_F(WallTest, WallAlongTheRightTurnsTheBikeLeft) {
    Bike->Speed = 3;
    TRoadRock& right = WallAt(10, 0, 0);
    right.DoMove(0);
    // The bike heads up with the wall on its right, so 8 degrees off -90 turns it left, away from
    // the wall. Direction must follow Heading by the same amount.
    EXPECT_DOUBLE_EQ(Bike->Heading, -98);
    EXPECT_DOUBLE_EQ(Bike->Direction, -98);
    // The factor is 0.95, so a speed of 3 drops to 2.85; a grazing contact costs 5 percent,
    // against 55 percent head-on.
    EXPECT_DOUBLE_EQ(Bike->Speed, 3 * (0.7 + 0.5 / 2));   // grazing: n . u = 0
}

TEST_F(WallTest, WallAlongTheLeftAtAngle180DoesNotTurn) {
    Bike->Speed = 3;
    TRoadRock& left = WallAt(-10, 0, 180);
    left.DoMove(0);
    EXPECT_NEAR(Bike->Heading, -90, 1e-9);
    // Proves that the contact took place, so the unchanged heading above is a turn of zero and not
    // a miss.
    EXPECT_TRUE(Form->FPlayerWrecked);
}

TEST_F(WallTest, HeadOnKeepsFortyFivePercentAndReverseKeepsItsSpeed) {
    Bike->Speed = 4;
    // Y grows downwards and the bike heads up, so a wall 10 px above its centre is straight ahead:
    // 4 drops to 1.8.
    WallAt(0, -10, 0).DoMove(0);
    EXPECT_NEAR(Bike->Speed, 4 * 0.45, 1e-12);

    Bike->Speed = -1.5;
    // A contact can turn the bike, so both angles are put back; the second wall, below the centre,
    // is then squarely behind a reversing bike.
    Bike->Heading = Bike->Direction = -90;
    WallAt(0, 10, 0).DoMove(0);
    EXPECT_DOUBLE_EQ(Bike->Speed, -1.5);
}

TEST_F(WallTest, InvulnerabilityDoesNotProtectFromWalls) {
    Bike->Invulnerable = true;
    WallAt(10, 0, 0).DoMove(0);
    EXPECT_TRUE(Form->FPlayerWrecked);
}

TEST_F(WallTest, WallsOfAStraightLeaveTheBikeOnItsLane) {
    new TRoadPart(Engine(), 396, 600, 0, false);
    // Moves the piece's walls once each against the bike where it stands; one reaching into the
    // lane would raise the wreck flag.
    for (TRoadRock* r : All<TRoadRock>()) r->DoMove(0);
    EXPECT_FALSE(Form->FPlayerWrecked);
}

TEST_F(RoadTest, ShiftWorldMovesExactlyTheWorld) {
    TPlayer& bike = MakeBike();
    Form->FWaypointCount = 2;
    Form->FWaypoints[1] = TWaypoint{1, 2, 0};
    Form->FWaypoints[2] = TWaypoint{3, 4, 0};
    // With a count of 2 this entry is not in use, and ShiftWorld must leave it at 5 although it
    // holds a value.
    Form->FWaypoints[3] = TWaypoint{5, 6, 0};   // past the count
    auto* rock = new TRoadRock(Engine(), 100, 100, 0, 0);
    auto* back = new TRoadBack(Engine(), 100, 100, 0);
    auto* part = new TRoadPart(Engine(), 100, 100, 0, false);
    auto* tree = new TRoadPaint(Engine(), 100, 100, 0);
    auto* bonus = new TBonus(Engine(), 100, 100, 0);
    auto* line = new TFinishLine(Engine(), 100, 100, 0);
    auto* enemy = new TEnemyCar(Engine(), 100, 100, "enemy", 0, -90, 3, 0, 0);
    auto* lines = new TEnemyLines(Engine(), 400, 0);
    const std::set<TSprite*> world = {rock, back, part, tree, bonus, line, enemy, lines};
    // Some of the world comes with its own furnishing: that moves too.
    std::set<TSprite*> moving = world;
    // Collected before the shift. The road piece builds walls, terrain and trees that the test
    // holds no pointers to; left out of the set, they would be expected to stand still.
    for (TSprite* s : Engine().Sprites())
        if (dynamic_cast<TRoadRock*>(s) || dynamic_cast<TRoadBack*>(s) ||
            dynamic_cast<TRoadPaint*>(s))
            moving.insert(s);
    const auto linesY = lines->LineY;

    struct Place { float X, Y; };
    std::map<TSprite*, Place> before;
    // Records the bike and the other sprites outside the moving set too, so the check below also
    // catches something that moves and should not.
    for (TSprite* s : Engine().Sprites()) before[s] = {s->X, s->Y};

    // A zero shift must change nothing, compared exactly. The recorded places therefore still hold
    // as the start of the real shift.
    ShiftWorld(0, 0);
    for (TSprite* s : Engine().Sprites()) {
        EXPECT_EQ(s->X, before[s].X);
        EXPECT_EQ(s->Y, before[s].Y);
    }

    ShiftWorld(10.5, -20);
    int moved = 0;
    for (TSprite* s : Engine().Sprites()) {
        const bool shouldMove = moving.count(s) > 0;
        if (shouldMove) {
            EXPECT_FLOAT_EQ(s->X, before[s].X + 10.5f) << s->Name;
            EXPECT_FLOAT_EQ(s->Y, before[s].Y - 20) << s->Name;
            ++moved;
        } else {
            EXPECT_EQ(s->X, before[s].X) << s->Name;
            EXPECT_EQ(s->Y, before[s].Y) << s->Name;
        }
    }
    // At least the eight sprites made above must have been met in the engine's list; otherwise the
    // loop could pass without checking them.
    EXPECT_GE(moved, 8);
    EXPECT_EQ(lines->LineY, linesY);   // the spawn lines' heights are not the sprite's place
    // 1 + 10.5 gives 11.5, and 4 - 20 gives -16 for the second waypoint.
    EXPECT_DOUBLE_EQ(Form->FWaypoints[1].X, 11.5);
    EXPECT_DOUBLE_EQ(Form->FWaypoints[2].Y, -16);
    EXPECT_DOUBLE_EQ(Form->FWaypoints[3].X, 5);
    EXPECT_FLOAT_EQ(bike.X, before[&bike].X);
}

} // namespace

namespace {

class SeededRaceTest : public RaceObjectsTest {};

// A change in the order of the draws or of the sprites' creation shows here.
TEST_F(SeededRaceTest, FirstRaceOfANewGameIsPinned) {
    // The seed goes in before SetupRace, which makes the draws; a draw in between would change
    // everything pinned below.
    rtl::RandSeed = 20240601u;
    Form->SetupRace();
    std::string types;
    // Track.Count is itself a valid index, hence the <=. Types run from 0 to 6, so each one fits a
    // single digit.
    for (int k = 0; k <= Track.Count; ++k) types += static_cast<char>('0' + Track.Types[k]);
    // The lane changes can be read here: 5 leads from one lane into a run of three-lane 2s and 6
    // leads back, as 3 and 4 do around the two-lane 1s.
    EXPECT_EQ(types, "522222222260000000000311111111114000000005222222222600000000000000000000");
    EXPECT_DOUBLE_EQ(Form->FWaypoints[1].X, 399);
    EXPECT_DOUBLE_EQ(Form->FWaypoints[1].Y, -940);
    EXPECT_EQ(Form->FWaypointCount, 79);

    // Track piece 0 (one to three lanes, bottom edge at -790) in creation order.
    struct Rock { int Kind; double CX, CY; float Angle; };
    struct Tree { const char* Picture; int Tile; float X, Y, Angle; };
    const std::vector<Rock> rocks = {{0, 758, -1034, 0}, {1, 703, -874, 211}, {0, 39, -1024, 0},
                                     {1, 94, -871, -213}, {2, 396, -1070, 0}};
    const std::vector<Tree> trees = {{"trees1_1", 1, 800, -959, 109}, {"trees1_2", 1, 898, -1088, 305},
                                     {"trees1_2", 0, -106, -917, 151}, {"trees1_2", 2, -214, -1079, 23}};
    size_t r = 0, t = 0;
    for (TSprite* s : Engine().Sprites()) {
        const double cy = s->Y + s->Height / 2.0;
        // Keeps only sprites whose centre lies in the 300 px of piece 0. It is of type 5, so five
        // walls and four trees are expected, as in the furnishing table.
        if (cy < -1090 || cy > -790) continue;
        if (auto* rock = dynamic_cast<TRoadRock*>(s)) {
            // Stops before reading past the expected list if there are too many walls; the counts
            // after the loop catch too few.
            ASSERT_LT(r, rocks.size());
            EXPECT_EQ(rock->Kind, rocks[r].Kind) << "rock " << r;
            EXPECT_DOUBLE_EQ(rock->X + rock->Width / 2.0, rocks[r].CX) << "rock " << r;
            EXPECT_DOUBLE_EQ(cy, rocks[r].CY) << "rock " << r;
            EXPECT_EQ(rock->Angle, rocks[r].Angle) << "rock " << r;
            ++r;
        } else if (auto* tree = dynamic_cast<TRoadPaint*>(s)) {
            ASSERT_LT(t, trees.size());
            EXPECT_EQ(tree->Image->Name, trees[t].Picture) << "tree " << t;
            EXPECT_EQ(tree->PatternIndex, trees[t].Tile) << "tree " << t;
            EXPECT_EQ(tree->X, trees[t].X) << "tree " << t;
            EXPECT_EQ(tree->Y, trees[t].Y) << "tree " << t;
            EXPECT_EQ(tree->Angle, trees[t].Angle) << "tree " << t;
            ++t;
        }
    }
    EXPECT_EQ(r, rocks.size());
    EXPECT_EQ(t, trees.size());
    // The final seed depends on how many draws were made, so an extra or missing draw shows here
    // even if the sprites checked above look the same.
    EXPECT_EQ(rtl::RandSeed, 4293793415u);   // every draw of the set-up made
}

} // namespace
