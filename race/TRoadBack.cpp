/*
 * Terrain that slides with the bike's scroll and ends once it has passed Y 3000; without a bike it
 * stands still.
 */
#include "race/TRoadBack.h"

#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

TRoadBack::TRoadBack(TOmegaSprite& engine, double X, double Y, int Zone) : TSprite(engine) {
    static const char* const Pictures[3] = {"back1", "back2", "back3"};
    // A zone outside 0..2 falls back to the first picture.
    SetImage(Form1->GameImageList, Pictures[Zone >= 0 && Zone < 3 ? Zone : 0]);
    Name = "roadback";
    PatternIndex = 0;
    Alpha = 255;
    this->X = static_cast<float>(X);
    this->Y = static_cast<float>(Y);
    Z = 0;
    ScaleY = 1.1f;
    StaticAngle = true;
}

// The terrain takes the knock of the frame before, as the bike left it.
void TRoadBack::DoMove(double) {
    if (const TPlayer* p = Form1->FPlayer) {
        X = static_cast<float>(X + p->ScrollX + p->PrevKnockX);
        Y = static_cast<float>(Y + p->ScrollY + p->PrevKnockY);
    }
    if (Y > 3000) Dead();
}
