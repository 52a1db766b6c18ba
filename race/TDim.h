#pragma once
#include "platform/OmegaSprite.h"

// A dust puff behind a skidding opponent.
class TDim : public TSprite {
public:
    TDim(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;

    int AnimTicks = 1;
};
