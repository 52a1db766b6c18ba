#include "race/TBonusImage.h"

#include "race/Pickups.h"
#include "shell/Unit_pr.h"

namespace {

// The icon of a pickup kind; kinds without a pickup have none.
const char* IconPicture(int Kind) {
    switch (Kind) {
    case pkMoney: return "money";
    case pkShotgun: return "shotgun";
    case pkRifle: return "rifle";
    case pkRepair: return "repair";
    case pkExtraLife: return "life";
    case pkExtraTime: return "oil";
    case pkBazooka: return "bazooka";
    case pkShield: return "shield";
    default: return nullptr;
    }
}

} // namespace

TBonusImage::TBonusImage(TOmegaSprite& engine, float X, float Y, int Kind) : TSprite(engine) {
    Name = "bonusimage";
    PatternIndex = 0;
    this->Kind = Kind;
    AnimTicks = 1;
    Angle = 0;
    if (const char* picture = IconPicture(Kind)) SetImage(Form1->GameImageList, picture);
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
    OriginX = 0.5f;
    OriginY = 0.5f;
    Z = 51;
    Visible = true;
    Alpha = 255;
}

// The spin through the icon's eight tiles; the truck moves it.
void TBonusImage::DoMove(double) {
    if (AnimTicks % 10 == 0) {
        PatternIndex = PatternIndex < 7 ? PatternIndex + 1 : 0;
        AnimTicks = 1;
    }
    AnimTicks += 1;
}
