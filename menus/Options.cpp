// The options screen: full screen, music, the sound volume and the
// additional text sent with every score.
#include "menus/MenuFrame.h"
#include "platform/Text.h"
#include "shell/SettingsFile.h"

namespace {

// Indices of the two toggles in FButtons.
constexpr int kFullScreenToggle = 2;
constexpr int kMusicToggle = 5;

// A toggle shows tile 1 of "b_on" or "b_off" and has no look of its own under the pointer.
void ShowToggle(TOmegaButton* toggle, TOmegaImageList& list, bool on)
{
    if (!toggle) return;
    TImageListItem* picture = list.Find(on ? "b_on" : "b_off");
    toggle->SetImage(0, picture, 1);
    toggle->SetImage(1, nullptr, 0);
    if (picture) {
        toggle->Width = picture->TileWidth;
        toggle->Height = picture->TileHeight;
    }
}

} // namespace

void TForm1::BuildOptionsGUI()
{
    BeginGUIBuild();
    AddGUIButton(OmegaImageList1, {"b_apply", 294, 364, &TForm1::OptionsApplyClick});
    AddGUIButton(OmegaImageList1, {"b_cancel", 407, 364, &TForm1::OptionsCancelClick});
    ShowToggle(AddGUIButton(OmegaImageList1, {FullScreenOption ? "b_on" : "b_off", 552, 200,
                                              &TForm1::FullScreenToggleClick}),
               OmegaImageList1, FullScreenOption);
    AddGUIButton(OmegaImageList1, {"b_menuleft", 433, 295, &TForm1::VolumeDownClick});
    AddGUIButton(OmegaImageList1, {"b_menuright", 571, 295, &TForm1::VolumeUpClick});
    ShowToggle(AddGUIButton(OmegaImageList1, {MusicOn ? "b_on" : "b_off", 552, 236,
                                              &TForm1::MusicToggleClick}),
               OmegaImageList1, MusicOn);

    AddGUIEdit("Edit", 394, 330, 14);
    StripTrailingPercent(AddInfo);
    FEdit->Text = AddInfo;

    FVolumeBar = FGUIList->AddScrollBar();
    TImageListItem* bar = OmegaImageList1.Find("opt_bar");
    FVolumeBar->SetImage(0, bar, 1);
    FVolumeBar->SetImage(3, bar, 0, 1);
    FVolumeBar->X = 451;
    FVolumeBar->Y = 295;
    FVolumeBar->Width = 120;
    FVolumeBar->Height = 20;
    FVolumeBar->Min = 0;
    FVolumeBar->Max = 5;
    FVolumeBar->ShowValue = true;
    FVolumeBar->SetPosition(VolumeStep);
    EndGUIBuild();
}

void TForm1::EnterOptions()
{
    ClearKeysReleased();
    GameState = gsOptions;
    BuildOptionsGUI();
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 20, "scr_opt", "scrOptions", 255, true);
    SavedVolume = VolumeStep;
    SavedMusicOn = MusicOn;
    SavedFullScreen = FullScreenOption;
    SavedAddInfo = AddInfo;
    FEditActive = false;
    FVolumeBar->SetPosition(VolumeStep);
}

void TForm1::ApplyVolumeStep()
{
    // Sound effects only; the music keeps its volume.
    for (int i = 0; i < Sound3D.SoundCount(); ++i)
        Sound3D.Sound(i)->Volume = 75 + 5 * VolumeStep;
}

void TForm1::RestoreSavedMusic()
{
    if (SavedMusicOn != MusicOn) {
        if (!SavedMusicOn && MusicOn)
            StopMusic("menumusic");
        else if (SavedMusicOn && !MusicOn)
            PlayMusic("menumusic");
    }
}

void TForm1::RestoreSavedOptions()
{
    FullScreenOption = FullScreenApplied;
    VolumeStep = SavedVolume;
    RestoreSavedMusic();
    MusicOn = SavedMusicOn;
    FullScreenApplied = SavedFullScreen;
    AddInfo = SavedAddInfo;
}

void TForm1::OptionsFrame()
{
    // Only this frame applies the volume: it stays after the screen is left.
    VolumeStep = FVolumeBar->Position;
    ApplyVolumeStep();
    // The caret blinks only once the field has been clicked.
    if (FEditActive)
        CaretBlink();
    if (KeysReleased[vk::Back]) {
        KeysReleased[vk::Back] = false;
        text::Utf8PopBack(FEdit->Text);
    }
    // Escape cancels: the file gets what the screen shows (the leave handler
    // saves), the game goes back to the values it came in with.
    if (KeysReleased[vk::Escape]) {
        PlayCheck2();
        KeysReleased[vk::Escape] = false;
        LeaveState(gsOptions);
        RestoreSavedOptions();
        EnterState(gsMainMenu);
        return;
    }
    DrawMenuFrame(ScreenOverMenuStyle);
}

void TForm1::LeaveOptions()
{
    AddInfo = FEdit->Text;
    FEdit->ReleaseFocus();
    SaveConfig();
    FEdit = nullptr;
    FVolumeBar = nullptr;
    LeaveScreen(FMenuScreen);
}

void TForm1::OptionsCancelClick()
{
    // The file receives the values as they stand on the screen; the copies
    // are restored in memory only afterwards.
    LeaveState(gsOptions);
    PlayCheck();
    EnterState(gsMainMenu);
    RestoreSavedOptions();
}

void TForm1::OptionsApplyClick()
{
    PlayCheck();
    VolumeStep = FVolumeBar->Position;
    LeaveState(gsOptions);
    if (FullScreenApplied != FullScreenOption)
        OmegaScreen1.ToggleFullScreen();
    EnterState(gsMainMenu);
    FullScreenApplied = FullScreenOption;
}

void TForm1::FullScreenToggleClick()
{
    // The screen mode follows only on "b_apply".
    FullScreenOption = !FullScreenOption;
    PlayCheck();
    ShowToggle(FButtons[kFullScreenToggle], OmegaImageList1, FullScreenOption);
}

void TForm1::MusicToggleClick()
{
    MusicOn = !MusicOn;
    if (MusicOn)
        PlayMusic("menumusic");
    else
        StopMusic("menumusic");
    PlayCheck();
    ShowToggle(FButtons[kMusicToggle], OmegaImageList1, MusicOn);
}

void TForm1::VolumeDownClick()
{
    PlayCheck();
    if (VolumeStep > 0) {
        VolumeStep -= 1;
        FVolumeBar->SetPosition(VolumeStep);
    }
}

void TForm1::VolumeUpClick()
{
    PlayCheck();
    if (VolumeStep < 5) {
        VolumeStep += 1;
        FVolumeBar->SetPosition(VolumeStep);
    }
}
