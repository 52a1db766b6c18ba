/*
 * Animates two menu sprites by changing their alpha a step at a time in the move pass. Both DoMove
 * methods ignore moveCount, so the speed follows the number of passes, not elapsed time. The
 * constructors take their pictures from Form1, which must exist with its image list first.
 */
#include "menus/MenuDecorations.h"

#include "platform/Random.h"
#include "shell/Unit_pr.h"

TLight::TLight(TOmegaSprite& engine, double x, double y, int kind)
    : TSprite(engine)
{
    SetImage(Form1->OmegaImageList1, kind == 0 ? "light1" : "light2");
    PatternIndex = 0;
    Name = "light";
    X = static_cast<float>(x);
    Y = static_cast<float>(y);
    Z = 149;
    Alpha = 0;
    Visible = true;
    Ticks = 1;
    Pause = 200 + Random(200);
    Direction = 1;
}

void TLight::DoMove(double /*moveCount*/)
{
    if (Ticks > Pause) {
        // One turn per update: at the top the glint holds 255 for the update
        // in which it turns, at the bottom it restarts its pause.
        if (Direction == 1) {
            if (Alpha < 255) Alpha += 1;
            else Direction = -1;
        } else if (Direction == -1) {
            if (Alpha > 0) Alpha -= 1;
            else {
                Direction = 1;
                Ticks = 0;
            }
        }
    }
    Ticks += 1;
}

TChooseLine::TChooseLine(TOmegaSprite& engine, double x, double y)
    : TSprite(engine)
{
    SetImage(Form1->OmegaImageList1, "chooseline");
    PatternIndex = 0;
    Name = "chooseline";
    X = static_cast<float>(x);
    Y = static_cast<float>(y);
    Z = 610;
    Alpha = 100 + Random(100);
    Step = 5;
}

void TChooseLine::DoMove(double /*moveCount*/)
{
    // Row 2 gives 2 * 13 + 222 = 248.
    Y = static_cast<float>(Form1->FMenuLine * 13 + 222);
    if (Step > 0) {
        // The last step up starts below 250 and the last down above 100, so alpha stays within 96
        // to 254.
        if (Alpha < 250) Alpha += Step;
        else Step = -5;
    } else {
        if (Alpha > 100) Alpha += Step;
        else Step = 5;
    }
}
