/*
 * Sets up what the bike and the opponents have in common and gives them their driving steps. The
 * constructor picks picture and hit points by kind, works out the geometry around the pivot, loads
 * the handling figures and creates the arrows and ground probes. Accelerate and Brake choose the
 * Acceleration and limit Speed, while the turns move Heading and let Direction lag behind it,
 * which is what makes a skid. UpdateCorners and PlaceArrows derive their points from X, Y and the
 * angles, so they have to run again after any of these change.
 */
#include "race/TCar.h"

#include <algorithm>
#include <cmath>

#include "race/Angles.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

struct TKindLook {
    const char* Picture;
    int Health;
};

// By kind + 1: the bike, car1..car5, the truck, the police car.
constexpr TKindLook KindLooks[VehicleTypeCount] = {
    {"biker1", 100}, {"car1", 10}, {"car2", 10},   {"car3", 20},
    {"car4", 25},    {"car5", 30}, {"trucks", 20}, {"policecar", 25},
};

// Kinds are -1..6; anything else reads as the nearest one.
int KindIndex(int kind) { return std::clamp(kind + 1, 0, VehicleTypeCount - 1); }

} // namespace

TCar::TCar(TOmegaSprite& engine, double X, double Y, int Kind, const std::string& Name,
           double Heading, int PatternIndex)
    : TSprite(engine) {
    this->Kind = Kind;
    Health = 100;
    this->PatternIndex = PatternIndex;

    const TKindLook& look = KindLooks[KindIndex(Kind)];
    SetImage(Form1->GameImageList, look.Picture);
    Health = look.Health;
    if (Kind == -1) this->PatternIndex = 3;   // upright among the lean tiles 0..6

    // Taken before any hit lowers Health; TEnemyCar::Hit uses half of it as a threshold.
    MaxHealth = Health;

    const double W = Width, H = Height;
    // Two thirds of the distance from the pivot to an upper corner of the picture, less 5 px. The
    // angles 360 - t and 180 + t mirror each other about the picture's vertical axis.
    WheelRadius = (2.0 / 3.0) * std::sqrt((0.3 * H) * (0.3 * H) + (0.5 * W) * (0.5 * W)) - 5;
    const double t = ArcTanDeg(0.185 * H, W);
    WheelAngle1 = 360 - t;
    WheelAngle2 = 180 + t;

    this->Name = Name;
    DustTicks = 0;

    this->X = static_cast<float>(X - W / 2);
    this->Y = static_cast<float>(Y - H / 2);

    SpinRate = 0;
    SpinDecay = 1.0;
    OriginX = 0.5f;
    OriginY = 0.3f;

    // The picture's box inset by 2 px until the first UpdateCorners.
    const double OY = 0.3;
    const double sx = this->X, sy = this->Y;
    Corners[0].X = sx + 2;     Corners[0].Y = sy + 2;
    Corners[1].X = sx + 2;     Corners[1].Y = sy + H - 2;
    Corners[2].X = sx + W - 2; Corners[2].Y = sy + H - 2;
    Corners[3].X = sx + W - 2; Corners[3].Y = sy + 2;
    // Distances from the pivot to the corners, drawn in by 3 px. With W = 40 and H = 100 the upper
    // pair gets sqrt(17*17 + 27*27), about 31.9, and the lower pair sqrt(17*17 + 67*67), about
    // 69.1, because the pivot lies 30 px down.
    const double front = std::sqrt((W / 2 - 3) * (W / 2 - 3) + (H * OY - 3) * (H * OY - 3));
    const double rear =
        std::sqrt((W / 2 - 3) * (W / 2 - 3) + ((1 - OY) * H - 3) * ((1 - OY) * H - 3));
    Corners[0].CornerRadius = front;
    Corners[3].CornerRadius = front;
    Corners[1].CornerRadius = rear;
    Corners[2].CornerRadius = rear;
    // Y grows downwards, so 270 points up and 90 down. The list runs upper left, lower left, lower
    // right, upper right and must keep the order of Corners.
    const double a = ArcTanDeg(W * 0.5, H * OY);
    const double b = ArcTanDeg(W * 0.5, (1 - OY) * H);
    CornerAngles = {270 - a, 90 + b, 90 - b, 270 + a};

    Z = 50;

    LoadVehicleType();
    Skidding = false;

    const int T = Image ? Image->TileWidth : 0;
    const int U = Image ? Image->TileHeight : 0;
    const double ax = this->X + T / 2 - 35;
    const double ay = this->Y + U / 2 - 5;
    HeadingArrow = new TArrow(engine, ax, ay, 0);
    DirectionArrow = new TArrow(engine, ax, ay, 1);

    // The clamp keeps the index inside the array whatever the count is.
    const int live = std::clamp(Form1->FEnemyCount, 0, static_cast<int>(Contact.size()));
    for (int i = 0; i < live; ++i) Contact[i] = false;

    this->Heading = Heading;
    Direction = Heading;
    Angle = static_cast<float>(Heading - 90);

    FrontProbe = new TGroundPoint(engine, X, Y - 10, +90.0);
    RearProbe = new TGroundPoint(engine, X, Y + 10, -90.0);

    FinishArmed = true;
}

// The first four figures come from the kind's row, the rest are the same for all kinds. A later
// call also undoes changes made to these fields and clears Acceleration, but leaves Speed and
// Health alone.
void TCar::LoadVehicleType() {
    const TVehicleType& r = Form1->FVehicleTypes[KindIndex(Kind)];
    TurnRate = r.TurnRate;
    Accel = r.Accel;
    MaxSpeed = r.MaxSpeed;
    Grip = r.Grip;
    DriftFactor = 0.5;
    HandbrakeDecel = 0.011;
    BrakeDecel = 0.03;
    Acceleration = 0;
    Friction = 0.003;
    SkidFriction = 0.008;
    MaxReverseSpeed = -2.0;
}

double TCar::PivotX() const { return X + Width / 2.0; }
double TCar::PivotY() const { return Y + static_cast<double>(Height) * OriginY; }

void TCar::PlaceArrows() {
    const int T = Image ? Image->TileWidth : 0;
    const int U = Image ? Image->TileHeight : 0;
    const float ax = static_cast<float>(X + T / 2);
    const float ay = static_cast<float>(Y + U / 2 - 5);
    if (HeadingArrow) {
        HeadingArrow->X = ax;
        HeadingArrow->Y = ay;
        HeadingArrow->Angle = static_cast<float>(Heading);
    }
    if (DirectionArrow) {
        DirectionArrow->X = ax;
        DirectionArrow->Y = ay;
        DirectionArrow->Angle = static_cast<float>(Direction);
    }
}

// Turns the fixed radii and angles about the pivot by the sprite angle, so rounding errors do not
// build up from frame to frame. The front probe sits 40 px out; the rear one has radius 0 and so
// stays on the pivot at any angle.
void TCar::UpdateCorners() {
    const double A = Angle;
    const double px = PivotX(), py = PivotY();
    for (int k = 0; k < 4; ++k) {
        Corners[k].X = px + Corners[k].CornerRadius * CosDeg(A + CornerAngles[k]);
        Corners[k].Y = py + Corners[k].CornerRadius * SinDeg(A + CornerAngles[k]);
    }
    if (FrontProbe) {
        FrontProbe->X = static_cast<float>(px + 40 * CosDeg(A + FrontProbe->AngleOffset));
        FrontProbe->Y = static_cast<float>(py + 40 * SinDeg(A + FrontProbe->AngleOffset));
    }
    if (RearProbe) {
        RearProbe->X = static_cast<float>(px + 0 * CosDeg(A + RearProbe->AngleOffset));
        RearProbe->Y = static_cast<float>(py + 0 * SinDeg(A + RearProbe->AngleOffset));
    }
}

void TCar::Accelerate() {
    // Speed itself is only cut back to the limit here; at exactly MaxSpeed neither line acts and
    // Acceleration keeps its value.
    if (Speed < MaxSpeed) Acceleration = Accel;
    if (Speed > MaxSpeed) Speed = MaxSpeed;
}

void TCar::Brake() {
    // The limit is negative, so braking carries on through standstill into reverse, down to -2.0.
    if (Speed > MaxReverseSpeed) Acceleration = -BrakeDecel;
    if (Speed < MaxReverseSpeed) Speed = MaxReverseSpeed;
}

void TCar::TurnLeft() {
    // The bike leans one tile on the first call and then on every sixth: from tile 3 it reaches 6
    // on calls 1, 7 and 13. TurnRight shares LeanTicks.
    if (Kind == -1 && PatternIndex < 6) {
        if (LeanTicks % 6 == 0) {
            PatternIndex += 1;
            LeanTicks = 0;
        }
        LeanTicks += 1;
    }
    const double TR = TurnRate, DF = DriftFactor;
    if (Speed < 0) {
        Heading += TR;
        const double G = Direction - Heading;
        if (G > 70) {
            Direction += TR;
        } else if (G > 25) {
            Direction += TR * DF;
            Skidding = true;
        }
    } else if (Speed > 0.2) {
        // Direction stays put until the gap passes 25 degrees, then follows at half the turn rate
        // and the vehicle skids. Past 70 it follows at the full rate, so the gap stops growing.
        // With TurnRate 2 and no gap at first, the 13th call makes the gap 26 and moves Direction
        // by 1.
        Heading -= TR;
        const double G = Direction - Heading;
        if (G > 70) {
            Direction -= TR;
        } else if (G > 25) {
            Direction -= TR * DF;
            Skidding = true;
        }
    }
}

void TCar::TurnRight() {
    if (Kind == -1 && PatternIndex > 0) {
        if (LeanTicks % 6 == 0) {
            PatternIndex -= 1;
            LeanTicks = 0;
        }
        LeanTicks += 1;
    }
    const double TR = TurnRate, DF = DriftFactor;
    if (Speed > 0) {
        Heading += TR;
        const double G = Heading - Direction;
        if (G > 70) {
            Direction += TR;
        } else if (G > 25) {
            Direction += TR * DF;
            Skidding = true;
        }
    } else {
        Heading -= TR;
        const double G = Heading - Direction;
        if (G > 70) {
            Direction -= TR;
        } else if (G > 25) {
            Direction -= TR * DF;
            Skidding = true;
        }
    }
}

void TCar::Damage(int N) {
    // Opponents pass through here unchanged; they lose hit points in TEnemyCar::Hit.
    const TPlayer* bike = dynamic_cast<const TPlayer*>(this);
    if (!bike) return;
    if (bike->Shield) N = 0;
    if (N <= 0 || bike->Invulnerable || GameState != gsRace || Form1->FRaceFinished) return;
    // A hit that would leave 0 or less only raises the flag: at Health 10, a hit of 10 sets
    // FPlayerWrecked and Health stays 10.
    if (Health - N > 0)
        Health -= N;
    else
        Form1->FPlayerWrecked = true;
}

void TCar::Repair(int N) {
    const TPlayer* bike = dynamic_cast<const TPlayer*>(this);
    if (!bike) return;
    if (N <= 0 || bike->Invulnerable || GameState != gsRace || Form1->FRaceFinished) return;
    // Capped at 100, the bike's full value: 95 plus 10 gives 100.
    if (Health + N < 100)
        Health += N;
    else
        Health = 100;
}
