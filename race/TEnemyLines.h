#pragma once
// The six spawn lines that travel up the road ahead of the bike: an opponent
// enters on a line above the screen that carries none yet.
#include <array>

#include "platform/OmegaSprite.h"

class TEnemyLines : public TSprite {
public:
    TEnemyLines(TOmegaSprite& engine, double X, double Y);
    void DoMove(double moveCount) override;
    // Chooses the column's speed and sends a line left far behind to the head.
    void Recycle();

    std::array<double, 6> LineY{};
    std::array<int, 6> LineCount{};
    double Speed = 0;
};
