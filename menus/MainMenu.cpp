// The main menu, the help pages and the exit question.
#include "menus/MenuDecorations.h"
#include "menus/MenuFrame.h"
#include "shell/GoToLink.h"

// ---- Main menu ----

void TForm1::BuildMainMenuGUI()
{
    // The steps of BuildGUI written out, because the bitmap font is finalized between adding the
    // buttons and the closing hover update. The eight rows fill FButtons exactly, indices 0 to 7;
    // a ninth button would still work but get no slot there.
    BeginGUIBuild();
    AddGUIButtons(OmegaImageList1, {
        {"b_stgame", 163, 152, &TForm1::MainStartGameClick},
        {"b_opt", 54, 199, &TForm1::MainOptionsClick},
        {"b_hiscr", 16, 311, &TForm1::MainHighScoresClick},
        {"b_help", 16, 253, &TForm1::MainHelpClick},
        {"b_visit", 54, 367, &TForm1::MainMoreGamesClick},
        {"b_exit", 163, 415, &TForm1::MainExitClick},
        {"b_logo", 290, 510, &TForm1::MainWebsiteClick},
        {"b_presshere", 608, 550, &TForm1::MainProfileListClick},
    });
    // No text field here: the bitmap font is not needed.
    OmegaBitmapFont1.Finalize();
    EndGUIBuild();
}

void TForm1::EnterMainMenu()
{
    GameState = gsMainMenu;
    ClearKeysReleased();
    BuildMainMenuGUI();
    // Set again on each entry because other screens change the shared font, DrawHighScores for
    // one; the greeting in MainMenuFrame relies on it.
    OmegaFont1.Set("Verdana", 11, true, 0, 0, 0);
    StateTicks = 0;
    // The pair held here never glints on the main menu.
    if (FMenuLight1) FMenuLight1->Visible = false;
    if (FMenuLight2) FMenuLight2->Visible = false;
}

// Called from the texts step of DrawMenuFrame, so what it draws lies above the GUI and below the
// pointer. Either light may be missing.
void TForm1::DrawMenuLightsAgain()
{
    if (FMenuLight1) FMenuLight1->Draw();
    if (FMenuLight2) FMenuLight2->Draw();
}

void TForm1::MainMenuFrame()
{
    // Not the plain way back: Escape here asks the exit question with its button's own "check".
    if (KeysReleased[vk::Escape]) {
        KeysReleased[vk::Escape] = false;
        PlayCheck2();
        MainExitClick();
        // The exit question has been entered by now; drawing the main menu's frame would paint the
        // wrong screen.
        return;
    }
    DrawMenuFrame("mainback", 1, [this] {
        DrawMenuLightsAgain();
        const std::string greeting = "Привет, " + PlayerName + "!";
        // 675 is the centre of the line: a greeting 100 pixels wide starts at 625.
        OmegaFont1.TextOut(675 - OmegaFont1.TextWidth(greeting) / 2, 527, greeting);
    });
}

void TForm1::LeaveMainMenu()
{
    // No LeaveScreen here: the main menu has no picture sprite of its own, so only its buttons go
    // and the lights are hidden.
    FGUIList->Clear();
    if (FMenuLight1) FMenuLight1->Visible = false;
    if (FMenuLight2) FMenuLight2->Visible = false;
}

void TForm1::MainOptionsClick()
{
    LeaveState(gsMainMenu);
    PlayCheck();
    EnterState(gsOptions);
}

void TForm1::MainHighScoresClick()
{
    LeaveState(gsMainMenu);
    PlayCheck();
    EnterState(gsHighScores);
}

void TForm1::MainHelpClick()
{
    LeaveState(gsMainMenu);
    PlayCheck();
    EnterState(gsHelp);
}

void TForm1::MainExitClick()
{
    LeaveState(gsMainMenu);
    PlayCheck();
    EnterState(gsExitGame);
}

void TForm1::MainProfileListClick()
{
    PlayCheck();
    LeaveState(gsMainMenu);
    EnterState(gsProfileList);
}

void TForm1::MainWebsiteClick()
{
    PlayCheck();
    OpenShortcut("website.url");
}

void TForm1::MainMoreGamesClick()
{
    PlayCheck();
    OpenShortcut("moregames.url");
}

// ---- Help ----

namespace {

const char* HelpPagePicture(int page)
{
    // Page 1 and any number outside 2 to 4 give the first page's picture.
    switch (page) {
    case 2: return "scr_help2";
    case 3: return "scr_help3";
    case 4: return "scr_help4";
    default: return "scr_help";
    }
}

} // namespace

void TForm1::BuildHelpGUI()
{
    BuildGUI(OmegaImageList1, {
        {"b_back", 348, 361, &TForm1::HelpBackClick},
        {"b_next", 455, 361, &TForm1::HelpNextClick},
        {"b_prev", 198, 361, &TForm1::HelpPrevClick},
    });
}

void TForm1::EnterHelp()
{
    ClearKeysReleased();
    // Must agree with the picture created below: the page buttons only step from this number and
    // swap the picture to match.
    FHelpPage = 1;
    GameState = gsHelp;
    BuildHelpGUI();
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 500, "scr_help", "scr_Help", 255, true);
    StateTicks = 0;
}

void TForm1::HelpFrame()
{
    if (EscapeBack(gsHelp, gsMainMenu)) return;
    DrawMenuFrame({.Background = "undermenu", .Tile = 1, .MovePass = mpAfterGUI});
}

void TForm1::LeaveHelp()
{
    LeaveScreen(FMenuScreen);
}

void TForm1::HelpNextClick()
{
    PlayCheck();
    // On page 4 the click only sounds. From page 3 the picture becomes "scr_help4" before the
    // number becomes 4.
    if (FHelpPage < 4) {
        // The picture's size follows the new page; position and Z stay.
        if (FMenuScreen) FMenuScreen->SetImage(OmegaImageList1, HelpPagePicture(FHelpPage + 1));
        FHelpPage += 1;
    }
}

void TForm1::HelpPrevClick()
{
    if (FHelpPage > 1) {
        if (FMenuScreen) FMenuScreen->SetImage(OmegaImageList1, HelpPagePicture(FHelpPage - 1));
        FHelpPage -= 1;
    }
    PlayCheck();
}

void TForm1::HelpBackClick()
{
    LeaveState(gsHelp);
    PlayCheck();
    EnterState(gsMainMenu);
}

// ---- Exit question ----

namespace {

// Z 500: above the glints, which the frame draws once more over the GUI.
const TForm1::TQuestionScreen ExitQuestion{
    .State = gsExitGame,
    .BackState = gsMainMenu,
    .Screen = &TForm1::FMenuScreen,
    .Picture = "scr_ExitTheGame",
    .SpriteName = "exitthegame",
    .Z = 500,
    .Yes = {"b_yes", 252, 339, &TForm1::ExitGameYesClick},
    .No = {"b_no", 404, 339, &TForm1::ExitGameNoClick},
    .Frame = {.Background = "undermenu", .Tile = 1, .MovePass = TForm1::mpAfterGUI},
    .DrawPictureAgain = true,
    .EnterAnswersYes = true,
    .ResetTicks = true,
};

} // namespace

void TForm1::BuildExitGameGUI()
{
    BuildQuestionGUI(ExitQuestion);
}

void TForm1::EnterExitGame()
{
    EnterQuestion(ExitQuestion);
}

void TForm1::ExitGameFrame()
{
    // The question's picture is redrawn before the GUI, the lights after it, so the lights also
    // lie over the yes and no buttons.
    QuestionFrame(ExitQuestion, [this] { DrawMenuLightsAgain(); });
}

void TForm1::LeaveExitGame()
{
    LeaveQuestion(ExitQuestion);
}

// Reached by a click and, through EnterAnswersYes, by a released Enter.
void TForm1::ExitGameYesClick()
{
    // The settings first, whatever follows; no sound.
    SaveConfig();
    LeaveState(gsExitGame);
    // With ads on, 5 or -1 leads to the advertising zone; 0 or any other negative value goes
    // straight to the exit screen, as does AdsOn being false.
    if (AdsOn && (FAdShowTimeExit > 0 || FAdShowTimeExit == -1))
        EnterAdZone(1);
    else
        EnterState(gsExitScreen);
}

void TForm1::ExitGameNoClick()
{
    AnswerQuestion(ExitQuestion);
}
