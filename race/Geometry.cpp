/*
 * Contact between turned rectangles is decided by looking from each corner of one at the corners
 * of the other, and the world is moved past the bike by adding offsets to positions. QuadsOverlap
 * rests on PointInQuad and stops at the first corner found inside. ShiftWorld moves waypoints and
 * sprites together in one go, while FollowWorld moves a single sprite by the bike's own scroll and
 * knock.
 */
#include "race/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "race/FinishLine.h"
#include "race/RoadPieces.h"
#include "race/TBonus.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

// Adds up the angles between neighbouring corners as seen from the point. From the centre of a
// square that is 4 * 90 = 360, while from far outside the sum is close to 0. The corners must come
// in cyclic order or the sum means nothing.
bool PointInQuad(double Px, double Py, double Q1x, double Q1y, double Q2x, double Q2y,
                 double Q3x, double Q3y, double Q4x, double Q4y) {
    double ux[4] = {Q1x - Px, Q2x - Px, Q3x - Px, Q4x - Px};
    double uy[4] = {Q1y - Py, Q2y - Py, Q3y - Py, Q4y - Py};
    for (int k = 0; k < 4; ++k) {
        const double len = std::sqrt(ux[k] * ux[k] + uy[k] * uy[k]);
        if (len == 0) {
            // The point sits on this corner.
            ux[k] = 1;
            // A zero-length vector has no direction, so a fixed unit vector stands in and avoids
            // dividing by zero.
            uy[k] = 0;
        } else {
            ux[k] /= len;
            uy[k] /= len;
        }
    }
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        const int m = (k + 1) % 4;
        // Rounding can carry the dot product of two unit vectors past +-1.
        const double dot = std::clamp(ux[k] * ux[m] + uy[k] * uy[m], -1.0, 1.0);
        sum += std::acos(dot) * 180 / std::numbers::pi;
    }
    return sum >= 355;
}

bool QuadsOverlap(double A1x, double A1y, double A2x, double A2y, double A3x, double A3y,
                  double A4x, double A4y, double B1x, double B1y, double B2x, double B2y,
                  double B3x, double B3y, double B4x, double B4y) {
    const double ax[4] = {A1x, A2x, A3x, A4x}, ay[4] = {A1y, A2y, A3y, A4y};
    const double bx[4] = {B1x, B2x, B3x, B4x}, by[4] = {B1y, B2y, B3y, B4y};
    for (int k = 0; k < 4; ++k)
        if (PointInQuad(ax[k], ay[k], B1x, B1y, B2x, B2y, B3x, B3y, B4x, B4y)) return true;
    // The second pass is needed when B lies wholly inside A: no corner of A is in B then, but B's
    // corners are in A.
    for (int k = 0; k < 4; ++k)
        if (PointInQuad(bx[k], by[k], A1x, A1y, A2x, A2y, A3x, A3y, A4x, A4y)) return true;
    return false;
}

// The classes that are part of the world and so move with it.
static bool MovesWithWorld(TSprite* s) {
    // A sprite class not listed here stays put during ShiftWorld. The station picture needs no
    // entry, since the finish line sets its position.
    return dynamic_cast<TRoadRock*>(s) || dynamic_cast<TRoadBack*>(s) ||
           dynamic_cast<TRoadPart*>(s) || dynamic_cast<TRoadPaint*>(s) ||
           dynamic_cast<TBonus*>(s) || dynamic_cast<TFinishLine*>(s) ||
           dynamic_cast<TEnemyCar*>(s) || dynamic_cast<TEnemyLines*>(s);
}

void ShiftWorld(double dX, double dY) {
    TForm1& f = *Form1;
    // Index 0 is unused and the list holds MaxWaypoints + 1 entries, so this cap keeps the loop
    // inside it.
    const int last = std::min(f.FWaypointCount, MaxWaypoints);
    for (int i = 1; i <= last; ++i) {
        f.FWaypoints[i].X += dX;
        f.FWaypoints[i].Y += dY;
    }
    for (TSprite* s : f.OmegaSprite1.Sprites()) {
        if (!MovesWithWorld(s)) continue;
        s->X = static_cast<float>(s->X + dX);
        s->Y = static_cast<float>(s->Y + dY);
    }
}

void FollowWorld(TSprite& s) {
    const TPlayer* p = Form1->FPlayer;
    if (!p) return;
    s.X = static_cast<float>(s.X + p->ScrollX);
    s.Y = static_cast<float>(s.Y + p->ScrollY);
    s.X = static_cast<float>(s.X + p->KnockX);
    s.Y = static_cast<float>(s.Y + p->KnockY);
}
