#pragma once
// The menus' small animated sprites: the glints and the profile list's selection bar.
#include "platform/OmegaSprite.h"

// A spot of light that waits its pause, fades in, fades out and waits again.
class TLight : public TSprite {
public:
    // kind 0: "light1", kind 1: "light2".
    TLight(TOmegaSprite& engine, double x, double y, int kind);
    void DoMove(double moveCount) override;
    int Ticks = 1;
    int Pause = 0;       // frames at alpha 0 before each fade-in, picked once
    int Direction = 1;   // +1 fading in, -1 fading out
};

// The pulsing bar under the selected row of the profile list; follows Form1->FMenuLine.
class TChooseLine : public TSprite {
public:
    TChooseLine(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
    int Step = 5;        // alpha change per frame, +5 or -5
};
