/*
 * An invisible marker carrying a flag: road pieces only raise OnRoad on the bike's two probes, and
 * the bike lowers it after reading it, once a frame.
 */
#include "race/TGroundPoint.h"

#include "shell/Unit_pr.h"

TGroundPoint::TGroundPoint(TOmegaSprite& engine, double X, double Y, double AngleOffset)
    : TSprite(engine) {
    SetImage(Form1->GameImageList, "groundpoint");
    Name = "groundpoint";
    PatternIndex = 0;
    OriginX = 0.5f;
    OriginY = 0.5f;
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
    Z = 52;
    this->AngleOffset = AngleOffset;
    Visible = false;
}

// The vehicle places its probes; the road pieces flag them.
void TGroundPoint::DoMove(double) {}
