/*
 * An animated flame that starts hidden and pivots on the middle of its left edge, so turning it
 * swings the flame around that end.
 */
#include "race/TPlamya.h"

#include "platform/OmegaImageList.h"
#include "shell/Unit_pr.h"

TPlamya::TPlamya(TOmegaSprite& engine, double X, double Y) : TSprite(engine)
{
    SetImage(Form1->GameImageList, "plamya1");
    Name = "plamya";
    Visible = false;
    PatternIndex = 0;
    OriginX = 0.0f;
    OriginY = 0.5f;
    Alpha = 230;
    Z = 55;
    ScaleX = 1.0f;
    ScaleY = 1.0f;
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
}

// Loops through the nine tiles, one step every third frame, shown or not.
void TPlamya::DoMove(double)
{
    // AnimTicks starts at 1, so the first step comes on the third call.
    if (AnimTicks % 3 == 0) {
        PatternIndex = PatternIndex < 8 ? PatternIndex + 1 : 0;
        AnimTicks = 0;
    }
    AnimTicks += 1;
}
