// Quad contacts: the point test's tolerance, its corner and rounding cases,
// and the overlap test built on it.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "race/Geometry.h"

namespace {

using Quad = std::array<TQuadPoint, 4>;

Quad Rect(double x, double y, double w, double h) {
    return {{{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}}};
}

bool InQuad(double px, double py, const Quad& q) {
    return PointInQuad(px, py, q[0].X, q[0].Y, q[1].X, q[1].Y, q[2].X, q[2].Y, q[3].X, q[3].Y);
}

struct PointCase {
    const char* What;
    double Px, Py;
    Quad Q;
    bool Inside;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.What; }

class PointInQuadTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointInQuadTest, Decides) {
    const PointCase& c = GetParam();
    EXPECT_EQ(InQuad(c.Px, c.Py, c.Q), c.Inside) << c.What;
}

// A quad tilted so that, for a point on its first edge, the dot product of the
// two unit vectors to that edge's corners rounds to just below -1.
const Quad Tilted = {{{0, 0}, {16, 12}, {28, -4}, {12, -16}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PointInQuadTest,
    ::testing::Values(
        PointCase{"centre of a 100 square", 50, 50, Rect(0, 0, 100, 100), true},
        PointCase{"1 px outside the middle of an edge", 100, -1, Rect(0, 0, 200, 200), true},
        PointCase{"5 px outside the middle of an edge", 100, -5, Rect(0, 0, 200, 200), false},
        PointCase{"1 px inside an edge", 100, 1, Rect(0, 0, 200, 200), true},
        PointCase{"far away", 1000, 1000, Rect(0, 0, 200, 200), false},
        PointCase{"just beside a corner, outside", -3, -3, Rect(0, 0, 200, 200), false},
        PointCase{"exactly on a corner", 0, 0, Rect(0, 0, 200, 200), false},
        PointCase{"clockwise corners", 50, 50,
                  Quad{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, true},
        PointCase{"on an edge, dot product rounded past -1", 0.4071337758953728,
                  0.3053503319215296, Tilted, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A point on a corner has no direction to it; (1, 0) stands in, so the sum is
// 360 where that stand-in points out of the quad (the right-hand corners) and
// 180 on the left-hand ones, never NaN.
TEST(PointInQuad, PointOnACornerUsesTheStandInDirection) {
    const Quad q = Rect(10, 20, 30, 40);   // top-left, bottom-left, bottom-right, top-right
    const bool expect[4] = {false, false, true, true};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(InQuad(q[k].X, q[k].Y, q), expect[k]) << "corner " << k;
}

struct OverlapCase {
    const char* What;
    Quad A, B;
    bool Overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.What; }

class QuadsOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(QuadsOverlapTest, Decides) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(QuadsOverlap(c.A, c.B), c.Overlap) << c.What;
    EXPECT_EQ(QuadsOverlap(c.B, c.A), c.Overlap) << c.What << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadsOverlapTest,
    ::testing::Values(
        OverlapCase{"equal quads", Rect(0, 0, 50, 80), Rect(0, 0, 50, 80), true},
        OverlapCase{"corner of one on the other's edge", Rect(0, 0, 100, 100),
                    Rect(100, 50, 100, 100), true},
        OverlapCase{"one inside the other", Rect(0, 0, 100, 100), Rect(40, 40, 10, 10), true},
        OverlapCase{"a corner inside", Rect(0, 0, 100, 100), Rect(90, 90, 100, 100), true},
        OverlapCase{"apart", Rect(0, 0, 100, 100), Rect(120, 0, 100, 100), false},
        OverlapCase{"thin cross, no corner inside the other", Rect(-100, -2, 200, 4),
                    Rect(-2, -100, 4, 200), false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
