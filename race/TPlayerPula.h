#pragma once
#include "platform/OmegaSprite.h"

// A projectile of the bike's weapons: kind 0 gun bullet, 1 shotgun pellet,
// 2 rifle bullet, 3 bazooka rocket. It flies in screen coordinates and hits
// the opponents it overlaps.
class TPlayerPula : public TSprite {
public:
    // X, Y is the muzzle point; Heading in degrees (0 right, -90 up the screen).
    TPlayerPula(TOmegaSprite& engine, double X, double Y, int Kind, double Heading);
    void DoMove(double moveCount) override;
    void HitEnemies();

    int Kind = 0;
    int Damage = 0;
    double Speed = 0;
    double Heading = 0;
    int Age = 0;
    int FadeAge = 20;
    bool Fading = false;
    int SmokeTicks = 0;
};
