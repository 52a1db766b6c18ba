/*
 * A randomly chosen and scattered tree group that moves with the world until it has passed Y 2000.
 */
#include "race/TRoadPaint.h"

#include "race/Geometry.h"
#include "shell/Unit_pr.h"

TRoadPaint::TRoadPaint(TOmegaSprite& engine, float X, float Y, double Angle) : TSprite(engine) {
    TForm1& f = *Form1;
    const int r = Random(7);
    // Four of the seven draws pick the first picture: zone 0 with r 2 gives trees1_1.
    const std::string picture =
        "trees" + std::to_string(f.FSceneryZone + 1) + (r < 4 ? "_1" : "_2");
    SetImage(f.GameImageList, picture);

    Name = "flowers";
    PatternIndex = Random(6);

    // Jitter of -19 to +20 px on each axis.
    this->X = static_cast<float>(20 - Random(40));
    this->Y = static_cast<float>(20 - Random(40));
    this->X = static_cast<float>(static_cast<double>(this->X) + X - Width / 2.0);
    this->Y = static_cast<float>(static_cast<double>(this->Y) + Y - Height / 2.0);

    OriginX = 0.5f;
    OriginY = 0.5f;
    Z = 29;
    this->Angle = static_cast<float>(Angle);
    StaticAngle = true;
}

void TRoadPaint::DoMove(double) {
    FollowWorld(*this);
    if (Y > 2000) Dead();
}
