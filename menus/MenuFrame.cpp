/*
 * Builds, draws and leaves the menu screens, so that a screen supplies little more than tables of
 * buttons and styles. Entering a question fills the GUI list and FButtons and creates a picture
 * sprite; its frame first looks at the released keys, then draws background, sprites, GUI, texts
 * and pointer in that order; leaving empties the GUI list and frees the sprite. A screen must be
 * left before the next is entered, because building adds to the GUI list without clearing it and
 * entering overwrites the picture field.
 */
#include "menus/MenuFrame.h"

#include "platform/Text.h"

// ---- GUI builder ----

void TForm1::BeginGUIBuild()
{
    // The component of the previous screen that was under the pointer is forgotten.
    OmegaGUI1.MouseOverID = 0;
    FButtons.fill(nullptr);
    FButtonCount = 0;
}

TOmegaButton* TForm1::AddGUIButton(TOmegaImageList& list, const TButtonRow& row)
{
    TOmegaButton* b = FGUIList->AddButton();
    if (FButtonCount < static_cast<int>(FButtons.size())) FButtons[FButtonCount] = b;
    FButtonCount += 1;
    // The picture is the whole button: a caption would be drawn over it.
    b->Caption = "";
    TImageListItem* picture = list.Find(row.Picture);
    if (picture) {
        b->Width = picture->TileWidth;
        b->Height = picture->TileHeight;
    }
    b->X = static_cast<float>(row.X);
    b->Y = static_cast<float>(row.Y);
    if (row.Method) {
        // Copied out of the row: the click comes long after the build, when the list that held the
        // row may be gone.
        TClickHandler m = row.Method;
        b->OnClick = [this, m] { (this->*m)(); };
    } else {
        b->OnClick = row.Func;
    }
    // No pressed look: a held button shows its normal tile.
    b->SetImage(0, picture, 0);
    b->SetImage(1, picture, 1);
    return b;
}

void TForm1::AddGUIButtons(TOmegaImageList& list, std::initializer_list<TButtonRow> rows)
{
    for (const TButtonRow& row : rows) AddGUIButton(list, row);
}

TOmegaEdit* TForm1::AddGUIEdit(const std::string& picture, int x, int y, int fontSize)
{
    OmegaBitmapFont1.CreateFromFont("Verdana", DefaultCharacterMap(), fontSize, 0);
    OmegaBitmapFont1.SetRed(21);
    OmegaBitmapFont1.SetGreen(16);
    OmegaBitmapFont1.SetBlue(137);

    FEdit = FGUIList->AddEdit();
    FEdit->CursorText = ".";
    TImageListItem* item = OmegaImageList1.Find(picture);
    FEdit->SetImage(item, 0);
    FEdit->MaxLength = 12;
    FEdit->OnClick = [this] { EditClick(); };
    FEdit->X = static_cast<float>(x);
    FEdit->Y = static_cast<float>(y);
    FEdit->TextOffsetX = 3;
    if (item) {
        FEdit->Width = item->TileWidth;
        FEdit->Height = item->TileHeight;
    }
    return FEdit;
}

void TForm1::EndGUIBuild()
{
    // A button under the resting pointer shows its hover look from the first frame.
    OmegaGUI1.Update();
}

void TForm1::BuildGUI(TOmegaImageList& list, std::initializer_list<TButtonRow> rows)
{
    BeginGUIBuild();
    AddGUIButtons(list, rows);
    EndGUIBuild();
}

void TForm1::EditClick()
{
    FEditActive = true;
}

void TForm1::CaretBlink()
{
    if (!FEdit) return;
    // Counted in characters, not bytes: four Cyrillic letters take 8 bytes in UTF-8 but put the
    // caret at 5.
    FEdit->CursorPos = static_cast<int>(text::Utf8Length(FEdit->Text)) + 1;
    // The caret shows from count 63, which restarts the count, through 30, and is hidden from 31
    // through 62: 31 frames on, 32 off. 62 is also a multiple of 31 and changes nothing.
    if (CaretTicks % 31 == 0) {
        FEdit->CursorText = "";
    } else if (CaretTicks % 63 == 0) {
        FEdit->CursorText = "_";
        CaretTicks = 0;
    }
    CaretTicks += 1;
}

// ---- Frames ----

void TForm1::DrawMenuFrame(const std::string& background, int tile,
                           const std::function<void()>& texts)
{
    TMenuFrameStyle style;
    style.Background = background;
    style.Tile = tile;
    DrawMenuFrame(style, texts);
}

void TForm1::DrawMenuFrame(const TMenuFrameStyle& style, const std::function<void()>& texts)
{
    auto movePass = [&] {
        if (style.FreeDeadBeforeMove) OmegaSprite1.Dead();
        OmegaSprite1.Move(0);
    };

    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    if (TImageListItem* back = OmegaImageList1.Find(style.Background))
        back->DrawEx(OmegaScreen1, 0, 0, style.Tile);
    if (style.MovePass == mpBeforeDraw) movePass();
    OmegaSprite1.Draw();
    if (style.MovePass == mpAfterDraw) movePass();
    if (style.DrawAgain) style.DrawAgain->Draw();
    OmegaGUI1.Draw();
    if (style.MovePass == mpAfterGUI) movePass();
    if (texts) texts();
    if (Cursor) Cursor->Draw();
    OmegaScreen1.EndScene();
}

void TForm1::DrawOverlayFrame(const std::function<void()>& texts)
{
    DrawOverlayFrame(TOverlayFrameStyle{}, texts);
}

void TForm1::DrawOverlayFrame(const TOverlayFrameStyle& style, const std::function<void()>& texts)
{
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    if (style.MoveRace) {
        OmegaSprite1.Dead();
        OmegaSprite1.Move(0);
    }
    OmegaSprite1.Draw();
    if (style.DrawUnderMenu) {
        if (TImageListItem* under = GameImageList.Find("undermenu"))
            under->DrawEx(OmegaScreen1, 0, 0, 0);
    }
    if (FOverlayScreen) FOverlayScreen->Draw();   // a hidden one draws nothing
    OmegaGUI1.Draw();
    // The engine's move pass runs here only with MoveRace, so the pointer gets its own move to
    // keep going while the race stands still.
    if (Cursor) Cursor->DoMove(0);
    if (texts) texts();
    if (Cursor) Cursor->Draw();
    OmegaScreen1.EndScene();
}

// ---- Leaving a screen ----

void TForm1::LeaveScreenSprite(TSprite* screen)
{
    FGUIList->Clear();
    // Marked first, freed by the engine's Dead call after it; from then on the pointer must not be
    // used, which is why LeaveScreen nulls the field.
    if (screen) screen->Dead();
    OmegaSprite1.Dead();
}

// ---- Interface sounds ----

void TForm1::PlayCheck()
{
    PlaySound("check");
}

void TForm1::PlayCheck2()
{
    PlaySound("check2");
}

bool TForm1::EscapeBack(int from, int to)
{
    if (!KeysReleased[vk::Escape]) return false;
    PlayCheck2();
    // Cleared before the states change, so the release is used up once. On true the caller must
    // return without drawing: its screen has been left.
    KeysReleased[vk::Escape] = false;
    LeaveState(from);
    EnterState(to);
    return true;
}

// ---- Yes/no questions ----

void TForm1::EnterQuestion(const TQuestionScreen& q, const std::function<void()>& setUpFonts)
{
    // An Escape or Enter released on the way here could otherwise answer the question in its first
    // frame.
    ClearKeysReleased();
    GameState = q.State;
    if (setUpFonts) setUpFonts();
    BuildQuestionGUI(q);
    this->*q.Screen = new TMenuScreen(OmegaSprite1, 166, 164, q.Z, q.Picture, q.SpriteName, 255, true);
    if (q.MoveOnEnter) OmegaSprite1.Move(0);
    if (q.ResetTicks) StateTicks = 0;
}

void TForm1::BuildQuestionGUI(const TQuestionScreen& q)
{
    BuildGUI(OmegaImageList1, {q.Yes, q.No});
}

void TForm1::QuestionFrame(const TQuestionScreen& q, const std::function<void()>& texts)
{
    if (EscapeBack(q.State, q.BackState)) return;
    // Escape was looked at first, so it wins when both keys are released. Yes must be built from a
    // method: a row made with Func has a null Method to call here.
    if (q.EnterAnswersYes && KeysReleased[vk::Return]) {
        KeysReleased[vk::Return] = false;
        (this->*q.Yes.Method)();
        return;
    }
    // A copy, because q is a shared constant and the picture exists only once the question is
    // entered.
    TMenuFrameStyle style = q.Frame;
    if (q.DrawPictureAgain) style.DrawAgain = this->*q.Screen;
    DrawMenuFrame(style, texts);
}

void TForm1::LeaveQuestion(const TQuestionScreen& q)
{
    LeaveScreen(this->*q.Screen);
}

void TForm1::AnswerQuestion(const TQuestionScreen& q)
{
    LeaveState(q.State);
    PlayCheck();
    EnterState(q.BackState);
}
