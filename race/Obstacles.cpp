#include "race/Obstacles.h"

#include "race/TBonus.h"

// The road carries no obstacles yet.
void PlaceBonuses(double, double) {}

TBonus::TBonus(TOmegaSprite& engine, float X, float Y, int Kind) : TSprite(engine), Kind(Kind) {
    this->X = X;
    this->Y = Y;
}

void TBonus::DoMove(double) {}
