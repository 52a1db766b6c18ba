#pragma once
#include "platform/OmegaSprite.h"

// A projectile of the opponents: kind 0 bullet, 1 heavy bullet, 2 rocket.
// It follows the world's sideways movement and hits the bike.
class TEnemyPula : public TSprite {
public:
    // X, Y is the muzzle point; Heading in degrees.
    TEnemyPula(TOmegaSprite& engine, double X, double Y, int Kind, double Heading);
    void DoMove(double moveCount) override;
    void HitPlayer();

    int Damage = 0;
    double Speed = 0;
    double Heading = 0;
    int SmokeTicks = 0;
    int Kind = 0;
};
