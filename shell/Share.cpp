// The exit screen's pictures, drawing and clicks.
#include "shell/Share.h"

#include <map>
#include <utility>

#include <sys/stat.h>

#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/GoToLink.h"
#include "shell/Unit_pr.h"

namespace share {

namespace {

void DrawPicture(int index, int x, int y)
{
    if (TImageListItem* item = Form1->ShareList.Item(index))
        item->Draw(Form1->OmegaScreen1, static_cast<float>(x), static_cast<float>(y), 0);
}

} // namespace

// Hover counts only while the button is enabled. Of the disabled buttons, just the exit button
// shows its disabled picture; the others fall back to the normal one.
void TButton::Draw()
{
    if (!Visible)
        return;
    if (Enabled) {
        if (Hover)
            DrawPicture(HoverIndex, HoverX, HoverY);
        else
            DrawPicture(NormalIndex, NormalX, NormalY);
    } else if (Action == "exit") {
        DrawPicture(DisabledIndex, DisabledX, DisabledY);
    } else {
        DrawPicture(NormalIndex, NormalX, NormalY);
    }
}

// Enabled is not looked at here, so a click on the exit button during the countdown still reaches
// Close.
void TButton::Click()
{
    if (Action == "exit")
        Form1->Close();   // granted only once the countdown has run out
    else
        OpenShortcut(Action);
}

} // namespace share

void TShareScreen::LoadConfig()
{
    std::string text;
    if (!paths::FileExists("wdata\\config.ini") || !paths::ReadFile("wdata\\config.ini", text)) {
        // With Enabled false, EnterExitScreen closes the game instead of showing the screen.
        Enabled = false;
        return;
    }
    ReadConfig(text);
    if (Enabled)
        LoadPictures();

    const share::TButton* exit = ExitButton();
    // Without a font size in the file the number takes 0.6 of the exit button's normal height: 50
    // gives 30. With no exit button the size is 0.
    const int size = OwnFont ? FontSize
                             : static_cast<int>(text::RoundHalfEven((exit ? exit->NormalHeight : 0) * 0.6));
    Form1->OmegaFont4.Set("Verdana", size, false, CountdownRed, CountdownGreen, CountdownBlue);
}

void TShareScreen::LoadPictures()
{
    TOmegaImageList& list = Form1->ShareList;
    // The pictures together stay within the limit: past it they do not load.
    list.SetDecodedLimit(MaxPictureBytes);
    // Buttons often share pictures (an action button's disabled one is its
    // normal one): each file is loaded once, however the file names it
    // ("wdata\a.png", "wdata/./a.png", a link).
    std::map<std::pair<dev_t, ino_t>, int> loaded;
    auto load = [&](const std::string& file, int& index) {
        if (!Enabled)
            return;
        // Device and inode identify a file whatever path leads to it. If stat fails the file is
        // still loaded, only without sharing its index.
        struct stat st {};
        const bool known = ::stat(paths::Map(file).c_str(), &st) == 0;
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        if (known) {
            if (const auto same = loaded.find(id); same != loaded.end()) {
                index = same->second;
                return;
            }
        }
        index = list.AddFromFile(file);
        if (index < 0) {
            Enabled = false;   // silently: the game then closes without an exit screen
            return;
        }
        if (known)
            loaded.emplace(id, index);
    };
    for (share::TButton* b = FirstButton; b; b = b->Next) {
        load(b->HoverFile, b->HoverIndex);
        load(b->NormalFile, b->NormalIndex);
        load(b->DisabledFile, b->DisabledIndex);
    }
    load(BackgroundFile, BackgroundIndex);
    // Textures are made once, after the last picture is in. After a failure the pictures already
    // loaded are dropped.
    if (Enabled)
        list.CreateTextures(Form1->OmegaScreen1);
    else
        list.Clear();
}

// Sets the flags by which Draw picks pictures and FormMouseDown picks the button clicked, so it
// has to run before Draw in each frame.
void TShareScreen::UpdateHover()
{
    const TPoint p = Mouse::CursorPos();
    for (share::TButton* b = FirstButton; b; b = b->Next)
        b->UpdateHover(p.X, p.Y);
}

void TShareScreen::Draw()
{
    if (TImageListItem* back = Form1->ShareList.Item(BackgroundIndex))
        back->Draw(Form1->OmegaScreen1, 0, 0, 0);
    for (share::TButton* b = FirstButton; b; b = b->Next)
        b->Draw();
    DrawCountdown();
}

// Draw calls this after the buttons, so in the frame where the countdown reaches 0 the exit button
// still shows its disabled picture and changes in the next one.
void TShareScreen::DrawCountdown()
{
    if (Countdown == 0)
        for (share::TButton* b = FirstButton; b; b = b->Next)
            if (b->Action == "exit")
                b->Enabled = true;
    if (Countdown > 0) {
        TOmegaFont& font = Form1->OmegaFont4;
        const std::string number = text::IntToStr(CountdownNumber());
        const int w = font.TextWidth(number);
        const int h = font.TextHeight(number);
        // Centres the number on the configured point: x 400 and a width of 25 give 387.5, rounded
        // to the even 388.
        font.TextOut(static_cast<int>(text::RoundHalfEven(CountdownX - w / 2.0)),
                     static_cast<int>(text::RoundHalfEven(CountdownY - h / 2.0)), number);
    }
}
