/*
 * A light that pulses by moving its alpha up and down in steps of 10.
 */
#include "race/TPoliceLight.h"

#include "shell/Unit_pr.h"

TPoliceLight::TPoliceLight(TOmegaSprite& engine, double X, double Y, int Kind) : TSprite(engine)
{
    SetImage(Form1->GameImageList, "policelights");
    Name = "policelights";
    PatternIndex = Kind;
    Z = 55;
    // Both kinds start rising, 200 being four steps from the top and 60 eighteen, so a pair pulses
    // out of step.
    Alpha = Kind == 0 ? 200 : 60;
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
}

// Sweeps 40..240 and back, resting one frame at each end.
void TPoliceLight::DoMove(double)
{
    if (PulseDir > 0) {
        if (Alpha < 240) Alpha += 10;
        else PulseDir = -1;
    } else {
        if (Alpha > 40) Alpha -= 10;
        else PulseDir = +1;
    }
}
