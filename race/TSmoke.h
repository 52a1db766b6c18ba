#pragma once
#include "platform/OmegaSprite.h"

// A grey puff of smoke: the bike's exhaust and the trail of rockets.
class TSmoke : public TSprite {
public:
    TSmoke(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;
};
