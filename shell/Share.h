#pragma once
// The exit screen: a background picture and a row of picture buttons read
// from "wdata\config.ini"; each button opens a file, the last one closes the
// game once the countdown has run out.
#include <string>
#include <vector>

namespace share {

class TButton {
public:
    TButton(int hoverX, int hoverY, int hoverHeight, int hoverWidth,
            int normalX, int normalY, int normalHeight, int normalWidth,
            int disabledX, int disabledY, int disabledHeight, int disabledWidth,
            const std::string& hoverFile, const std::string& normalFile,
            const std::string& disabledFile, const std::string& action);

    // The pointer inside the click rectangle, bounds included.
    void UpdateHover(int x, int y);
    void Draw();
    void Click();

    bool Hover = false;
    bool Enabled = true;
    bool Visible = true;
    TButton* Next = nullptr;
    int HoverX = 0, HoverY = 0;
    int HoverHeight = 0, HoverWidth = 0;
    int NormalX = 0, NormalY = 0;
    int NormalHeight = 0, NormalWidth = 0;
    int DisabledX = 0, DisabledY = 0;
    int DisabledHeight = 0, DisabledWidth = 0;
    std::string Action;
    std::string HoverFile, NormalFile, DisabledFile;
    int HoverIndex = -1, NormalIndex = -1, DisabledIndex = -1;
};

} // namespace share

class TShareScreen {
public:
    // The longest countdown the file may ask for.
    static constexpr int MaxCountdownSeconds = 60;
    // The most buttons kept, the exit button included: more fit no screen.
    static constexpr int MaxButtons = 64;
    // The most the screen's pictures take decoded, all together (width x
    // height x 4 bytes, summed): past it a picture does not load.
    static constexpr long long MaxPictureBytes = 256ll << 20;

    TShareScreen();
    ~TShareScreen();
    TShareScreen(const TShareScreen&) = delete;
    TShareScreen& operator=(const TShareScreen&) = delete;

    // Reads "wdata\config.ini", loads its pictures into the form's ShareList
    // and sets the countdown font OmegaFont4.
    void LoadConfig();
    // The reading alone, from the file's text (no pictures loaded); every
    // file it names must exist, relative to the working directory.
    void ReadConfig(const std::string& fileText);
    // Loads every button's pictures and the background, each file once
    // however it is named; a picture that does not load (or would take the
    // pictures past MaxPictureBytes) switches the screen off.
    void LoadPictures();

    void AddButton(int hoverX, int hoverY, int hoverHeight, int hoverWidth,
                   int normalX, int normalY, int normalHeight, int normalWidth,
                   int disabledX, int disabledY, int disabledHeight, int disabledWidth,
                   const std::string& hoverFile, const std::string& normalFile,
                   const std::string& disabledFile, const std::string& action);
    // The two line readers; once Enabled is false they read nothing.
    void ReadIntegers(int count, int* const values[]);
    std::string ReadTrimmedLine();

    void UpdateHover();
    void Draw();
    void DrawCountdown();
    // The number shown while the countdown runs.
    int CountdownNumber() const;
    share::TButton* ExitButton() const;

    bool Enabled = true;
    int ButtonCount = 0;                  // as the file says; at most MaxButtons are kept
    share::TButton* FirstButton = nullptr;
    std::string BackgroundFile;
    int BackgroundIndex = -1;
    int Countdown = 0;
    bool OwnFont = false;
    int FontSize = 0;
    int CountdownX = 0, CountdownY = 0;
    int CountdownRed = 0, CountdownGreen = 0, CountdownBlue = 0;

private:
    std::vector<std::string> FLines;
    size_t FNext = 0;
    void FreeButtons();
};
