/*
 * A solid obstacle that scrolls with the world and throws the bike back on contact. Each frame it
 * moves, recomputes its rotated corners from the new position, and only then tests them against
 * the bike's quad. A touch shifts the world, turns and slows the bike and sets FPlayerWrecked,
 * again on each frame of overlap.
 */
#include "race/TRoadRock.h"

#include <cmath>

#include "race/Angles.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

struct TRockLook {
    const char* Picture;
    int Tile;
};

constexpr TRockLook RockLooks[4] = {{"wall1", 0}, {"wall2", 0}, {"razdel", 0}, {"razdel", 1}};

} // namespace

TRoadRock::TRoadRock(TOmegaSprite& engine, float X, float Y, int Kind, double Angle)
    : TSprite(engine) {
    this->Kind = Kind;
    Z = 28;
    Name = "roadrock";

    const TRockLook& look = RockLooks[Kind >= 0 && Kind < 4 ? Kind : 0];
    SetImage(Form1->GameImageList, look.Picture);
    PatternIndex = look.Tile;
    this->Angle = static_cast<float>(Angle);
    StaticAngle = true;

    const double W = Width, H = Height;
    this->X = static_cast<float>(X - W / 2);
    this->Y = static_cast<float>(Y - H / 2);

    // Bottom-left, top-left, top-right, bottom-right, unrotated.
    Corners = {{{X - W / 2, Y + H / 2}, {X - W / 2, Y - H / 2}, {X + W / 2, Y - H / 2},
                {X + W / 2, Y + H / 2}}};

    // Same order as Corners: a square gives a = 45 and the angles 135, -135, -45 and 45, with y
    // pointing down.
    const double a = ArcTanDeg(H, W);
    CornerAngles = {180 - a, a - 180, -a, a};

    OriginX = 0.5f;
    OriginY = 0.5f;
}

void TRoadRock::UpdateCorners() {
    const double W = Width, H = Height;
    const double R = std::sqrt((W / 2) * (W / 2) + (H / 2) * (H / 2));
    const double cx = X + W / 2, cy = Y + H / 2;
    for (int k = 0; k < 4; ++k) {
        Corners[k].X = cx + R * CosDeg(Angle + CornerAngles[k]);
        Corners[k].Y = cy + R * SinDeg(Angle + CornerAngles[k]);
    }
}

void TRoadRock::DoMove(double) {
    FollowWorld(*this);
    UpdateCorners();
    CheckPlayer();
    if (Y > 3000) Dead();
}

void TRoadRock::CheckPlayer() {
    const TPlayer* bike = Form1->FPlayer;
    if (!bike) return;
    Touching = QuadsOverlap(Corners, bike->Corners);
    if (Touching) PushPlayerBack();
}

void TRoadRock::PushPlayerBack() {
    TForm1& f = *Form1;
    TPlayer& P = *f.FPlayer;

    const double S0 = P.Speed;
    const double D = P.Direction;
    const double A = Angle;

    const double rcx = X + Width / 2.0, rcy = Y + Height / 2.0;
    const double bcx = P.X + P.Width / 2.0, bcy = P.Y + P.Height / 2.0;
    const double dist = std::hypot(rcx - bcx, rcy - bcy);
    double nx = 1, ny = 1;
    if (dist != 0) {
        nx = (rcx - bcx) / dist;
        ny = (rcy - bcy) / dist;
    }

    double ux = 1, uy = 1;
    if (S0 != 0) {
        ux = CosDeg(D);
        uy = SinDeg(D);
    }

    // The normal points from bike to rock, so the shift carries the rock away from the bike, by 1
    // to 2 px times the normal on each axis.
    ShiftWorld(2 * nx * (std::fabs(ux) / 2 + 0.5), 2 * ny * (std::fabs(uy) / 2 + 0.5));

    // A head-on hit has a zero cross product and turns the bike 4 degrees; for a moving bike k
    // stays within 0..8. s equals S0 * sin(D + A), and its sign picks the side.
    const double k = 4 - 4 * (nx * uy - ny * ux);
    const double s = S0 * CosDeg(D) * SinDeg(A) + S0 * SinDeg(D) * CosDeg(A);
    if (s >= 0) {
        P.Direction += k;
        P.Heading += k;
    } else {
        P.Direction -= k;
        P.Heading -= k;
    }

    // Driving forward head on, the dot product is 1 and 45% of the speed is left; a glancing 0
    // leaves 95%. Moving away would give more than the old speed, which the caps prevent.
    double speed = S0 * (0.7 + (0.5 - nx * ux - ny * uy) / 2);
    if (speed > S0) speed = S0;
    if (S0 < 0 && speed < S0) speed = S0;
    P.Speed = speed;

    f.FPlayerWrecked = true;
}
