#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TClock;
class TOmegaGUI;
class TOmegaScreen;
struct SDL_Window;
union SDL_Event;

// Windows virtual-key codes, the numbering the game's key arrays use.
namespace vk {
constexpr int Back = 8, Return = 13, Control = 17, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int F1 = 112, Numpad8 = 104, H = 72, P = 80;
constexpr int Shift = 16, Menu = 18, Tab = 9;
constexpr int Numpad0 = 96;   // .. Numpad9 = 105
// Letters are 'A'..'Z' (65..90), digits '0'..'9' (48..57).

// The virtual-key code of an SDL key (keycode, scancode); 0 when the game has none.
// A letter key reads as its Latin letter on any layout.
int FromSDL(int sdlKeycode, int sdlScancode);
// The SDL key (keycode, scancode) that reads as `vk`; false when none does.
// `variant` picks another key of the same code (Return's 1 is keypad Enter).
bool ToSDL(int vk, int& sdlKeycode, int& sdlScancode, int variant = 0);
}

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// The main window. The game's form derives from it and overrides the event
// handlers it needs; the application delivers events between frames.
class TForm {
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return FCaption; }
    int Left = 0, Top = 0;               // client origin; the game works in client coordinates
    int ClientWidth = 800, ClientHeight = 600;

    // Makes the window visible and runs FormShow.
    void Show();
    // A close request: granted only when FormCloseQuery allows it.
    void Close();
    bool Closed() const { return FClosed; }
    SDL_Window* Window() const { return FWindow; }
    unsigned WindowID() const;
    // Runs FormDestroy once (the application calls it when the loop ends).
    void Destroy();

    virtual void FormShow() {}
    virtual void FormKeyDown(int /*key*/) {}
    virtual void FormKeyUp(int /*key*/) {}
    virtual void FormMouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
    virtual void FormCloseQuery(bool& /*canClose*/) {}
    virtual void FormDestroy() {}
    // The window lost the keyboard focus: held keys will get no key-up.
    virtual void FormFocusLost() {}

private:
    std::string FCaption;
    SDL_Window* FWindow = nullptr;
    bool FClosed = false;
    bool FDestroyed = false;
};

// The application object: owns SDL's lifetime, the clock, the timers and the
// event loop. One instance, `Application`.
class TApplication {
public:
    // Starts SDL (video, audio, timer). False when no video driver starts.
    bool Initialize();
    std::string Title;
    std::string LastError;

    void SetClock(TClock* clock);   // nullptr: the system clock
    TClock& Clock();
    double Now();

    // The form whose events the loop delivers; the GUI that gets mouse and text while active.
    void SetMainForm(TForm* form) { MainForm = form; }
    TForm* MainForm = nullptr;
    TOmegaGUI* GUI = nullptr;

    // Runs until the main form closes, then calls its Destroy.
    void Run();
    // One pass of the loop: waits (on the clock) for the next due frame or timer,
    // delivers pending events, fires due timers, runs the frame timer if due.
    // Returns false once the main form is closed.
    bool ProcessOnce();
    // Delivers pending events only (used by tests between scripted inputs).
    void ProcessEvents();
    // Fires due TTimers only.
    void FireTimers();
    // Runs the frame timer's handler if a frame is due.
    bool RunFrameIfDue();
    void Terminate() { Terminated = true; }
    bool Terminated = false;

    // Last mouse position in client (800x600) coordinates.
    int MouseX = 0, MouseY = 0;

    // Scripted input (tests, the bench): queued as window-system events of the
    // main form's window and delivered by the next ProcessEvents through the
    // same path as real ones. Mouse positions are client coordinates.
    void InjectKey(int vk, bool down, bool repeat = false, int variant = 0);
    void InjectMouseMove(int x, int y);
    void InjectMouseButton(TMouseButton button, int x, int y, bool down);
    void InjectText(const std::string& utf8);
    void InjectCloseRequest();
    void InjectFocusLost();
    // The desktop uncovered the window: its picture must be shown again.
    void InjectExposed();

    // Tests: runs at every pass of a busy wait (TBusyWait), its message box's
    // passes included, before the pass looks at the window's events.
    std::function<void()> OnBusyPass;

    // The real display is there (not SDL's dummy or offscreen driver).
    bool HasDisplay() const;

private:
    friend class TForm;
    friend class TBusyWait;
    bool FInitTried = false, FInitOk = false;
    // Keys (SDL keycodes) and buttons pressed during a busy wait and still
    // down when it ended: their releases (and a key's repeats) are dropped too.
    std::set<int> FDroppedKeys;
    std::set<uint8_t> FDroppedButtons;
    void Deliver(const SDL_Event& e);
};

extern TApplication Application;

// The UI thread waiting on something outside the game (the score service):
// Pass, called every few milliseconds, keeps the window answering the
// desktop, and nothing of the game runs meanwhile. An expose or a resize
// shows the last frame again. Presses of keys and buttons made meanwhile
// were aimed at a picture that is no longer the screen they would reach:
// they are dropped with their releases (also releases that come after the
// wait), and so are typed text and the wheel. Everything else (releases of what was held before, pointer moves, focus changes,
// close requests) goes back to the loop when the wait ends, in order, and is
// handled then as on the screen that is up by that time.
class TBusyWait {
public:
    // The last frame shown again is `screen`'s.
    explicit TBusyWait(TOmegaScreen& screen);
    ~TBusyWait();
    TBusyWait(const TBusyWait&) = delete;
    TBusyWait& operator=(const TBusyWait&) = delete;
    void Pass();
    // Shows the message box over the last frame and passes until the player
    // closes it (its OK button, Return or Escape): the game takes no input
    // meanwhile, and the window keeps answering the desktop. The box is drawn
    // by the game on this thread, so every SDL call stays on it.
    void Message(const std::string& text, const std::string& caption = "Kestrun");
    // Hands the events kept back to the loop (also done by the destructor).
    void End();

private:
    struct TKept;
    TOmegaScreen* FScreen;
    std::unique_ptr<TKept> FKept;
    bool FEnded = false;
    int FPointerX, FPointerY;   // client coordinates, for the box's OK
    // A pass whose events `look` sees first, as they came.
    void PassLooking(const std::function<void(const SDL_Event&)>& look);
    void Take(const std::function<void(const SDL_Event&)>& look);
    // Sorts one event taken during the wait: true when it goes back to the loop.
    bool Sort(SDL_Event& e, bool& repaint);
};

// The system's message box, for failures before or without a usable window;
// logged to stderr when no display exists (headless runs never block).
void ShowMessage(const std::string& text, const std::string& caption = "Kestrun");
// Tests: every message (ShowMessage and TBusyWait::Message) is handed to this
// hook instead (an empty hook restores the boxes).
using TMessageHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageHook(TMessageHook hook);

// The busy wait's message box while it is up, null otherwise (tests script
// the player's closing of it). The box and its OK button are in client coordinates.
struct TShownMessage {
    std::string Text, Caption;
    int X = 0, Y = 0, Width = 0, Height = 0;
    int OkX = 0, OkY = 0, OkWidth = 0, OkHeight = 0;
};
const TShownMessage* ShownMessage();

// The system pointer's position, in client coordinates of the game's 800x600 picture.
struct TPoint { int X = 0, Y = 0; };
namespace Mouse { TPoint CursorPos(); }
