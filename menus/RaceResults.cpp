// The screens that close a race or a game: race over, your score and the
// send-score question, and the race counters.
#include <string>

#include "menus/HighScores.h"
#include "menus/MenuDecorations.h"
#include "menus/MenuFrame.h"
#include "race/TPlayer.h"

namespace {

void TextOutCentredAt(TOmegaFont& font, int x, int y, const std::string& text)
{
    // The integer halving puts a text 41 pixels wide, centred on 514, at 494; y goes to the font
    // unchanged.
    font.TextOut(x - font.TextWidth(text) / 2, y, text);
}

} // namespace

// ---- Race counters ----

void TForm1::DrawRaceCounters()
{
    TextOutCentredAt(OmegaFont2, 705, 535, std::to_string(Level));
    TextOutCentredAt(OmegaFont2, 705, 543, std::to_string(Lives));
    TextOutCentredAt(OmegaFont2, 705, 527, std::to_string(Score));
}

// ---- Race over ----

void TForm1::EnterRaceOver()
{
    ClearKeysReleased();
    ClearKeysDown();
    GameState = gsRaceOver;
    // The your-score screen sets this shared font to another size and colour, so each of the two
    // sets it on entry.
    OmegaFont1.Set("Arial", 15, true, 21, 16, 137);
    if (FPlayer) FPlayer->Visible = true;
    // Phase 2 shows no numbers yet; RaceOverFrame raises it to 3 for the kills and to 4 for the
    // score as well.
    FRaceOverPhase = 2;
    BuildRaceOverGUI();
    PlaySound("finish");
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_raceover",
                                         "raceover", 255, true);
    StateTicks = 0;
    // Any value above 101 keeps the button's countdown idle until RaceOverFrame resets it to 0.
    FinishTicks = 2000;
    if (Cursor) Cursor->Visible = true;
}

void TForm1::BuildRaceOverGUI()
{
    BeginGUIBuild();
    TOmegaButton* next = AddGUIButton(GameImageList, {"bro_next", 349, 356, &TForm1::RaceOverNextClick});
    next->Visible = false;
    EndGUIBuild();
}

void TForm1::RaceOverFrame()
{
    DrawOverlayFrame([this] {
        // The kills come at frame 111, the score at 181 and the button at 352.
        if (StateTicks == 110) FRaceOverPhase = 3;
        if (StateTicks == 180) FRaceOverPhase = 4;
        if (StateTicks == 250) FinishTicks = 0;
        // Counting on to 251 makes the reset above happen once. Stopping at 250 would zero
        // FinishTicks on every frame, and the button would never appear.
        if (StateTicks <= 250) StateTicks += 1;
        if (FinishTicks >= 0 && FinishTicks <= 100) {
            FinishTicks += 1;
        } else if (FinishTicks == 101) {
            // FinishTicks goes from 0 to 1 in frame 251 and reaches 101 in frame 351, so the next
            // frame shows the button. It then rests at 101.
            if (FButtons[0]) FButtons[0]->Visible = true;
        }
        DrawRaceOverTexts();
    });
}

void TForm1::DrawRaceOverTexts()
{
    if (FRaceOverPhase >= 3) TextOutCentredAt(OmegaFont1, 514, 252, std::to_string(FKills));
    if (FRaceOverPhase >= 4) TextOutCentredAt(OmegaFont1, 514, 293, std::to_string(Score));
}

void TForm1::LeaveRaceOver()
{
    LeaveScreen(FOverlayScreen);
    FButtons.fill(nullptr);
}

void TForm1::RaceOverNextClick()
{
    PlayCheck();
    LeaveState(gsRaceOver);
    // The race is still up beneath its overlay, so both states are left before the next one is
    // entered.
    LeaveState(gsRace);
    Level += 1;
    AdvanceDifficulty();

    // The between-races advertisement, by its credit.
    if (AdsOn && (FAdShowTimeRace > 0 || FAdShowTimeRace == -1) && FAdFrequency > 0.0) {
        // The move to level 2 shows an advertisement whatever the credit. With a frequency of 0.5
        // the credit is then 0.5; level 3 raises it to 1.0 and goes straight to the race, and
        // level 4 shows the next one.
        if (Level == 2) {
            EnterAdZone(2);
            FAdCredit = FAdFrequency;
        } else if (FAdCredit < 1.0) {
            FAdCredit += FAdFrequency;
            EnterState(gsRace);
        } else {
            EnterAdZone(2);
            // Spends one whole credit and carries the fraction over: at a frequency of 0.4, a
            // credit of 1.2 becomes 0.6.
            FAdCredit = FAdCredit - 1.0 + FAdFrequency;
        }
    } else {
        EnterState(gsRace);
    }
}

// ---- Your score ----

void TForm1::EnterYourScore()
{
    if (MusicOn) {
        StopMusic("gamemusic");
        PlayMusic("losemusic");
    }
    ClearKeysReleased();
    ClearKeysDown();
    GameState = gsYourScore;
    OmegaFont1.Set("Arial", 20, true, 30, 30, 30);
    BuildYourScoreGUI();
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_yourscore",
                                         "yourscore", 255, true);
    StateTicks = 0;
    if (Cursor) Cursor->Visible = true;
}

void TForm1::BuildYourScoreGUI()
{
    BeginGUIBuild();
    TOmegaButton* next = AddGUIButton(GameImageList, {"bro_next", 343, 349, &TForm1::YourScoreNextClick});
    next->Visible = false;
    EndGUIBuild();
}

void TForm1::YourScoreFrame()
{
    DrawOverlayFrame([this] {
        // The score from frame 102, the button from frame 202.
        if (StateTicks > 100) TextOutCentredAt(OmegaFont1, 398, 258, std::to_string(Score));
        // The count stops at 201, one past the tested range, which is what lets the other branch
        // show the button.
        if (StateTicks >= 0 && StateTicks <= 200) {
            StateTicks += 1;
        } else if (StateTicks == 201) {
            if (FButtons[0]) FButtons[0]->Visible = true;
        }
    });
}

void TForm1::YourScoreNextClick()
{
    PlayCheck();
    // Only the overlay is left here; the race beneath it stays until SendScoreAnswer.
    LeaveState(gsYourScore);
    EnterState(gsSendScore);
}

void TForm1::LeaveYourScore()
{
    LeaveScreen(FOverlayScreen);
    FButtons.fill(nullptr);
}

// ---- Send score ----

namespace {
// The question's frames are kept, so that its last one can be shown again
// while the score goes out after it.
bool KeptFramesBeforeSendScore = false;
}

void TForm1::EnterSendScore()
{
    ClearKeysReleased();
    ClearKeysDown();
    GameState = gsSendScore;
    BuildSendScoreGUI();
    FOverlayScreen = new TGameMenuScreen(OmegaSprite1, 166, 164, 2000, "scr_send", "sendscore",
                                         255, true);
    StateTicks = 0;
    if (Cursor) Cursor->Visible = true;
    // Saved before it is changed, for LeaveSendScore to put back. Entering twice without leaving
    // would save true and lose the earlier setting.
    KeptFramesBeforeSendScore = OmegaScreen1.KeepFrames();
    OmegaScreen1.SetKeepFrames(true);
}

void TForm1::BuildSendScoreGUI()
{
    BuildGUI(GameImageList, {
        {"b_no1", 404, 339, &TForm1::SendScoreNoClick},
        {"b_yes1", 252, 339, &TForm1::SendScoreYesClick},
    });
}

void TForm1::SendScoreFrame()
{
    DrawOverlayFrame();
}

void TForm1::LeaveSendScore()
{
    LeaveScreen(FOverlayScreen);
    FButtons.fill(nullptr);
    OmegaScreen1.SetKeepFrames(KeptFramesBeforeSendScore);
}

void TForm1::SendScoreNoClick()
{
    SendScoreAnswer(false);
}

void TForm1::SendScoreYesClick()
{
    SendScoreAnswer(true);
}

// Both answers leave the race for the high scores or the main menu; "yes"
// then sends the score.
void TForm1::SendScoreAnswer(bool send)
{
    if (MusicOn) {
        // Ends the track that EnterYourScore started.
        StopMusic("losemusic");
        PlayMusic("menumusic");
    }
    PlayCheck();
    LeaveSendScore();
    // Neither quitting from the exit menu nor the your-score screen leaves the race, so it ends
    // here for both answers.
    LeaveState(gsRace);
    const bool written = InsertHighScore(Score, PlayerName);
    FMenuLight1 = new TLight(OmegaSprite1, 376, 353, 0);
    FMenuLight2 = new TLight(OmegaSprite1, 403, 370, 1);
    // A score that InsertHighScore reports as written leads to the table, any other to the main
    // menu. CheckVersionAndSendScore reads Score and PlayerName afterwards, so entering either
    // screen must not change them.
    EnterState(written ? gsHighScores : gsMainMenu);
    // The requests block until they end, after the new screen is up.
    if (send) CheckVersionAndSendScore();
}
