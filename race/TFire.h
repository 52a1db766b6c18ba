#pragma once
#include "platform/OmegaSprite.h"

// A muzzle flash, fixed on the screen. Kind 0..3 picks the flash picture;
// Angle is the sprite's angle in degrees.
class TFire : public TSprite {
public:
    TFire(TOmegaSprite& engine, double X, double Y, int Kind, double Angle);
    void DoMove(double moveCount) override;

    int AnimTicks = 1;
};
