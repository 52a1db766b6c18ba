// The generated track: its shape for the levels' parameters, the closing
// straight, the waypoints along it and the lookups on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Random.h"
#include "race/Track.h"

namespace {

struct LevelShape {
    int Level, Length, MinSegment, MaxSegment;
};

// Track length and segment bounds as the levels set them (1..11 and the longest).
const std::vector<LevelShape> Levels = {
    {1, 50, 5, 10},  {2, 70, 4, 10},  {3, 90, 3, 10},  {4, 110, 2, 9},
    {5, 130, 1, 8},  {6, 150, 1, 7},  {7, 170, 1, 6},  {8, 190, 1, 5},
    {9, 210, 1, 4},  {10, 230, 1, 3}, {11, 250, 1, 3},
};

TTrackLayout MakeTrack(uint32_t seed, int length, int minSeg, int maxSeg, int zone = 0) {
    rtl::RandSeed = seed;
    TTrackLayout t;
    GenerateTrack(t, length, minSeg, maxSeg, zone);
    AppendFinishStraight(t, zone);
    InitPieceGeometry(t);
    return t;
}

// Walks the generated part of a track and checks that stretches alternate:
// a widening, straights of its width, the matching narrowing, one-lane
// straights, the next widening; each stretch n pieces long with n in
// min + 2 .. max + 1, the last one possibly cut short.
void ExpectSegments(const TTrackLayout& t, int L, int minSeg, int maxSeg, const std::string& what) {
    int i = 0;
    bool wide = false;
    while (i <= L) {
        const int start = t.Types[i];
        int width;   // the straight's type: lanes - 1
        if (!wide) {
            ASSERT_TRUE(start == 3 || start == 5) << what << " piece " << i;
            width = start == 3 ? 1 : 2;
        } else {
            ASSERT_TRUE(start == 4 || start == 6) << what << " piece " << i;
            width = 0;
        }
        int n = 1;
        while (i + n <= L && t.Types[i + n] == width) ++n;
        if (i + n <= L) {
            EXPECT_GE(n, minSeg + 2) << what << " segment at " << i;
            EXPECT_LE(n, maxSeg + 1) << what << " segment at " << i;
            // A wide stretch ends in the narrowing of its own width.
            if (!wide) { EXPECT_EQ(t.Types[i + n], start == 3 ? 4 : 6) << what << " piece " << i + n; }
        } else {
            EXPECT_LE(n, maxSeg + 1) << what << " last segment at " << i;
        }
        i += n;
        wide = !wide;
    }
}

TEST(GenerateTrack, ShapeRulesHoldForEveryLevel) {
    for (const LevelShape& lv : Levels) {
        for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
            const std::string what =
                "level " + std::to_string(lv.Level) + " seed " + std::to_string(seed);
            const TTrackLayout t = MakeTrack(seed, lv.Length, lv.MinSegment, lv.MaxSegment, 2);
            const int L = lv.Length;
            ASSERT_EQ(t.Count, L + 21) << what;
            EXPECT_TRUE(t.Types[0] == 3 || t.Types[0] == 5) << what;
            ExpectSegments(t, L, lv.MinSegment, lv.MaxSegment, what);

            // The closing piece brings the road back to one lane.
            const int last = t.Types[L];
            const int closing = (last == 1 || last == 3) ? 4 : (last == 2 || last == 5) ? 6 : 0;
            EXPECT_EQ(t.Types[L + 1], closing) << what;
            for (int k = L + 2; k <= L + 21; ++k) EXPECT_EQ(t.Types[k], 0) << what << " " << k;

            // Every widening is undone: the final straight's axis is the start's.
            int shift = 0;
            for (int k = 0; k <= t.Count; ++k) shift += t.AxisShift(t.Types[k]);
            EXPECT_EQ(shift, 0) << what;

            for (int k = 1; k <= L + 22; ++k) EXPECT_EQ(t.Zones[k], 2) << what << " zone " << k;
        }
    }
}

TEST(GenerateTrack, SeededFirstLevelIsPinned) {
    const TTrackLayout t = MakeTrack(20240601u, 50, 5, 10);
    std::string types;
    for (int k = 0; k <= t.Count; ++k) types += static_cast<char>('0' + t.Types[k]);
    EXPECT_EQ(t.Count, 71);
    EXPECT_EQ(types, "522222222260000000000311111111114000000005222222222600000000000000000000");

    TWaypointList w{};
    ASSERT_EQ(BuildWaypoints(t, 400, -790, w), 79);
    struct Pin { int Index; double X, Y; int Type; };
    for (const Pin p : {Pin{1, 399, -940, 5}, Pin{11, 399, -3940, 6}, Pin{31, 398, -9940, 1},
                        Pin{51, 398, -15940, 2}, Pin{79, 400, -24340, 0}}) {
        EXPECT_DOUBLE_EQ(w[p.Index].X, p.X) << p.Index;
        EXPECT_DOUBLE_EQ(w[p.Index].Y, p.Y) << p.Index;
        EXPECT_EQ(w[p.Index].PieceType, p.Type) << p.Index;
    }
}

TEST(GenerateTrack, PiecesPastTheEndReadAsStraightsAfterALongerTrack) {
    MakeTrack(99, 250, 1, 3);
    TTrackLayout t = MakeTrack(99, 250, 1, 3);
    rtl::RandSeed = 5;
    GenerateTrack(t, 50, 5, 10, 0);
    AppendFinishStraight(t, 0);
    for (int k = t.Count + 1; k < MaxTrackPieces; ++k) ASSERT_EQ(t.Types[k], 0) << k;
    EXPECT_EQ(t.TypeAt(MaxTrackPieces + 10), 0);
    EXPECT_EQ(t.TypeAt(-1), 0);
}

TEST(GenerateTrack, LongestTrackAndBeyondFitTheTables) {
    TTrackLayout t = MakeTrack(3, 250, 1, 3);
    EXPECT_EQ(t.Count, 271);
    TWaypointList w{};
    EXPECT_EQ(BuildWaypoints(t, 400, -790, w), 279);

    // A length past what the tables hold is cut to fit, never written past them.
    t = MakeTrack(3, 100000, 1, 3);
    EXPECT_EQ(t.Count, MaxTrackLength + 21);
    EXPECT_LE(BuildWaypoints(t, 400, -790, w), MaxWaypoints);
}

TEST(AppendFinishStraight, ClosesByTheLastPiecesWidth) {
    struct Case { int Last, Closing; };
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 6}, Case{3, 4}, Case{4, 0},
                         Case{5, 6}, Case{6, 0}}) {
        TTrackLayout t;
        t.Count = 10;
        t.Types[10] = static_cast<uint8_t>(c.Last);
        AppendFinishStraight(t, 1);
        EXPECT_EQ(t.Count, 31);
        EXPECT_EQ(t.Types[11], c.Closing) << "after " << c.Last;
        for (int k = 12; k <= 31; ++k) EXPECT_EQ(t.Types[k], 0);
        for (int k = 11; k <= 32; ++k) EXPECT_EQ(t.Zones[k], 1);
    }
}

TEST(BuildWaypoints, SitOnTheAxisAtEachPiecesMiddle) {
    const TTrackLayout t = MakeTrack(11, 50, 5, 10);
    TWaypointList w{};
    const double startX = 400, startY = -790;
    const int count = BuildWaypoints(t, startX, startY, w);
    ASSERT_EQ(count, 79);
    EXPECT_DOUBLE_EQ(w[1].Y, -940);

    double axis = startX;
    for (int i = 1; i <= t.Count + 1; ++i) {
        const int type = t.Types[i - 1];
        const int d = i <= t.Count ? t.AxisShift(type) : 0;
        EXPECT_DOUBLE_EQ(w[i].X, axis + d / 2.0) << i;
        EXPECT_DOUBLE_EQ(w[i].Y, startY - 150 - 300.0 * (i - 1)) << i;
        EXPECT_EQ(w[i].PieceType, type) << i;
        axis += d;
    }
    for (int i = t.Count + 2; i <= count; ++i) {
        EXPECT_DOUBLE_EQ(w[i].X, startX) << i;   // the final straight is back on the start axis
        EXPECT_DOUBLE_EQ(w[i].Y, startY - 150 - 300.0 * (i - 1)) << i;
        EXPECT_EQ(w[i].PieceType, 0) << i;
    }
}

TEST(NearestWaypoint, TiesAndBounds) {
    TWaypointList w{};
    const int count = 5;
    for (int i = 1; i <= count; ++i) w[i] = TWaypoint{0, -300.0 * i, 0};
    struct Case { double Y; int Expect; };
    for (const Case c : {Case{-300, 1}, Case{-450, 1} /* tie: the lower */, Case{-451, 2},
                         Case{-900, 3}, Case{-1050, 3}, Case{100, 1},
                         Case{-1500, 4} /* the last one is never returned */,
                         Case{-99999, 4}}) {
        EXPECT_EQ(NearestWaypoint(w, count, c.Y), c.Expect) << c.Y;
    }
}

TEST(AddScrollToWaypoints, MovesEveryWaypointByScrollAndKnock) {
    TWaypointList w{};
    for (int i = 1; i <= 3; ++i) w[i] = TWaypoint{10.0 * i, -100.0 * i, i};
    w[4] = TWaypoint{7, 7, 0};   // past the count: stays
    AddScrollToWaypoints(w, 3, 1.5, 4, -0.5, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(w[i].X, 10.0 * i + 1);
        EXPECT_DOUBLE_EQ(w[i].Y, -100.0 * i + 5);
    }
    EXPECT_DOUBLE_EQ(w[4].X, 7);
}

} // namespace
