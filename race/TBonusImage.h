#pragma once
#include "platform/OmegaSprite.h"

// The spinning icon of the pickup a truck carries; the truck places it.
class TBonusImage : public TSprite {
public:
    // X, Y is the centre.
    TBonusImage(TOmegaSprite& engine, float X, float Y, int Kind);
    void DoMove(double moveCount) override;

    int Kind = 0;
    int AnimTicks = 1;
};
