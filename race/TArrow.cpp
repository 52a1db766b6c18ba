/*
 * Sets up an invisible tile of the arrows picture with its origin at the middle of the left edge.
 */
#include "race/TArrow.h"

#include "shell/Unit_pr.h"

TArrow::TArrow(TOmegaSprite& engine, double X, double Y, int Tile) : TSprite(engine) {
    SetImage(Form1->GameImageList, "arrows");
    Name = "arrow";
    PatternIndex = Tile;
    OriginX = 0.0f;
    OriginY = 0.5f;
    this->X = static_cast<float>(X);
    this->Y = static_cast<float>(Y);
    Z = 510;
    Visible = false;
}
