#pragma once
#include "platform/OmegaSprite.h"

// The flame of a wrecked opponent; hidden until the wreck, placed by its car.
class TPlamya : public TSprite {
public:
    // X, Y is the centre.
    TPlamya(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;

    int AnimTicks = 1;
};
