#include "race/TCarTen.h"

#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

TCarTen::TCarTen(TOmegaSprite& engine, double X, double Y) : TSprite(engine) {
    SetImage(Form1->GameImageList, "biker1");
    PatternIndex = 3;
    Name = "shadow";
    Angle = 0;
    OriginX = 0.5f;
    OriginY = 0.3f;
    Alpha = 130;
    Red = Green = Blue = 20;
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
    Z = 48;
}

// The bike, which moves after the shadow, sets its place, angle and tile;
// here it only takes the bike's current picture (firing, falling).
void TCarTen::DoMove(double) {
    if (Form1->FPlayer) Image = Form1->FPlayer->Image;
}
