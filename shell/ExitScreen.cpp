// State 28: the exit screen, the last screen of a run.
#include "shell/Unit_pr.h"

#include "menus/MenuScreens.h"
#include "shell/Share.h"

void TForm1::EnterExitScreen()
{
    GameState = gsExitScreen;
    // Clicks now arrive through FormMouseDown.
    OmegaScreen1.SetShowMouseCursor(true);
    OmegaGUI1.Deactivate();
    // Without a usable configuration the game closes at once.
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
    // The countdown drops before the frame is drawn.
    if (ShareScreen->Countdown > 0)
        ShareScreen->Countdown -= 1;
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    ShareScreen->UpdateHover();
    ShareScreen->Draw();
    // The pointer on top.
    if (Cursor) {
        Cursor->DoMove(0);
        Cursor->Draw();
    }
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
