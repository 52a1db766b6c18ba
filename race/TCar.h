#pragma once
#include <array>
#include <string>

#include "platform/OmegaSprite.h"
#include "race/TArrow.h"
#include "race/TGroundPoint.h"

class TCarTen;

struct TCarCorner {
    double X = 0, Y = 0;
    double CornerRadius = 0;    // distance from the pivot
};

// Every vehicle of a race: the bike and the opponents. Kind -1 is the bike,
// 0..4 the cars, 5 the truck, 6 the police car.
class TCar : public TSprite {
public:
    // X, Y is the centre of the vehicle's picture.
    TCar(TOmegaSprite& engine, double X, double Y, int Kind, const std::string& Name,
         double Heading, int PatternIndex);

    void LoadVehicleType();
    void UpdateCorners();
    // Keeps the heading and direction arrows over the picture's middle.
    void PlaceArrows();
    void Accelerate();
    void Brake();
    void TurnLeft();
    void TurnRight();
    // The bike's keys; only the bike has them.
    void ReadControls();
    // Hit points of the bike.
    void Damage(int N);
    void Repair(int N);

    int Health = 0;
    double TurnRate = 0, Grip = 0;
    double DriftFactor = 0;
    double HandbrakeDecel = 0;
    double Speed = 0;
    double MaxSpeed = 0;
    double MaxReverseSpeed = 0;
    double Accel = 0;
    double BrakeDecel = 0;
    double Acceleration = 0;
    double Heading = 0;
    double Direction = 0;
    double Friction = 0;
    double SkidFriction = 0;
    bool Skidding = false;
    TArrow* HeadingArrow = nullptr;
    TArrow* DirectionArrow = nullptr;
    int DustTicks = 0;
    std::array<TCarCorner, 4> Corners{};
    std::array<double, 4> CornerAngles{};
    std::array<bool, 21> Contact{};
    double SpinRate = 0;
    double SpinDecay = 0;
    TGroundPoint* FrontProbe = nullptr;
    TGroundPoint* RearProbe = nullptr;
    double Throttle = 0;
    int Kind = 0;
    bool FinishArmed = false;
    double WheelRadius = 0, WheelAngle1 = 0, WheelAngle2 = 0;
    TCarTen* Shadow = nullptr;
    bool Spinning = false;
    bool Punctured = false;
    int PunctureTicks = 0;
    int LeanTicks = 0;
    double MaxHealth = 0;

    // The rotation pivot (X + W/2, Y + H * OriginY).
    double PivotX() const;
    double PivotY() const;
};
