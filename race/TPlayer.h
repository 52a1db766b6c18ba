#pragma once
#include <string>

#include "race/TCar.h"
#include "race/TCarTen.h"

class TBar;
class TFuelBar;

// The player's bike. Its sprite stays near a fixed screen spot; its movement
// becomes the world's scroll.
class TPlayer : public TCar {
public:
    TPlayer(TOmegaSprite& engine, double X, double Y, const std::string& Name, double Heading);
    void DoMove(double moveCount) override;

    void CheckEnemyCollisions();
    void BumpEnemy(int Slot);
    void StartInvulnerability();
    // One frame of the fire key held.
    void Fire();

    double KnockX = 0, KnockY = 0;
    double PrevKnockX = 0, PrevKnockY = 0;
    double ScrollX = 0, ScrollY = 0;
    bool Racing = false;
    int Waypoint = 0;
    TBar* HealthBar = nullptr;
    TFuelBar* FuelBar = nullptr;
    bool Invulnerable = false;
    int InvulnLength = 0, InvulnTicks = 0;
    double BackDistance = 0;
    double BackSpeed = 0;
    bool Turning = false;
    bool Firing = false;
    int FallTicks = 0;
    // On the ground from the crash until the respawn, whatever state the
    // game is in meanwhile (time's up moves the race on behind its overlay).
    bool Fallen = false;
    int ExhaustTicks = 0;
    int FireCooldown = 0, FireInterval = 0;
    double MuzzleAngle = 0;
    int Weapon = 0;
    bool Shield = false;
    int WeaponTicks = 0, ShieldTicks = 0;
};

// Lays the next road piece above the last one when it is due (at most one a frame).
void SpawnRoadPieces(TPlayer& bike);
