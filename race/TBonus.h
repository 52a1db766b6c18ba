#pragma once
#include <array>

#include "platform/OmegaSprite.h"
#include "race/Geometry.h"

// A road obstacle: puddle or manhole (kind 0), bomb (1), spikes (2), barrier
// (3), boxes (4), mark (5) or cans (6, 7). It moves with the world and acts on
// the bike every frame the two touch.
class TBonus : public TSprite {
public:
    // X, Y is the centre.
    TBonus(TOmegaSprite& engine, float X, float Y, int Kind);
    void DoMove(double moveCount) override;
    void UpdateCorners();
    void CheckPlayerHit();
    void Hit();

    std::array<TQuadPoint, 4> Corners{};
    bool Touching = false;
    int Kind = 0;
    bool CausesSkid = false;
    int LastFrame = 0;
    bool Struck = false;
    int AnimTicks = 1;
    double PushSpeed = 0;
    double PushAngle = 0;
    double SpinRate = 0;
};
