#pragma once
#include "platform/OmegaSprite.h"

// A hidden probe under a vehicle; the road pieces flag it when it lies on
// their drivable surface.
class TGroundPoint : public TSprite {
public:
    // X, Y is the probe's centre; AngleOffset its direction relative to the
    // vehicle's sprite angle.
    TGroundPoint(TOmegaSprite& engine, double X, double Y, double AngleOffset);
    void DoMove(double moveCount) override;

    bool OnRoad = false;
    double AngleOffset = 0;
};
