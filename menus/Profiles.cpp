// The player profiles: the first-run name entry, the profile list, adding a
// profile and the delete question.
#include "menus/Profiles.h"

#include "menus/MenuDecorations.h"
#include "menus/MenuFrame.h"
#include "platform/Text.h"
#include "shell/SettingsFile.h"

// Removes spaces only, and keeps those inside: "  Max 2 " becomes "Max 2". A name of nothing but
// spaces comes back empty, which both add handlers refuse.
std::string TrimProfileName(std::string name)
{
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void TForm1::SetButtonAvailable(int index, const std::string& picture, bool available)
{
    // The index is the button's place in the order the screen's builder added it. Both flags are
    // written on each call, so a button comes back as soon as its condition holds again.
    TOmegaButton* b = FButtons[static_cast<size_t>(index)];
    if (!b) return;
    b->Enabled = available;
    b->Visible = available;
    if (!available) {
        // The greyed look in the button's place.
        if (TImageListItem* item = OmegaImageList1.Find(picture))
            item->DrawEx(OmegaScreen1, b->X, b->Y, 2);
    }
}

// ---- First-run name entry ----

void TForm1::BuildFirstProfileGUI()
{
    BeginGUIBuild();
    AddGUIButton(OmegaImageList1, {"b_add", 354, 363, &TForm1::FirstProfileAddClick});
    AddGUIEdit("e_name", 280, 260, 28);
    StripTrailingPercent(PlayerName);
    FEdit->Text = PlayerName;
    EndGUIBuild();
}

void TForm1::EnterFirstProfile()
{
    ClearKeysReleased();
    GameState = gsFirstProfile;
    BuildFirstProfileGUI();
    // The field exists only after the GUI is built, so the focus can't be given sooner.
    FEdit->SetFocus();
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 20, "scr_add", "scr_add", 255, true);
    OmegaSprite1.Move(0);
    StateTicks = 0;
}

void TForm1::FirstProfileFrame()
{
    // The picture is drawn again above the glints.
    TMenuFrameStyle style;
    style.Background = "undermenu";
    style.Tile = 1;
    style.DrawAgain = FMenuScreen;
    DrawMenuFrame(style);
    CaretBlink();
    if (KeysReleased[vk::Return]) {
        KeysReleased[vk::Return] = false;
        if (!FEdit->Text.empty()) {
            FirstProfileAddClick();
            // A name of spaces is refused and the screen stays, so the frame goes on. After an
            // accepted name LeaveFirstProfile has set FEdit to null, and the Backspace code below
            // would use it.
            if (GameState != gsFirstProfile) return;   // the field is gone
        }
    }
    if (KeysReleased[vk::Back]) {
        KeysReleased[vk::Back] = false;
        text::Utf8PopBack(FEdit->Text);
    }
}

void TForm1::FirstProfileAddClick()
{
    if (FEdit->Text.empty()) return;
    const std::string name = TrimProfileName(FEdit->Text);
    if (name.empty()) return;
    // The first profile always takes slot 0 and the list restarts at one entry. This has to be
    // done before LeaveState, whose leave handler writes the configuration.
    FProfiles[0].Name = name;
    FProfileCount = 1;
    FCurrentProfile = 0;
    PlayerName = name;
    PlayCheck();
    LeaveState(gsFirstProfile);
    EnterState(gsMainMenu);
}

void TForm1::LeaveFirstProfile()
{
    // The name as typed, spaces included; the profile keeps the trimmed one.
    PlayerName = FEdit->Text;
    // Saved after the field's text has been taken over, and before FEdit is dropped.
    SaveConfig();
    FEdit->ReleaseFocus();
    FEdit = nullptr;
    LeaveScreen(FMenuScreen);
}

// ---- Add profile ----

void TForm1::BuildAddProfileGUI()
{
    BeginGUIBuild();
    AddGUIButton(OmegaImageList1, {"b_add", 354, 363, &TForm1::AddProfileClick});
    AddGUIEdit("e_name", 280, 260, 28);
    FEdit->Text.clear();
    EndGUIBuild();
}

void TForm1::EnterAddProfile()
{
    ClearKeysReleased();
    GameState = gsAddProfile;
    BuildAddProfileGUI();
    FEdit->SetFocus();
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 20, "scr_add", "scr_Add", 255, true);
    OmegaSprite1.Move(0);
    StateTicks = 0;
}

void TForm1::AddProfileFrame()
{
    CaretBlink();
    if (KeysReleased[vk::Back]) {
        KeysReleased[vk::Back] = false;
        text::Utf8PopBack(FEdit->Text);
    }
    if (KeysReleased[vk::Return]) {
        KeysReleased[vk::Return] = false;
        if (!FEdit->Text.empty())
            AddProfileClick();
        // The click may have left this screen and cleared FEdit, so nothing below may run. The
        // frame also ends here when the field was empty.
        return;
    }
    if (EscapeBack(gsAddProfile, gsProfileList)) return;
    DrawMenuFrame("undermenu", 0, [this] {
        // The same test as TrimProfileName followed by empty(): the button is offered only for a
        // name AddProfileClick would accept.
        const bool named = FEdit->Text.find_first_not_of(' ') != std::string::npos;
        SetButtonAvailable(0, "b_add", named);
    });
}

void TForm1::AddProfileClick()
{
    PlayCheck();
    const std::string name = TrimProfileName(FEdit->Text);
    if (name.empty()) return;
    // The list opens this screen only while a slot is free.
    if (FProfileCount >= static_cast<int>(FProfiles.size())) return;
    // The new entry goes behind the last one and becomes current: with 3 profiles it takes slot 3,
    // the count becomes 4 and FCurrentProfile 3. LeaveAddProfile saves, so the table must be
    // complete before LeaveState.
    FProfiles[static_cast<size_t>(FProfileCount)].Name = name;
    FProfileCount += 1;
    FCurrentProfile = FProfileCount - 1;
    PlayerName = name;
    PlayCheck2();
    LeaveState(gsAddProfile);
    EnterState(gsProfileList);
}

void TForm1::LeaveAddProfile()
{
    SaveConfig();
    FEdit->ReleaseFocus();
    FEdit = nullptr;
    LeaveScreen(FMenuScreen);
}

// ---- Profile list ----

void TForm1::BuildProfileListGUI()
{
    // The order of the rows fixes the indices 0 to 5 that ProfileListFrame passes to
    // SetButtonAvailable; a button put in between shifts them.
    BuildGUI(OmegaImageList1, {
        {"b_up", 566, 238, &TForm1::ProfileListUpClick},
        {"b_down", 566, 288, &TForm1::ProfileListDownClick},
        {"b_add", 297, 361, &TForm1::ProfileListAddClick},
        {"b_delete", 404, 361, &TForm1::ProfileListDeleteClick},
        {"b_back2", 188, 361, &TForm1::ProfileListBackClick},
        {"b_select", 511, 361, &TForm1::ProfileListSelectClick},
    });
}

void TForm1::EnterProfileList()
{
    ClearKeysReleased();
    GameState = gsProfileList;
    BuildProfileListGUI();
    FChooseLine = new TChooseLine(OmegaSprite1, 259, 222);
    // FMenuLine is the highlighted row and FCurrentProfile the chosen player. They start equal and
    // part when the highlight moves, until Select copies the row back.
    FMenuLine = FCurrentProfile;
    FMenuScreen = new TMenuScreen(OmegaSprite1, 166, 164, 20, "scr_change", "scr_change", 255, true);
    OmegaSprite1.Move(0);
    StateTicks = 0;
}

void TForm1::ProfileListFrame()
{
    // A frame that acts on a key draws nothing.
    if (KeysReleased[vk::Escape]) {
        KeysReleased[vk::Escape] = false;
        // With no profiles Escape is used up without effect, so the player can't reach the main
        // menu without a name.
        if (FProfileCount > 0) {
            PlayCheck2();
            PlayerName = FProfiles[static_cast<size_t>(FCurrentProfile)].Name;
            LeaveState(gsProfileList);
            EnterState(gsMainMenu);
        }
        return;
    }
    if (KeysReleased[vk::Return]) {
        PlayCheck2();
        KeysReleased[vk::Return] = false;
        ProfileListSelectClick();
        return;
    }
    if (KeysReleased[vk::Up]) {
        if (FMenuLine > 0) PlayCheck();
        KeysReleased[vk::Up] = false;
        ProfileListUpClick();
        return;
    }
    if (KeysReleased[vk::Down]) {
        if (FMenuLine < FProfileCount - 1) PlayCheck();
        KeysReleased[vk::Down] = false;
        ProfileListDownClick();
        return;
    }
    TMenuFrameStyle style;
    style.Background = "undermenu";
    style.Tile = 0;
    style.FreeDeadBeforeMove = true;
    DrawMenuFrame(style, [this] {
        SetButtonAvailable(0, "b_up", FProfileCount >= 2);
        SetButtonAvailable(1, "b_down", FProfileCount >= 2);
        // The limit of 10 is repeated in ProfileListAddClick, while AddProfileClick checks the
        // size of FProfiles; a change has to keep the three in step.
        SetButtonAvailable(2, "b_add", FProfileCount < 10);
        SetButtonAvailable(3, "b_delete", FProfileCount > 0);
        SetButtonAvailable(4, "b_back2", FProfileCount > 0);
        SetButtonAvailable(5, "b_select", FProfileCount > 0);
        DrawProfileList();
    });
}

void TForm1::DrawProfileList()
{
    // Set on each frame because OmegaFont1 is shared; the delete question leaves it at size 28.
    OmegaFont1.SetFont("Verdana", 8, true);
    for (int i = 0; i < FProfileCount; ++i) {
        if (i == FCurrentProfile)
            OmegaFont1.SetColor(255, 86, 86);
        else
            OmegaFont1.SetColor(21, 16, 137);
        const std::string& name = FProfiles[static_cast<size_t>(i)].Name;
        // Names are centred on x = 392, rows 13 pixels apart from 222: a name 60 wide in row 3
        // starts at 362, 261.
        OmegaFont1.TextOut(392 - OmegaFont1.TextWidth(name) / 2, 222 + 13 * i, name);
    }
}

void TForm1::ProfileListUpClick()
{
    PlayCheck();
    if (FMenuLine >= 1) FMenuLine -= 1;
}

void TForm1::ProfileListDownClick()
{
    PlayCheck();
    // The highlight stops at the last row and doesn't wrap. With an empty list the bound is -1, so
    // nothing moves.
    if (FMenuLine < FProfileCount - 1) FMenuLine += 1;
}

void TForm1::ProfileListSelectClick()
{
    // Selecting stays on this screen; the choice reaches the configuration when LeaveProfileList
    // saves.
    FCurrentProfile = FMenuLine;
    PlayerName = FProfiles[static_cast<size_t>(FCurrentProfile)].Name;
    PlayCheck();
}

void TForm1::ProfileListAddClick()
{
    if (FProfileCount < 10) {
        LeaveState(gsProfileList);
        PlayCheck();
        EnterState(gsAddProfile);
    }
}

void TForm1::ProfileListDeleteClick()
{
    if (FProfileCount > 0) {
        // FMenuLine is left untouched on the way out, since the delete question reads it to know
        // which row is meant.
        LeaveState(gsProfileList);
        PlayCheck();
        EnterState(gsDeleteProfile);
    }
}

void TForm1::ProfileListBackClick()
{
    PlayCheck();
    // The highlight alone changes nothing: the player is the last selected profile, whatever row
    // is marked. Set before LeaveState, so the save sees it.
    PlayerName = FProfiles[static_cast<size_t>(FCurrentProfile)].Name;
    LeaveState(gsProfileList);
    EnterState(gsMainMenu);
}

void TForm1::LeaveProfileList()
{
    SaveConfig();
    // The sprite is only marked dead here and the pointer dropped, so later code can't reach it
    // while it waits to be freed.
    if (FChooseLine) FChooseLine->Dead();
    FChooseLine = nullptr;
    LeaveScreen(FMenuScreen);
}

// ---- Delete question ----

namespace {

// One description serves building, entering, drawing, answering and leaving, so the handlers below
// add only what is special to deletion. Yes and No share BackState, as both end in AnswerQuestion.
const TForm1::TQuestionScreen DeleteQuestion{
    .State = gsDeleteProfile,
    .BackState = gsProfileList,
    .Screen = &TForm1::FMenuScreen,
    .Picture = "scr_delete",
    .SpriteName = "scr_Delete",
    .Z = 20,
    .Yes = {"b_yes", 247, 349, &TForm1::DeleteProfileYesClick},
    .No = {"b_no", 403, 349, &TForm1::DeleteProfileNoClick},
    .Frame = {.Background = "undermenu", .Tile = 0},
    .MoveOnEnter = true,
    .ResetTicks = true,
};

} // namespace

void TForm1::BuildDeleteProfileGUI()
{
    BuildQuestionGUI(DeleteQuestion);
}

void TForm1::EnterDeleteProfile()
{
    // The name's font is chosen once on entry; the drawing callback in DeleteProfileFrame sets
    // none.
    EnterQuestion(DeleteQuestion, [this] { OmegaFont1.Set("Verdana", 28, true, 21, 16, 137); });
}

void TForm1::DeleteProfileFrame()
{
    // The name of the highlighted row, centred under the question.
    QuestionFrame(DeleteQuestion, [this] {
        const std::string& name = FProfiles[static_cast<size_t>(FMenuLine)].Name;
        OmegaFont1.TextOut(400 - OmegaFont1.TextWidth(name) / 2, 254, name);
    });
}

void TForm1::DeleteProfileNoClick()
{
    AnswerQuestion(DeleteQuestion);
}

void TForm1::DeleteProfileYesClick()
{
    // The row must be an existing profile; the list opens this question only when the count is
    // above 0.
    const int m = FMenuLine;
    const int c = FProfileCount;
    if (m < c - 1) {
        // Rows above the deleted one keep their index, those below lose one. With 4 profiles,
        // current 2 and row 1 deleted, the current index becomes 1 and still means the same
        // player. Deleting the current row itself leaves the index on the profile that moves up.
        if (m < FCurrentProfile) FCurrentProfile -= 1;
        // Copies from low to high, so each entry is read before the next step overwrites it.
        for (int k = m + 1; k <= c - 1; ++k)
            FProfiles[static_cast<size_t>(k - 1)] = FProfiles[static_cast<size_t>(k)];
        FProfiles[static_cast<size_t>(c - 1)].Name.clear();
    } else {
        FProfiles[static_cast<size_t>(m)].Name.clear();
        FProfiles[static_cast<size_t>(m)].Value = 1;
        // When the current profile was the last of several, the one before it takes over. When it
        // was the only one, the index stays 0 and PlayerName below becomes the cleared name.
        if (c > 1 && FCurrentProfile == m) FCurrentProfile -= 1;
    }
    // The count drops only after the branches have used the old one. FMenuLine may now point past
    // the end; EnterProfileList sets it again from FCurrentProfile.
    FProfileCount -= 1;
    PlayerName = FProfiles[static_cast<size_t>(FCurrentProfile)].Name;
    AnswerQuestion(DeleteQuestion);
}

void TForm1::LeaveDeleteProfile()
{
    LeaveQuestion(DeleteQuestion);
}
