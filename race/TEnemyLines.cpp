#include "race/TEnemyLines.h"

#include "shell/Unit_pr.h"

TEnemyLines::TEnemyLines(TOmegaSprite& engine, double X, double Y) : TSprite(engine)
{
    SetImage(Form1->GameImageList, "enemyline");
    Name = "enemyline";
    PatternIndex = 0;
    this->X = static_cast<float>(X - static_cast<int>(Width) / 2);
    this->Y = static_cast<float>(Y);
    Z = 510;
    for (int i = 0; i < 6; ++i) {
        LineCount[i] = 0;
        LineY[i] = Y - 250 * i;
    }
    Speed = 0;
    Visible = false;
}

// The lines move once opponents drive.
void TEnemyLines::DoMove(double) {}
