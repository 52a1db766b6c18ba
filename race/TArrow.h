#pragma once
#include "platform/OmegaSprite.h"

// A hidden sprite whose angle holds a direction (heading, travel, target).
class TArrow : public TSprite {
public:
    // X, Y is the arrow's origin point.
    TArrow(TOmegaSprite& engine, double X, double Y, int Tile);
};
