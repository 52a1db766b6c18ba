#include "race/TEnemyLines.h"

#include "race/TPlayer.h"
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

void TEnemyLines::DoMove(double)
{
    Recycle();
    const TPlayer* bike = Form1->FPlayer;
    for (int i = 0; i < 6; ++i) {
        LineY[i] -= Speed;
        if (bike) LineY[i] += bike->ScrollY + bike->KnockY;
    }
}

// The column runs ahead while its lowest line is near the screen and waits
// for the bike once it is well above it.
void TEnemyLines::Recycle()
{
    int m = 0;
    for (int i = 1; i < 6; ++i)
        if (LineY[i] > LineY[m]) m = i;
    Speed = 5.0;
    if (LineY[m] < -100) Speed = 3.0;
    if (LineY[m] < -300) Speed = 0;
    if (LineY[m] > 1200) {
        int k = 0;
        for (int i = 1; i < 6; ++i)
            if (LineY[i] < LineY[k]) k = i;
        LineY[m] = LineY[k] - 250;
    }
}
