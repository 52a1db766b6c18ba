/*
 * Gives picture sprites their place, picture, name, alpha and visibility through one shared
 * helper, and runs the animated mouse pointer. The two screen classes differ only in the image
 * list they take from Form1, so Form1 must exist before one of these sprites is built.
 */
#include "menus/MenuScreens.h"

#include "platform/Forms.h"
#include "shell/Unit_pr.h"

namespace {

void SetUpScreenPicture(TSprite& s, TOmegaImageList& list, double x, double y, int z,
                        const std::string& imageName, const std::string& spriteName, int alpha,
                        bool visible)
{
    s.X = static_cast<float>(x);
    s.Y = static_cast<float>(y);
    s.Z = z;
    s.SetImage(list, imageName);   // its tile size, PatternIndex stays 0
    s.Name = spriteName;
    s.Alpha = alpha;
    s.Visible = visible;
}

} // namespace

TMenuScreen::TMenuScreen(TOmegaSprite& engine, double x, double y, int z,
                         const std::string& imageName, const std::string& spriteName, int alpha,
                         bool visible)
    : TSprite(engine)
{
    SetUpScreenPicture(*this, Form1->OmegaImageList1, x, y, z, imageName, spriteName, alpha, visible);
}

TGameMenuScreen::TGameMenuScreen(TOmegaSprite& engine, double x, double y, int z,
                                 const std::string& imageName, const std::string& spriteName,
                                 int alpha, bool visible)
    : TSprite(engine)
{
    SetUpScreenPicture(*this, Form1->GameImageList, x, y, z, imageName, spriteName, alpha, visible);
}

TCursor::TCursor(TOmegaSprite& engine)
    : TSprite(engine)
{
    SetImage(Form1->OmegaImageList1, "mousecursor");
    Name = "cursor";
    Z = 90000;
    // Placed at once, so the pointer stands at the mouse even before its first DoMove.
    const TPoint p = Mouse::CursorPos();
    X = static_cast<float>(p.X);
    Y = static_cast<float>(p.Y);
}

void TCursor::DoMove(double /*moveCount*/)
{
    // FrameCount starts at 1, so the tile steps on the fifth call; the reset to 0 and the
    // increment below make it 1 again, and the next step comes five calls later. Calls are
    // counted, not moveCount. Tile 5 wraps to 0.
    if (FrameCount % 5 == 0) {
        PatternIndex = PatternIndex + 1 > 5 ? 0 : PatternIndex + 1;
        FrameCount = 0;
    }
    FrameCount += 1;
    // The picture's top-left corner is the hot spot; the platform already
    // gives the mouse in the 800x600 client picture, windowed or full screen.
    const TPoint p = Mouse::CursorPos();
    X = static_cast<float>(p.X);
    Y = static_cast<float>(p.Y);
}
