#pragma once
#include "platform/OmegaSprite.h"

// The bike's shadow: the bike's picture, dark and translucent, under it.
class TCarTen : public TSprite {
public:
    // X, Y is the centre.
    TCarTen(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;
};
