#pragma once
// The finish line across the final straight, and the filling station beside it.
#include <array>

#include "platform/OmegaSprite.h"
#include "race/Geometry.h"

// The filling station picture; the finish line places it in its own update.
class TFLineImage : public TSprite {
public:
    TFLineImage(TOmegaSprite& engine, float X, float Y);
    void DoMove(double moveCount) override;
};

// An invisible rectangle that ends the race when the bike's quad touches it.
class TFinishLine : public TSprite {
public:
    // Centred on (X, Y).
    TFinishLine(TOmegaSprite& engine, double X, double Y, double Angle);
    void DoMove(double moveCount) override;
    void UpdateCorners();
    void CheckCrossing();

    std::array<TQuadPoint, 4> Corners{};
    std::array<double, 4> CornerAngles{};
    TFLineImage* Picture = nullptr;
};
