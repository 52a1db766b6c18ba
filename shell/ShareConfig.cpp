// Reading the exit screen's "wdata\config.ini" (pictures are loaded apart,
// in Share.cpp, so the reader runs without a screen).
#include "shell/Share.h"

#include <algorithm>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/SpacedIntegers.h"

namespace share {

// Height comes before width in each group of four, so mind the order when calling. The exit button
// starts disabled; DrawCountdown enables it at zero.
TButton::TButton(int hoverX, int hoverY, int hoverHeight, int hoverWidth,
                 int normalX, int normalY, int normalHeight, int normalWidth,
                 int disabledX, int disabledY, int disabledHeight, int disabledWidth,
                 const std::string& hoverFile, const std::string& normalFile,
                 const std::string& disabledFile, const std::string& action)
    : Enabled(action != "exit"),
      HoverX(hoverX), HoverY(hoverY), HoverHeight(hoverHeight), HoverWidth(hoverWidth),
      NormalX(normalX), NormalY(normalY), NormalHeight(normalHeight), NormalWidth(normalWidth),
      DisabledX(disabledX), DisabledY(disabledY),
      DisabledHeight(disabledHeight), DisabledWidth(disabledWidth),
      Action(action), HoverFile(hoverFile), NormalFile(normalFile), DisabledFile(disabledFile)
{
}

// Tests the normal rectangle even while the hover picture is drawn at its own place. With NormalX
// 100 and NormalWidth 50, x from 100 to 150 counts.
void TButton::UpdateHover(int x, int y)
{
    Hover = NormalX <= x && x <= NormalX + NormalWidth && NormalY <= y && y <= NormalY + NormalHeight;
}

} // namespace share

TShareScreen::TShareScreen() = default;

TShareScreen::~TShareScreen()
{
    FreeButtons();
}

void TShareScreen::FreeButtons()
{
    while (FirstButton) {
        share::TButton* next = FirstButton->Next;
        delete FirstButton;
        FirstButton = next;
    }
}

void TShareScreen::AddButton(int hoverX, int hoverY, int hoverHeight, int hoverWidth,
                             int normalX, int normalY, int normalHeight, int normalWidth,
                             int disabledX, int disabledY, int disabledHeight, int disabledWidth,
                             const std::string& hoverFile, const std::string& normalFile,
                             const std::string& disabledFile, const std::string& action)
{
    auto* b = new share::TButton(hoverX, hoverY, hoverHeight, hoverWidth,
                                 normalX, normalY, normalHeight, normalWidth,
                                 disabledX, disabledY, disabledHeight, disabledWidth,
                                 hoverFile, normalFile, disabledFile, action);
    // Walks the links themselves, so an empty list needs no special case. Appending keeps the
    // file's order and leaves the exit button last.
    share::TButton** tail = &FirstButton;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = b;
}

void TShareScreen::ReadIntegers(int count, int* const values[])
{
    // Zeroed before the Enabled check, so a skipped read leaves zeros and not the previous
    // button's numbers.
    for (int i = 0; i < count; ++i)
        *values[i] = 0;
    if (!Enabled)
        return;
    if (FNext >= FLines.size()) {
        Enabled = false;
        return;
    }
    if (!ReadSpacedIntegers(FLines[FNext++], count, values))
        Enabled = false;
}

std::string TShareScreen::ReadTrimmedLine()
{
    if (!Enabled)
        return std::string();
    if (FNext >= FLines.size()) {
        Enabled = false;
        return std::string();
    }
    const std::string& line = FLines[FNext++];
    // Only leading spaces go; trailing ones stay part of the text. A line of nothing but spaces
    // gives an empty string.
    const size_t pos = line.find_first_not_of(' ');
    return pos == std::string::npos ? std::string() : line.substr(pos);
}

namespace {

// A file the screen needs; an empty name is not one.
void Require(TShareScreen& s, const std::string& file)
{
    // Clearing Enabled turns the later reads into no-ops, so ReadConfig can run on to its end
    // without testing each step.
    if (s.Enabled && !paths::FileExists(file))
        s.Enabled = false;
}

} // namespace

// Lines are consumed strictly in order through FNext, so the sequence of reads below is the file
// format. Enabled must be true on entry, as nothing here sets it back.
void TShareScreen::ReadConfig(const std::string& fileText)
{
    FreeButtons();
    ButtonCount = 0;
    paths::SplitLines(fileText, FLines);
    FNext = 0;

    int* count[] = {&ButtonCount};
    ReadIntegers(1, count);
    BackgroundFile = ReadTrimmedLine();
    Require(*this, BackgroundFile);

    // The file gives width before height, the reverse of AddButton's order.
    int hx = 0, hy = 0, hw = 0, hh = 0, nx = 0, ny = 0, nw = 0, nh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    int* hover[] = {&hx, &hy, &hw, &hh};
    int* normal[] = {&nx, &ny, &nw, &nh};
    int* disabled[] = {&dx, &dy, &dw, &dh};
    // The action buttons; a count past the file's end stops at the first
    // missing line. Every button is read and checked, but only the first
    // ones up to MaxButtons, with the exit button, are kept.
    int kept = 0;
    // Starts at 1 because the count includes the exit button: a count of 4 reads three action
    // buttons, while 1 or 0 reads none.
    for (int i = 1; i < ButtonCount && Enabled; ++i) {
        ReadIntegers(4, hover);
        ReadIntegers(4, normal);
        const std::string normalFile = ReadTrimmedLine();
        const std::string hoverFile = ReadTrimmedLine();
        const std::string action = ReadTrimmedLine();
        Require(*this, normalFile);
        Require(*this, hoverFile);
        Require(*this, action);
        if (Enabled && kept < MaxButtons - 1) {
            // The normal rectangle and file are passed again as the disabled ones, as the file has
            // no lines for them.
            AddButton(hx, hy, hh, hw, nx, ny, nh, nw, nx, ny, nh, nw,
                      hoverFile, normalFile, normalFile, action);
            ++kept;
        }
    }
    // The exit button.
    ReadIntegers(4, hover);
    ReadIntegers(4, normal);
    ReadIntegers(4, disabled);
    const std::string normalFile = ReadTrimmedLine();
    const std::string hoverFile = ReadTrimmedLine();
    const std::string disabledFile = ReadTrimmedLine();
    Require(*this, normalFile);
    Require(*this, hoverFile);
    Require(*this, disabledFile);
    if (Enabled)
        AddButton(hx, hy, hh, hw, nx, ny, nh, nw, dx, dy, dh, dw,
                  hoverFile, normalFile, disabledFile, "exit");

    int* position[] = {&CountdownX, &CountdownY};
    ReadIntegers(2, position);
    // Seconds become frames, less one second: 10 gives (10 - 1) * 100 = 900, and ExitScreenFrame
    // takes off one a frame. A value of 0, also left by a skipped read, counts as 1 and gives no
    // countdown.
    int seconds = 0;
    int* length[] = {&seconds};
    ReadIntegers(1, length);
    int* colour[] = {&CountdownRed, &CountdownGreen, &CountdownBlue};
    ReadIntegers(3, colour);
    // Only the exact word "TRUE" announces a further line with the font size.
    OwnFont = ReadTrimmedLine() == "TRUE";
    if (OwnFont) {
        int* size[] = {&FontSize};
        ReadIntegers(1, size);
    }
    FLines.clear();

    // Below one second the exit button would never work: it counts as one.
    // Past a minute the player could not close the game for days: a minute
    // is the longest.
    Countdown = (std::clamp(seconds, 1, MaxCountdownSeconds) - 1) * 100;
}

// Returns the last match, which is the button ReadConfig appended at the end; null when reading
// failed before it.
share::TButton* TShareScreen::ExitButton() const
{
    share::TButton* exit = nullptr;
    for (share::TButton* b = FirstButton; b; b = b->Next)
        if (b->Action == "exit")
            exit = b;
    return exit;
}

// Integer division throughout: 900 gives 90, 91, 9 and then 10. The number changes to 9 at 889,
// and from 89 down to 1 it is 1.
int TShareScreen::CountdownNumber() const
{
    return ((Countdown / 10) + 1) / 10 + 1;
}
