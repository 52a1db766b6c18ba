#pragma once
#include <array>
#include <string>

#include "race/TCar.h"

class TArrow;
class TBonusImage;
class TPlamya;
class TPoliceLight;

// A look-ahead point, kept at Radius from the pivot in the direction of the
// sprite angle plus AngleOffset.
struct TSensor {
    double X = 0, Y = 0;
    double Radius = 0;
    double AngleOffset = 0;
    bool TurnRight = false;
    bool TurnLeft = false;
};

// A muzzle point: Radius from the pivot in the direction of the sprite angle plus Angle.
struct TGunMount {
    double Radius = 0;
    double Angle = 0;
};

// An opponent car, truck or police car in one of the twenty slots. It keeps
// station with one of the six spawn lines.
class TEnemyCar : public TCar {
public:
    // X is the road axis (the lane offset is added here), Y the spawn line.
    TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name, int Slot,
              double Heading, int TargetWaypoint, int Line, int PieceType);
    // Contacts are the game's own; the engine's collision pass does nothing here.
    virtual void DoCollision() {}
    void DoMove(double moveCount) override;

    // Takes hit points; a hit the car cannot take wrecks it.
    void Hit(int Damage);
    void Wreck();
    // Takes the car and its attached sprites off the road and frees its slot and line.
    void Remove();
    void Fire();
    // Gives the carried pickup to the player (with the pickups).
    void ApplyCarriedBonus();

    void CheckCollisions();
    void Bump(int Other);

    void LookAhead();
    void ChooseLane();
    void Steer();
    void InitSensors();
    void UpdateSensors();

    int Slot = 0;
    int TargetWaypoint = 0;
    TArrow* TargetArrow = nullptr;
    bool PlayerContact = false;
    std::array<TSensor, 5> Sensors{};
    bool Active = false;
    int LanePeriod = 0;
    int LaneTimer = 0;
    TPlamya* Flame = nullptr;
    bool Wrecked = false;
    int SteerOverride = -1;
    int Lane = 0;
    int Line = 0;
    int Behaviour = 0;
    bool InPlayerLane = false;
    int ZigTimer = 0;
    int FireCooldown = 0;
    int FireInterval = 0;
    int Reward = 0;
    int WreckTicks = 0;
    std::array<TGunMount, 4> GunMounts{};
    bool AlternateMount = false;
    int SideShotCount = 0;
    bool CarriesBonus = false;
    TBonusImage* BonusIcon = nullptr;
    int SmokeTicks = 0;
    int SirenTicks = 0;
    std::array<TPoliceLight*, 2> Lights{};
    double LightRadius = 0;
    double LightAngle = 0;

    // Muzzle point i (1..4).
    double MountX(int i) const;
    double MountY(int i) const;
    // The mean of the four corner points.
    double CornerCentreX() const;
    double CornerCentreY() const;

private:
    struct TKindChoice {
        int Kind = 0;
        int Variant = 0;
    };
    // The category draw comes before the car exists.
    static TKindChoice DrawKindAndVariant();
    TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name, int Slot,
              double Heading, int TargetWaypoint, int Line, int PieceType, TKindChoice choice);
    // An index past the last waypoint wraps to the first, as the advance does.
    void KeepTargetInRange();
    // The lane (0..3) whose point at the bike's waypoint lies nearest the bike.
    int PlayerLane() const;
};
