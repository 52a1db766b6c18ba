// The table of the ten best scores, the high-score screen and the question
// that clears the table.
#include "menus/HighScores.h"

#include "menus/MenuFrame.h"
#include "menus/ScoreService.h"
#include "platform/Text.h"

std::array<THighScore, 10> HighScores;

// Scores fall from 1000 in row 1 ((11 - 1) * 100) to 100 in row 10, so the table starts in the
// descending order that InsertHighScore's scan relies on.
void ResetHighScores()
{
    for (int i = 1; i <= 10; ++i) {
        THighScore& row = HighScores[static_cast<size_t>(i - 1)];
        row.Rank = std::to_string(i);
        row.Name = "Юлмо";
        row.Score = std::to_string((11 - i) * 100);
    }
}

// With the default rows, 750 passes 1000, 900 and 800 and stops at 700, index 3: rows 3 to 8 move
// to 4 to 9 and 750 takes index 3. A score of 50 reaches no row and the table stays untouched.
bool InsertHighScore(int score, const std::string& name)
{
    // The first row whose score this one reaches.
    int found = -1;
    for (int i = 0; i < 10; ++i) {
        long long stored = 0;
        if (!text::TryStrToInt(HighScores[static_cast<size_t>(i)].Score, stored))
            stored = 0;
        // A tie counts as reached, so the newer of two equal scores stands above the older.
        // Stopping at the first match is what keeps the order descending.
        if (stored <= score) {
            found = i;
            break;
        }
    }
    // Below every row: not entered.
    if (found < 0)
        return false;
    // Rows move down from the second last upwards; the last row's contents are lost.
    for (int k = 8; k >= found; --k) {
        // Going from the bottom up, a row is copied before it is overwritten. With found at 9 the
        // loop does not run and only the last row is replaced.
        HighScores[static_cast<size_t>(k + 1)].Name = HighScores[static_cast<size_t>(k)].Name;
        HighScores[static_cast<size_t>(k + 1)].Score = HighScores[static_cast<size_t>(k)].Score;
    }
    // The new row takes the freed place; its rank text stays.
    HighScores[static_cast<size_t>(found)].Name = name;
    HighScores[static_cast<size_t>(found)].Score = std::to_string(score);
    return true;
}

void TForm1::DrawHighScores()
{
    // Set on each draw because OmegaFont1 is shared: the main menu gives it another size and
    // colour.
    OmegaFont1.Set("Verdana", 6, true, 21, 16, 137);
    auto centred = [this](const std::string& s, int centre, int y) {
        OmegaFont1.TextOut(centre - OmegaFont1.TextWidth(s) / 2, y, s);
    };
    for (int i = 1; i <= 10; ++i) {
        const THighScore& row = HighScores[static_cast<size_t>(i - 1)];
        // Row 1 lies at 242, row 10 at 341.
        const int y = 242 + 11 * (i - 1);
        centred(row.Rank, 243, y);
        centred(row.Name, 378, y);
        centred(row.Score, 540, y);
    }
}

// ---- The high-score screen ----

void TForm1::BuildHighScoresGUI()
{
    BuildGUI(OmegaImageList1, {
        {"b_clrhiscr", 408, 379, &TForm1::HighScoresClearClick},
        {"b_viewwhiscr", 391, 362, &TForm1::HighScoresWebClick},
        {"b_back", 260, 362, &TForm1::HighScoresBackClick},
    });
}

void TForm1::EnterHighScores()
{
    ClearKeysReleased();
    GameState = gsHighScores;
    BuildHighScoresGUI();
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 20, "scr_hiscr", "scrHiscr", 255, true);
    OmegaSprite1.Move(0);
}

void TForm1::HighScoresFrame()
{
    if (EscapeBack(gsHighScores, gsMainMenu)) return;
    DrawMenuFrame(ScreenOverMenuStyle, [this] { DrawHighScores(); });
}

void TForm1::LeaveHighScores()
{
    LeaveScreen(FMenuScreen);
}

void TForm1::HighScoresClearClick()
{
    PlayCheck();
    LeaveState(gsHighScores);
    EnterState(gsClearHighScores);
}

void TForm1::HighScoresBackClick()
{
    LeaveState(gsHighScores);
    PlayCheck();
    EnterState(gsMainMenu);
}

void TForm1::HighScoresWebClick()
{
    OpenUrl(WebHighScoresUrl(ScoreServiceSettings));
}

// ---- The clear question ----

namespace {

// EnterAnswersYes stays false, so a released Enter does not wipe the table: that takes a click on
// yes.
const TForm1::TQuestionScreen ClearQuestion{
    .State = gsClearHighScores,
    .BackState = gsHighScores,
    .Screen = &TForm1::FClearHighScoresScreen,
    .Picture = "scr_clearhiscr",
    .SpriteName = "clearhiscr",
    .Z = 22,
    .Yes = {"b_yes", 252, 339, &TForm1::ClearHighScoresYesClick},
    .No = {"b_no", 404, 339, &TForm1::ClearHighScoresNoClick},
    // The table's rows are not drawn under the question.
    .Frame = {.Background = "undermenu", .Tile = 0, .FreeDeadBeforeMove = true},
};

} // namespace

void TForm1::BuildClearHighScoresGUI()
{
    BuildQuestionGUI(ClearQuestion);
}

void TForm1::EnterClearHighScores()
{
    EnterQuestion(ClearQuestion);
}

void TForm1::ClearHighScoresFrame()
{
    QuestionFrame(ClearQuestion);
}

void TForm1::LeaveClearHighScores()
{
    LeaveQuestion(ClearQuestion);
}

void TForm1::ClearHighScoresYesClick()
{
    // Reset before going back: the high-score screen reads the table anew in each frame, so it
    // shows the default rows at once.
    ResetHighScores();
    AnswerQuestion(ClearQuestion);
}

void TForm1::ClearHighScoresNoClick()
{
    AnswerQuestion(ClearQuestion);
}
