// State 3: the logo fades in on black, stays, and hands over after 385 frames.
#include "shell/Unit_pr.h"

#include "menus/MenuDecorations.h"
#include "menus/MenuScreens.h"

namespace {

// Advertising is on and the start-up zone shows an advertisement.
bool StartZoneDue(const TForm1& form)
{
    return AdsOn && (form.FAdShowTimeStart > 0 || form.FAdShowTimeStart == -1);
}

} // namespace

void TForm1::EnterLogo()
{
    GameState = gsLogo;
    // Centred on the 800 x 600 screen, transparent until the fade begins.
    int w = 0, h = 0;
    if (TImageListItem* logo = OmegaImageList1.Find("logo_loading")) {
        w = logo->TileWidth;
        h = logo->TileHeight;
    }
    FMenuScreen = new TMenuScreen(OmegaSprite1, 400 - w / 2, 300 - h / 2, 20, "logo_loading", "logo", 0, true);
    OmegaSprite1.Move(0.00001);
    // The zone the logo hands over to: start-up.
    FAdZone = 0;
    // The start-up advertisement downloads while the logo shows.
    if (StartZoneDue(*this)) {
        AdPicturesReady = false;
        AdDownloadState = 0;
        AdZoneName = FAdZoneNameStart;
        AdLibrary().EnterZone(AdZoneName.c_str());
    }
}

void TForm1::LogoFrame()
{
    // Fades in over frames 31 to 114.
    if (StateTicks >= 31 && StateTicks <= 114 && FMenuScreen)
        FMenuScreen->Alpha += 3;
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    OmegaSprite1.Move(0);
    OmegaSprite1.Draw();
    if (Cursor)
        Cursor->Draw();
    OmegaScreen1.EndScene();
    StateTicks += 1;
    // Then the start-up advertisement when one is due, else the first-run name
    // entry or the main menu.
    if (StateTicks == 385) {
        LeaveState(gsLogo);
        if (StartZoneDue(*this))
            EnterAdZone(0);
        else if (FProfileCount == 0)
            EnterState(gsFirstProfile);
        else
            EnterState(gsMainMenu);
    }
}

void TForm1::LeaveLogo()
{
    if (FMenuScreen)
        FMenuScreen->Dead();
    FMenuScreen = nullptr;
    OmegaSprite1.Dead();
    // The menu glints, made once for the rest of the run.
    FMenuLight1 = new TLight(OmegaSprite1, 376, 353, 0);
    FMenuLight2 = new TLight(OmegaSprite1, 403, 370, 1);
}
