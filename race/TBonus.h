#pragma once
#include "platform/OmegaSprite.h"

// A road obstacle: puddle, manhole, bomb, spikes, barrier, boxes or cans.
class TBonus : public TSprite {
public:
    // X, Y is the centre.
    TBonus(TOmegaSprite& engine, float X, float Y, int Kind);
    void DoMove(double moveCount) override;

    int Kind = 0;
};
