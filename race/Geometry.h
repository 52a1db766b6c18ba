#pragma once
// Contact tests on quads and the shift of the whole world.

// Whether (Px, Py) lies in the quad Q1..Q4 (corners in cyclic order), with a
// few degrees of tolerance at the edges.
bool PointInQuad(double Px, double Py, double Q1x, double Q1y, double Q2x, double Q2y,
                 double Q3x, double Q3y, double Q4x, double Q4y);

// Whether a corner of either quad lies in the other.
bool QuadsOverlap(double A1x, double A1y, double A2x, double A2y, double A3x, double A3y,
                  double A4x, double A4y, double B1x, double B1y, double B2x, double B2y,
                  double B3x, double B3y, double B4x, double B4y);

// The same on two arrays of four corners with X and Y fields.
template <class QuadA, class QuadB>
bool QuadsOverlap(const QuadA& a, const QuadB& b) {
    return QuadsOverlap(a[0].X, a[0].Y, a[1].X, a[1].Y, a[2].X, a[2].Y, a[3].X, a[3].Y,
                        b[0].X, b[0].Y, b[1].X, b[1].Y, b[2].X, b[2].Y, b[3].X, b[3].Y);
}

struct TQuadPoint {
    double X = 0, Y = 0;
};

class TSprite;

// Moves every waypoint and every world-fixed sprite by (dX, dY).
void ShiftWorld(double dX, double dY);

// A world-fixed sprite's share of the bike's movement this frame: the scroll,
// then the knock, each step stored into the sprite's own position.
void FollowWorld(TSprite& sprite);
