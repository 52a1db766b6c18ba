#pragma once
#include "platform/OmegaSprite.h"

// The smoke of a badly damaged opponent.
class TFireSmoke : public TSprite {
public:
    TFireSmoke(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;

    int AnimTicks = 1;
};
