#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TClock;
class TOmegaGUI;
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
bool ToSDL(int vk, int& sdlKeycode, int& sdlScancode);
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
    void InjectKey(int vk, bool down, bool repeat = false);
    void InjectMouseMove(int x, int y);
    void InjectMouseButton(TMouseButton button, int x, int y, bool down);
    void InjectText(const std::string& utf8);
    void InjectCloseRequest();
    void InjectFocusLost();
    // The desktop uncovered the window: its picture must be shown again.
    void InjectExposed();

    // Tests: runs at every pass of a busy wait (TBusyWait), before the pass
    // looks at the window's events.
    std::function<void()> OnBusyPass;

    // The real display is there (not SDL's dummy or offscreen driver).
    bool HasDisplay() const;

private:
    bool FInitTried = false, FInitOk = false;
    void Deliver(const SDL_Event& e);
};

extern TApplication Application;

// The UI thread waiting on something outside the game (the score service):
// Pass, called every few milliseconds, keeps the window answering the
// desktop, and nothing of the game runs meanwhile. An expose or a resize
// shows the last frame again (the repaint given). Presses of keys and
// buttons made meanwhile were aimed at a picture that is no longer the
// screen they would reach: they are dropped with their releases, and so are
// typed text and the wheel. Everything
// else (releases of what was held before, pointer moves, focus changes,
// close requests) goes back to the loop when the wait ends, in order, and is
// handled then as on the screen that is up by that time.
class TBusyWait {
public:
    explicit TBusyWait(std::function<void()> repaint);
    ~TBusyWait();
    TBusyWait(const TBusyWait&) = delete;
    TBusyWait& operator=(const TBusyWait&) = delete;
    void Pass();
    // Shows the message box and passes until it is closed: the game takes no
    // input meanwhile, and the window behind the box keeps answering the
    // desktop and showing its last frame.
    void Message(const std::string& text, const std::string& caption = "Kestrun");
    // Hands the events kept back to the loop (also done by the destructor).
    void End();

private:
    struct TKept;
    std::function<void()> FRepaint;
    std::unique_ptr<TKept> FKept;
    bool FEnded = false;
    void Take();
};

// The message box; logged to stderr when no display exists (headless runs never block).
void ShowMessage(const std::string& text, const std::string& caption = "Kestrun");
// Tests: every message is handed to this hook instead (an empty hook restores the box).
using TMessageHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageHook(TMessageHook hook);

// The system pointer's position, in client coordinates of the game's 800x600 picture.
struct TPoint { int X = 0, Y = 0; };
namespace Mouse { TPoint CursorPos(); }
