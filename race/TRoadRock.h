#pragma once
#include <array>

#include "platform/OmegaSprite.h"
#include "race/Geometry.h"

// A roadside wall (kinds 0, 1) or an end of a lane divider (2, 3): touching it
// wrecks the bike.
class TRoadRock : public TSprite {
public:
    // X, Y is the centre; Angle in degrees.
    TRoadRock(TOmegaSprite& engine, float X, float Y, int Kind, double Angle);
    void DoMove(double moveCount) override;
    void UpdateCorners();
    void CheckPlayer();
    void PushPlayerBack();

    std::array<TQuadPoint, 4> Corners{};
    bool Touching = false;
    std::array<double, 4> CornerAngles{};
    int Kind = 0;
};
