#pragma once
#include "platform/OmegaSprite.h"

// An explosion, fixed on the screen where it went off. Kind 0 small, 1 medium, 2 large.
class TExplose : public TSprite {
public:
    TExplose(TOmegaSprite& engine, double X, double Y, int Kind);
    void DoMove(double moveCount) override;

    int LastFrame = 9;
    int AnimTicks = 1;
};
