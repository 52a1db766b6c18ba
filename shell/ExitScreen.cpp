// State 28: the exit screen, the last screen of a run.
#include "shell/Unit_pr.h"

#include "menus/MenuScreens.h"
#include "shell/Share.h"

void TForm1::EnterExitScreen()
{
    // 1.
    GameState = gsExitScreen;
    // 2. Clicks now arrive through FormMouseDown.
    OmegaScreen1.SetShowMouseCursor(true);
    OmegaGUI1.Deactivate();
    // 3. Without a usable configuration the game closes at once.
    if (!ShareScreen || !ShareScreen->Enabled) {
        if (ShareScreen)
            ShareScreen->Countdown = 0;
        Close();
    }
}

void TForm1::ExitScreenFrame()
{
    if (!ShareScreen)
        return;
    // 1.
    if (ShareScreen->Countdown > 0)
        ShareScreen->Countdown -= 1;
    // 2.
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    // 3., 4.
    ShareScreen->UpdateHover();
    ShareScreen->Draw();
    // 5.
    if (Cursor) {
        Cursor->DoMove(0);
        Cursor->Draw();
    }
    // 6.
    OmegaScreen1.EndScene();
}

void TForm1::FormMouseDown(TMouseButton button, int x, int y)
{
    if (GameState == gsAdZone)
        AdZoneMouseDown(button, x, y);
    if (GameState == gsExitScreen && ShareScreen && button == TMouseButton::mbLeft) {
        for (share::TButton* b = ShareScreen->FirstButton; b; b = b->Next)
            if (b->Hover)
                b->Click();
    }
}
