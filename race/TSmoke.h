#pragma once
#include "platform/OmegaSprite.h"

// A grey puff of smoke: the bike's exhaust and the trail of rockets. It
// drifts with part of the world's movement, grows and fades.
class TSmoke : public TSprite {
public:
    TSmoke(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;

    int AnimTicks = 1;
};
