#pragma once
#include "platform/OmegaSprite.h"

// One 300 px piece of road. It furnishes its stretch when created and tells
// the bike's probes whether they are on the asphalt.
class TRoadPart : public TSprite {
public:
    // X is the road axis at the piece's bottom edge, Y that bottom edge.
    TRoadPart(TOmegaSprite& engine, float X, float Y, int PieceType, bool WithBonuses);
    ~TRoadPart() override;
    void DoMove(double moveCount) override;
    void CheckGroundPoints();

    double HalfWidth = 0;
    double Top = 0;
    int PieceType = 0;
};
