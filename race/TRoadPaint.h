#pragma once
#include "platform/OmegaSprite.h"

// A group of trees beside the road.
class TRoadPaint : public TSprite {
public:
    // Centred near X, Y (with a little jitter), turned by Angle degrees.
    TRoadPaint(TOmegaSprite& engine, float X, float Y, double Angle);
    void DoMove(double moveCount) override;
};
