// The opponents' decisions: lane choice, the four driving requests and the
// look-ahead that swerves from what lies in front.
#include <cmath>
#include <cstdlib>

#include "platform/OmegaImageList.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "race/Angles.h"
#include "race/Geometry.h"
#include "race/TArrow.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

using text::RoundHalfEven;

// 0 and 1 swap, 2 and 3 swap.
int OtherLaneOfSide(int lane) { return lane ^ 1; }
// 0 to 2, 1 to 3, 2 to 0, 3 to 1.
int OtherSide(int lane) { return (lane + 2) % 4; }
// Lanes 0 and 1 lie right of the axis, 2 and 3 left of it.
bool SameSide(int a, int b) { return (a < 2) == (b < 2); }

// The waypoint gives the axis and the piece type, the table the lane's offset for that type. The
// index must lie in 0 to MaxWaypoints; callers check it first.
double LaneX(int lane, int waypoint) {
    const TForm1& f = *Form1;
    const TWaypoint& w = f.FWaypoints[static_cast<size_t>(waypoint)];
    return w.X + f.FLaneOffsets[static_cast<size_t>(lane)][static_cast<size_t>(w.PieceType)];
}

// The mean of the four corners is the centre of the bike's quad, whatever its turn.
double BikeCornerCentreX(const TPlayer& p) {
    return (p.Corners[0].X + p.Corners[1].X + p.Corners[2].X + p.Corners[3].X) / 4;
}
double BikeCornerCentreY(const TPlayer& p) {
    return (p.Corners[0].Y + p.Corners[1].Y + p.Corners[2].Y + p.Corners[3].Y) / 4;
}

} // namespace

// With 80 waypoints a target of 81 wraps to 1. The second test ends at the unused entry 0, which
// is still a valid index when there are no waypoints to aim at.
void TEnemyCar::KeepTargetInRange() {
    const TForm1& f = *Form1;
    if (f.FWaypointCount >= 1 && (TargetWaypoint > f.FWaypointCount || TargetWaypoint < 1))
        TargetWaypoint = 1;
    if (TargetWaypoint < 0 || TargetWaypoint > MaxWaypoints) TargetWaypoint = 0;
}

// Picks the lane nearest to the bike at the bike's own waypoint. With lanes at 500, 450, 350 and
// 300 and the bike at 330, the distances are 170, 120, 20 and 30, so the answer is 2. A tie keeps
// the lower number. The bike must exist.
int TEnemyCar::PlayerLane() const {
    const TForm1& f = *Form1;
    const double b = BikeCornerCentreX(*f.FPlayer);
    int w = f.FPlayer->Waypoint;
    if (w < 0 || w > MaxWaypoints) w = 0;
    int p = 0;
    double best = 0;
    for (int j = 0; j < 4; ++j) {
        const double d = std::fabs(LaneX(j, w) - b);
        if (j == 0 || d < best) {
            best = d;
            p = j;
        }
    }
    return p;
}

// Leaves its decision in Lane, or in SteerOverride for a direct turn: 1 is left, 0 is right and -1
// none. It must run before Steer, which reads both.
void TEnemyCar::ChooseLane() {
    const TForm1& f = *Form1;
    SteerOverride = -1;
    KeepTargetInRange();
    const int te = f.FWaypoints[static_cast<size_t>(TargetWaypoint)].PieceType;
    // The behaviours that watch the bike need one.
    if (Behaviour >= 2 && !f.FPlayer) return;

    switch (Behaviour) {
    case 1:
        if (LaneTimer == LanePeriod) {
            // Piece type 2 has dividers in the middle, so the change stays on the same side there.
            // Elsewhere any lane may be drawn, the present one included.
            if (te == 2) Lane = OtherLaneOfSide(Lane);
            else Lane = Random(4);
            LaneTimer = 0;
        }
        LaneTimer += 1;
        break;
    case 2: {
        const int p = PlayerLane();
        // Keeps out of the bike's way. On a one-lane straight sharing a side is enough to cross
        // over: from lane 0 with the bike in lane 1 it goes to lane 2. On other types only the
        // same lane counts, and it moves to the neighbouring one.
        if (te > 0 && p == Lane) Lane = OtherLaneOfSide(Lane);
        else if (te == 0 && SameSide(Lane, p)) Lane = OtherSide(Lane);
        break;
    }
    case 3: {
        const int p = PlayerLane();
        // Follows the bike into its lane, but on type 2 only to the neighbouring lane, never
        // across the dividers.
        if (te != 2) Lane = p;
        else if (p == OtherLaneOfSide(Lane)) Lane = p;
        break;
    }
    case 4: {
        const int p = PlayerLane();
        InPlayerLane = p == Lane;
        if (InPlayerLane) {
            if (std::fabs(X - LaneX(Lane, TargetWaypoint)) < 30) {
                const int t = ZigTimer;
                // Weaves in front of or behind the bike once settled in its lane: 20 frames left,
                // 39 right and one without an override, then again from 1. Leaving the bike's lane
                // restarts the cycle.
                if (t >= 1 && t <= 20) SteerOverride = 1;
                else if (t >= 21 && t <= 59) SteerOverride = 0;
                else if (t == 60) ZigTimer = 0;
                ZigTimer += 1;
            }
        } else {
            ZigTimer = 1;
        }
        break;
    }
    case 5: {
        const double bx = BikeCornerCentreX(*f.FPlayer), by = BikeCornerCentreY(*f.FPlayer);
        // Acts only when the bike is alongside, within 200 px, and this vehicle is near its own
        // lane. It then turns toward the bike.
        if (Y < by && by < Y + Height && std::fabs(X - LaneX(Lane, TargetWaypoint)) < 50 &&
            std::fabs(X - bx) < 200) {
            if (X > bx) SteerOverride = 1;
            else if (X < bx) SteerOverride = 0;
        }
        break;
    }
    default:
        break;   // keeps its lane
    }
}

// Gathers four requests and carries them out at the end. Later steps overrule earlier ones: first
// the target waypoint, then the swerve, the spawn line, the override from ChooseLane and last the
// state of a wreck. Moving one of these blocks changes which of them wins.
void TEnemyCar::Steer() {
    TForm1& f = *Form1;
    bool A = false, Br = false, L = false, R = false;

    const int tw = Image ? Image->TileWidth : 0, th = Image ? Image->TileHeight : 0;
    if (TargetArrow) {
        TargetArrow->X = static_cast<float>(X + tw / 2);
        TargetArrow->Y = static_cast<float>(Y + th / 2 - 5);
    }

    KeepTargetInRange();
    const int k = TargetWaypoint;
    const double Tx = LaneX(Lane, k), Ty = f.FWaypoints[static_cast<size_t>(k)].Y;
    const double Kx = X + Width / 2.0, Ky = Y + Height / 2.0;

    // No turn while the target lies on the centre's row or column (within a pixel).
    const long long tx = RoundHalfEven(Tx), ty = RoundHalfEven(Ty);
    const bool aligned = tx == RoundHalfEven(Kx) || tx == RoundHalfEven(Kx + 1) ||
                         tx == RoundHalfEven(Kx - 1) || ty == RoundHalfEven(Ky) ||
                         ty == RoundHalfEven(Ky + 1) || ty == RoundHalfEven(Ky - 1);
    if (!aligned) {
        double h = static_cast<double>(RoundHalfEven(Heading) % 360);
        if (h < 0) h = 360 + Heading;
        double ux = 1, uy = 1;
        const double len = std::hypot(Kx - Tx, Ky - Ty);
        if (len != 0) {
            ux = (Kx - Tx) / len;
            uy = (Ky - Ty) / len;
        }
        // The sign tells on which side of the heading the target lies. Heading up with the target
        // up and to the right gives about 0.7, so R is set; within 0.01 of zero there is no turn.
        const double cr = ux * SinDeg(h) - uy * CosDeg(h);
        if (cr > 0.01) R = true;
        else if (cr < -0.01) L = true;
    }

    // The next waypoint is taken 200 px ahead of time, after the last one the first. Tx and Ty
    // still hold the old target for the rest of this frame's angle work.
    if (std::fabs(Ty - Ky) < 200)
        TargetWaypoint = TargetWaypoint >= f.FWaypointCount ? 1 : TargetWaypoint + 1;

    double d;
    if (Tx == Kx) d = Ty > Ky ? 90 : -90;
    else d = std::atan2(Ty - Ky, Tx - Kx) * (180.0 / 3.14159265358979323846);
    if (TargetArrow) TargetArrow->Angle = static_cast<float>(d);

    // Slow down for a turn: the wider the angle to the target, the lower the speed.
    const long long a0 = RoundHalfEven(HeadingArrow ? HeadingArrow->Angle : Heading) % 360;
    const long long a2 = RoundHalfEven(TargetArrow ? TargetArrow->Angle : d) % 360;
    // The smallest of three differences handles the wrap at 360: headings of 350 and 10 are 20
    // apart, not 340.
    const double e = std::fmin(std::fabs(static_cast<double>(a2 - a0)),
                               std::fmin(std::fabs(static_cast<double>(a2 + 360 - a0)),
                                         std::fabs(static_cast<double>(a2 - 360 - a0))));
    if (e > 90) {
        if (Speed > 2) Br = true;
        else A = true;
    } else if (e > 10) {
        if (Speed > 6 - 2 * CosDeg(e)) Br = true;
        else A = true;
    } else {
        A = true;
    }

    const int k2 = TargetWaypoint;
    const TWaypoint& wp = f.FWaypoints[static_cast<size_t>(k2)];
    const size_t t2 = static_cast<size_t>(wp.PieceType);
    // The swerve is obeyed only while the centre lies between the road edges, row 5 on the left
    // and row 4 on the right, so that dodging does not lead further off the road.
    if (wp.X + f.FLaneOffsets[5][t2] < Kx && Kx < wp.X + f.FLaneOffsets[4][t2]) {
        if (Sensors[2].TurnRight) {
            R = true;
            L = false;
            Sensors[2].TurnRight = false;
        }
        if (Sensors[2].TurnLeft) {
            L = true;
            R = false;
            Sensors[2].TurnLeft = false;
        }
    }

    // Keep station with the spawn line: the column's formation governs the speed.
    if (f.FEnemyLines) {
        // A larger Y is further down the screen, so behind. With the line at 300, a Y of 330
        // accelerates, 270 brakes if the speed is above 2, and 310 takes over the line's own
        // speed. This overrules the slowing for turns.
        const double LY = f.FEnemyLines->LineY[static_cast<size_t>(Line)];
        if (Y > LY + 20) {
            A = true;
            Br = false;
        } else if (Y < LY - 20) {
            if (Speed > 2) {
                Br = true;
                A = false;
            }
        } else {
            A = false;
            Br = false;
            if (Active) Speed = f.FEnemyLines->Speed;
        }
    }

    // Cleared even when the swerve was not obeyed, so that no request outlasts its frame.
    Sensors[2].TurnRight = false;
    Sensors[2].TurnLeft = false;

    // The override outranks the swerve, but only on the screen or a little below it.
    if (0 < Y && Y < 800) {
        if (SteerOverride == 0) {
            R = true;
            L = false;
        } else if (SteerOverride == 1) {
            L = true;
            R = false;
        }
    }

    // A wreck brakes to a stand and no longer steers.
    if (!Active) {
        // A backward roll is countered with acceleration, and a speed within 0.1 of zero is set to
        // zero.
        if (Speed > 0.1) {
            Br = true;
            A = false;
        } else if (Speed < -0.1) {
            A = true;
            Br = false;
        } else {
            Speed = 0;
        }
        L = false;
        R = false;
    }

    // A and Br are never both set here, nor L and R, because each step that sets one clears the
    // other or starts with both false.
    if (A) Accelerate();
    if (Br) Brake();
    if (L) TurnLeft();
    if (R) TurnRight();
}

// The radii are measured from the pivot and extend past the end of the picture. With a height of
// 100 and OriginY 0.5, rear is 50 and sensor 2 sits 120 px from the pivot, straight ahead because
// its offset is 90. The positions given here last until the first UpdateSensors.
void TEnemyCar::InitSensors() {
    const double W = Width, H = Height;
    const double rear = (1 - OriginY) * H;
    struct TInit { double Radius, AngleOffset, X, Y; };
    const TInit init[5] = {
        {rear + 40, 75, X + W / 2, Y - 60.0},
        {rear + 40, 105, X + W / 2, Y - 60.0},
        {rear + 70, 90, X + W / 2, Y - 50.0},
        {rear + 70, 90, X + W / 2 - 20, Y + H / 2},
        {rear, 0, X + W / 2 + 20, Y + H / 2},
    };
    for (int i = 0; i < 5; ++i) {
        Sensors[i].Radius = init[i].Radius;
        Sensors[i].AngleOffset = init[i].AngleOffset;
        Sensors[i].X = init[i].X;
        Sensors[i].Y = init[i].Y;
        Sensors[i].TurnRight = false;
        Sensors[i].TurnLeft = false;
    }
}

// Needs the Angle of the same frame, so DoMove calls it after turning the picture.
void TEnemyCar::UpdateSensors() {
    const double S = Angle;
    for (TSensor& s : Sensors) {
        s.X = X + Width / 2.0 + s.Radius * CosDeg(S + s.AngleOffset);
        s.Y = Y + Height * OriginY + s.Radius * SinDeg(S + s.AngleOffset);
    }
}

// Tests an 80 px square around sensor 2 against the other vehicles and leaves at most one turn
// request for Steer.
void TEnemyCar::LookAhead() {
    const TForm1& f = *Form1;
    TSensor& s2 = Sensors[2];
    s2.TurnRight = false;
    s2.TurnLeft = false;
    const double x = s2.X, y = s2.Y;
    const TQuadPoint box[4] = {{x - 40, y - 40}, {x - 40, y + 40}, {x + 40, y + 40}, {x + 40, y - 40}};

    // The side rule: swerve away from the side the obstacle lies on.
    auto side = [&](double Px, double Py) {
        const double Qx = CornerCentreX(), Qy = CornerCentreY();
        double nx = 1, ny = 1;
        const double len = std::hypot(Px - Qx, Py - Qy);
        if (len != 0) {
            nx = (Px - Qx) / len;
            ny = (Py - Qy) / len;
        }
        // Positive means the obstacle lies to the right of the travel. Going up with the obstacle
        // on the right gives 1, so the request is a left turn. Exactly ahead gives 0 and keeps
        // whatever was asked before.
        const double cr = CosDeg(Direction) * ny - SinDeg(Direction) * nx;
        if (cr > 0) {
            s2.TurnLeft = true;
            s2.TurnRight = false;
        } else if (cr < 0) {
            s2.TurnRight = true;
            s2.TurnLeft = false;
        }
    };

    if (f.FEnemyCount != 1) {
        for (int s = 0; s < 20; ++s) {
            if (s == Slot || !f.FEnemySlotUsed[s] || !f.FEnemies[s]) continue;
            const TEnemyCar& o = *f.FEnemies[s];
            if (QuadsOverlap(box, o.Corners)) side(o.CornerCentreX(), o.CornerCentreY());
        }
    }
    // The bike is tested last, so its side overrules that of an opponent in the same square.
    if (f.FPlayer && QuadsOverlap(box, f.FPlayer->Corners))
        side(BikeCornerCentreX(*f.FPlayer), BikeCornerCentreY(*f.FPlayer));
}
