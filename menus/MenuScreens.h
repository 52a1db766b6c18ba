#pragma once
// The picture sprites that carry a screen's artwork, and the game's own mouse pointer.
#include <string>

#include "platform/OmegaSprite.h"

// A menu screen's picture, from the menu pictures (OmegaImageList1).
class TMenuScreen : public TSprite {
public:
    TMenuScreen(TOmegaSprite& engine, double x, double y, int z, const std::string& imageName,
                const std::string& spriteName, int alpha, bool visible);
};

// A race overlay's picture, from the race pictures (GameImageList).
class TGameMenuScreen : public TSprite {
public:
    TGameMenuScreen(TOmegaSprite& engine, double x, double y, int z, const std::string& imageName,
                    const std::string& spriteName, int alpha, bool visible);
};

// The animated pointer: six tiles of "mousecursor", each shown for 5 frames,
// its top-left corner at the mouse position. One for the whole run.
class TCursor : public TSprite {
public:
    explicit TCursor(TOmegaSprite& engine);
    void DoMove(double moveCount) override;
    int FrameCount = 1;
};
