#include "race/TSmoke.h"

// Effects are not drawn yet: a puff ends as soon as it is made.
TSmoke::TSmoke(TOmegaSprite& engine, double X, double Y) : TSprite(engine) {
    this->X = static_cast<float>(X);
    this->Y = static_cast<float>(Y);
    Visible = false;
    Dead();
}

void TSmoke::DoMove(double) {}
