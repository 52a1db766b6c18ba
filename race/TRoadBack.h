#pragma once
#include "platform/OmegaSprite.h"

// One tile of the roadside terrain; it only scrolls.
class TRoadBack : public TSprite {
public:
    // X, Y is the top-left corner; Zone the scenery zone 0..2.
    TRoadBack(TOmegaSprite& engine, double X, double Y, int Zone);
    void DoMove(double moveCount) override;
};
