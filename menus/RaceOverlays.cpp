// The screens laid over a running race: the in-race exit menu, the pause,
// time's up and game over.
#include "menus/MenuFrame.h"
#include "race/TPlayer.h"

// ---- Shared ----

// Resuming from the in-race menu or the pause puts the race clock back as it
// was when the overlay opened: running in a race or a crash, stopped after
// the finish or before the start.
void TForm1::ResumeRaceClock()
{
    RaceTimer.SetEnabled(FClockRanBeforeOverlay);
}

// The settings file pads texts with "%".
void TForm1::RemoveTrailingPercent()
{
    while (!PlayerName.empty() && PlayerName.back() == '%') PlayerName.pop_back();
}

// ---- In-race exit menu ----

void TForm1::EnterExitRaceMenu()
{
    ClearKeysReleased();
    // Opened over a crash, the resume goes back to it: the fall and its count go on.
    FResumeState = GameState == gsCrash ? gsCrash : gsRace;
    GameState = gsExitRaceMenu;
    FClockRanBeforeOverlay = RaceTimer.Enabled();
    RaceTimer.SetEnabled(false);
    BuildExitRaceMenuGUI();
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_exitgame",
                                         "menuexitgame", 255, true);
    // A finished race counts its 150 frames to the results again after the resume.
    FinishTicks = 0;
    if (Cursor) Cursor->Visible = true;
    if (FPlayer) FPlayer->Visible = true;
}

void TForm1::BuildExitRaceMenuGUI()
{
    BuildGUI(GameImageList, {
        {"b_no1", 404, 339, &TForm1::ResumeRaceClick},
        {"b_yes1", 252, 339, &TForm1::QuitRaceClick},
    });
}

void TForm1::ExitRaceMenuFrame()
{
    if (KeysReleased[vk::Escape]) {
        PlayCheck2();
        KeysReleased[vk::Escape] = false;
        ResumeRaceClock();
        LeaveState(gsExitRaceMenu);
        GameState = FResumeState;
        if (Cursor) Cursor->Visible = false;
        return;
    }
    if (KeysReleased[vk::Return]) {
        KeysReleased[vk::Return] = false;
        QuitRaceClick();
        return;
    }
    DrawOverlayFrame();
}

void TForm1::ResumeRaceClick()
{
    LeaveState(gsExitRaceMenu);
    PlayCheck();
    GameState = FResumeState;
    ResumeRaceClock();
    if (Cursor) Cursor->Visible = false;
}

void TForm1::QuitRaceClick()
{
    LeaveState(gsExitRaceMenu);
    PlayCheck();
    EnterState(gsYourScore);
}

void TForm1::LeaveExitRaceMenu()
{
    LeaveScreen(FOverlayScreen);
    FButtons.fill(nullptr);
}

// ---- Pause ----

void TForm1::EnterPause()
{
    ClearKeysReleased();
    // Opened over a crash, the resume goes back to it: the fall and its count go on.
    FResumeState = GameState == gsCrash ? gsCrash : gsRace;
    GameState = gsPause;
    FClockRanBeforeOverlay = RaceTimer.Enabled();
    RaceTimer.SetEnabled(false);
    if (Cursor) Cursor->Visible = true;
    if (FPlayer) FPlayer->Visible = true;
}

void TForm1::PauseFrame()
{
    if (KeysReleased[vk::Escape] || KeysReleased[vk::F1] || KeysReleased[vk::P]) {
        PlayCheck2();
        KeysReleased[vk::Escape] = false;
        KeysReleased[vk::F1] = false;
        KeysReleased[vk::P] = false;
        ResumeRaceClock();
        LeaveState(gsPause);
        GameState = FResumeState;
        return;
    }
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    OmegaSprite1.Draw();
    if (Cursor) {
        Cursor->DoMove(0);
        Cursor->Draw();
    }
    const std::string text = "Пауза";
    OmegaFont3.TextOut(400 - OmegaFont3.TextWidth(text) / 2, 290, text);
    DrawRaceCounters();
    OmegaScreen1.EndScene();
}

void TForm1::LeavePause()
{
    OmegaSprite1.Dead();
    if (Cursor) Cursor->Visible = false;
}

// ---- Time's up ----

void TForm1::EnterTimesUp()
{
    ClearKeysReleased();
    PlaySound("timesup");
    RemoveTrailingPercent();
    GameState = gsTimesUp;
    RaceTimer.SetEnabled(false);
    if (FPlayer) FPlayer->Racing = false;
    CaretTicks = 0;
    StateTicks = 0;
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_timesup",
                                         "yourscoreis", 255, false);
    OmegaSprite1.Move(0);
    if (FPlayer) FPlayer->Visible = true;
}

void TForm1::TimesUpFrame()
{
    if (StateTicks < 500) StateTicks += 1;
    if (StateTicks == 300 && FOverlayScreen) FOverlayScreen->Visible = true;
    if (StateTicks == 500) {
        LeaveState(gsTimesUp);
        EnterState(gsYourScore);
        // The your-score overlay draws its own first frame.
        return;
    }
    // The race rides on behind the overlay until its picture shows.
    TOverlayFrameStyle style;
    style.MoveRace = StateTicks < 300;
    style.DrawUnderMenu = StateTicks >= 300;
    DrawOverlayFrame(style);
}

void TForm1::LeaveTimesUp()
{
    LeaveScreen(FOverlayScreen);
}

// ---- Game over ----

void TForm1::EnterGameOver()
{
    ClearKeysReleased();
    RemoveTrailingPercent();
    GameState = gsGameOver;
    RaceTimer.SetEnabled(false);
    CaretTicks = 0;
    StateTicks = 0;
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_gameover",
                                         "yourscoreis", 255, true);
    OmegaSprite1.Move(0);
}

void TForm1::GameOverFrame()
{
    if (StateTicks < 200) StateTicks += 1;
    if (StateTicks == 200) {
        LeaveState(gsGameOver);
        EnterState(gsYourScore);
        return;
    }
    DrawOverlayFrame();
}

void TForm1::LeaveGameOver()
{
    LeaveScreen(FOverlayScreen);
}
