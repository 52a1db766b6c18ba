#pragma once
#include "platform/OmegaSprite.h"

// One of a police car's two pulsing lights; placed by its car.
class TPoliceLight : public TSprite {
public:
    // X, Y is the centre; Kind 0 or 1 picks the tile and the starting alpha.
    TPoliceLight(TOmegaSprite& engine, double X, double Y, int Kind);
    void DoMove(double moveCount) override;

    int PulseDir = +1;
};
