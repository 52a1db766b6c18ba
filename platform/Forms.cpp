#include "platform/Forms.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <utility>

#include "platform/Clock.h"
#include "platform/OmegaFont.h"
#include "platform/OmegaGUI.h"
#include "platform/OmegaScreen.h"
#include "platform/Timers.h"

TApplication Application;

// ---- Virtual-key codes ----

namespace vk {
namespace {

struct TKeyPair { int Vk; SDL_Keycode Key; SDL_Scancode Scan; };

// Keys other than letters and digits. The first row of a code is what
// scripted input sends for it.
const TKeyPair KeyTable[] = {
    {Back, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {Tab, SDLK_TAB, SDL_SCANCODE_TAB},
    {Return, SDLK_RETURN, SDL_SCANCODE_RETURN},
    {Return, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
    {Return, SDLK_RETURN2, SDL_SCANCODE_RETURN2},
    {Shift, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {Shift, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
    {Control, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    {Control, SDLK_RCTRL, SDL_SCANCODE_RCTRL},
    {Menu, SDLK_LALT, SDL_SCANCODE_LALT},
    {Menu, SDLK_RALT, SDL_SCANCODE_RALT},
    {19, SDLK_PAUSE, SDL_SCANCODE_PAUSE},
    {20, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
    {Escape, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {Space, SDLK_SPACE, SDL_SCANCODE_SPACE},
    {33, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
    {34, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
    {35, SDLK_END, SDL_SCANCODE_END},
    {36, SDLK_HOME, SDL_SCANCODE_HOME},
    {Left, SDLK_LEFT, SDL_SCANCODE_LEFT},
    {Up, SDLK_UP, SDL_SCANCODE_UP},
    {Right, SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {Down, SDLK_DOWN, SDL_SCANCODE_DOWN},
    {44, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN},
    {45, SDLK_INSERT, SDL_SCANCODE_INSERT},
    {46, SDLK_DELETE, SDL_SCANCODE_DELETE},
    {91, SDLK_LGUI, SDL_SCANCODE_LGUI},
    {92, SDLK_RGUI, SDL_SCANCODE_RGUI},
    {93, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION},
    {Numpad0 + 0, SDLK_KP_0, SDL_SCANCODE_KP_0},
    {Numpad0 + 1, SDLK_KP_1, SDL_SCANCODE_KP_1},
    {Numpad0 + 2, SDLK_KP_2, SDL_SCANCODE_KP_2},
    {Numpad0 + 3, SDLK_KP_3, SDL_SCANCODE_KP_3},
    {Numpad0 + 4, SDLK_KP_4, SDL_SCANCODE_KP_4},
    {Numpad0 + 5, SDLK_KP_5, SDL_SCANCODE_KP_5},
    {Numpad0 + 6, SDLK_KP_6, SDL_SCANCODE_KP_6},
    {Numpad0 + 7, SDLK_KP_7, SDL_SCANCODE_KP_7},
    {Numpad0 + 8, SDLK_KP_8, SDL_SCANCODE_KP_8},
    {Numpad0 + 9, SDLK_KP_9, SDL_SCANCODE_KP_9},
    {106, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
    {107, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
    {109, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
    {110, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
    {111, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
    {F1 + 0, SDLK_F1, SDL_SCANCODE_F1},
    {F1 + 1, SDLK_F2, SDL_SCANCODE_F2},
    {F1 + 2, SDLK_F3, SDL_SCANCODE_F3},
    {F1 + 3, SDLK_F4, SDL_SCANCODE_F4},
    {F1 + 4, SDLK_F5, SDL_SCANCODE_F5},
    {F1 + 5, SDLK_F6, SDL_SCANCODE_F6},
    {F1 + 6, SDLK_F7, SDL_SCANCODE_F7},
    {F1 + 7, SDLK_F8, SDL_SCANCODE_F8},
    {F1 + 8, SDLK_F9, SDL_SCANCODE_F9},
    {F1 + 9, SDLK_F10, SDL_SCANCODE_F10},
    {F1 + 10, SDLK_F11, SDL_SCANCODE_F11},
    {F1 + 11, SDLK_F12, SDL_SCANCODE_F12},
    {144, SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR},
    {145, SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
    {186, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
    {187, SDLK_EQUALS, SDL_SCANCODE_EQUALS},
    {188, SDLK_COMMA, SDL_SCANCODE_COMMA},
    {189, SDLK_MINUS, SDL_SCANCODE_MINUS},
    {190, SDLK_PERIOD, SDL_SCANCODE_PERIOD},
    {191, SDLK_SLASH, SDL_SCANCODE_SLASH},
    {192, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
    {219, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
    {220, SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
    {221, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
    {222, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
};

} // namespace

int FromSDL(int sdlKeycode, int sdlScancode)
{
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return '0' + (sdlKeycode - SDLK_0);
    for (const TKeyPair& k : KeyTable)
        if (k.Key == sdlKeycode)
            return k.Vk;
    // A non-Latin layout: the letter and digit keys read as their Latin
    // letters and digits, as Windows' virtual keys do.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return 'A' + (sdlScancode - SDL_SCANCODE_A);
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
        return '1' + (sdlScancode - SDL_SCANCODE_1);
    if (sdlScancode == SDL_SCANCODE_0)
        return '0';
    return 0;
}

bool ToSDL(int code, int& sdlKeycode, int& sdlScancode, int variant)
{
    if (variant > 0) {
        for (const TKeyPair& k : KeyTable)
            if (k.Vk == code && variant-- == 0) {
                sdlKeycode = k.Key;
                sdlScancode = k.Scan;
                return true;
            }
        return false;
    }
    if (code >= 'A' && code <= 'Z') {
        sdlKeycode = SDLK_a + (code - 'A');
        sdlScancode = SDL_SCANCODE_A + (code - 'A');
        return true;
    }
    if (code >= '0' && code <= '9') {
        sdlKeycode = SDLK_0 + (code - '0');
        sdlScancode = code == '0' ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + (code - '1');
        return true;
    }
    for (const TKeyPair& k : KeyTable)
        if (k.Vk == code) {
            sdlKeycode = k.Key;
            sdlScancode = k.Scan;
            return true;
        }
    return false;
}

} // namespace vk

// ---- TForm ----

TForm::TForm()
{
    if (!Application.Initialize())
        return;
    // Events left over from an earlier window (tests make many) are not ours.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Nor is an earlier window's pointer: a new one has seen no mouse yet.
    Application.MouseX = Application.MouseY = 0;
    Application.FDroppedKeys.clear();
    Application.FDroppedButtons.clear();
    FWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ClientWidth, ClientHeight, SDL_WINDOW_HIDDEN);
    if (!FWindow)
        Application.LastError = std::string("cannot open the window: ") + SDL_GetError();
}

TForm::~TForm()
{
    if (Application.MainForm == this)
        Application.MainForm = nullptr;
    if (FWindow)
        SDL_DestroyWindow(FWindow);
}

unsigned TForm::WindowID() const
{
    return FWindow ? SDL_GetWindowID(FWindow) : 0;
}

void TForm::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (FWindow)
        SDL_SetWindowTitle(FWindow, caption.c_str());
}

void TForm::Show()
{
    if (FWindow) {
        SDL_ShowWindow(FWindow);
        SDL_RaiseWindow(FWindow);
    }
    FormShow();
}

void TForm::Close()
{
    if (FClosed)
        return;
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        FClosed = true;
}

void TForm::Destroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    FormDestroy();
}

// ---- TApplication ----

namespace {

TSystemClock SystemClock;
TClock* CurrentClock = &SystemClock;

// The newest form's frame timer: while a second form is up (tests make
// them), its frames are the ones that run.
TOmegaTimer* FrameTimer()
{
    const auto& timers = TOmegaTimer::Instances();
    for (auto it = timers.rbegin(); it != timers.rend(); ++it)
        if ((*it)->Enabled())
            return *it;
    return nullptr;
}

bool DriverIsHeadless(const char* driver)
{
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

} // namespace

bool TApplication::Initialize()
{
    if (FInitTried)
        return FInitOk;
    FInitTried = true;
    // Ctrl+C and SIGTERM end the process at once; they are not a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the window is a request the form may refuse, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A desktop full screen stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that focuses the window also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        LastError = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    FInitOk = true;
    return true;
}

bool TApplication::HasDisplay() const
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return !DriverIsHeadless(SDL_GetCurrentVideoDriver());
}

void TApplication::SetClock(TClock* clock)
{
    CurrentClock = clock ? clock : &SystemClock;
}

TClock& TApplication::Clock() { return *CurrentClock; }

double TApplication::Now() { return CurrentClock->NowSeconds(); }

void TApplication::Run()
{
    while (!Terminated && ProcessOnce()) {
    }
    if (MainForm)
        MainForm->Destroy();
}

bool TApplication::ProcessOnce()
{
    if (!MainForm || MainForm->Closed())
        return false;
    const double now = Now();
    double wake = std::numeric_limits<double>::infinity();
    if (TOmegaTimer* frame = FrameTimer())
        wake = frame->NextDue();
    for (TTimer* t : TTimer::Instances())
        if (t->Enabled() && t->Interval() > 0)
            wake = std::min(wake, t->NextDue());

    if (CurrentClock == &SystemClock) {
        // Wait on the window system so input is not held back, then sleep the
        // last stretch on the clock for an exact deadline.
        const double wait = wake - now;
        if (wait > 0.002) {
            const int ms = static_cast<int>(std::min(wait - 0.0015, 0.25) * 1000.0);
            if (ms > 0)
                SDL_WaitEventTimeout(nullptr, ms);
        }
        if (std::isfinite(wake) && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
            CurrentClock->SleepUntil(wake);
    } else if (std::isfinite(wake) && wake > now) {
        CurrentClock->SleepUntil(wake);
    }

    ProcessEvents();
    if (!MainForm || MainForm->Closed())
        return false;
    FireTimers();
    if (!MainForm || MainForm->Closed())
        return false;
    RunFrameIfDue();
    return MainForm && !MainForm->Closed();
}

void TApplication::ProcessEvents()
{
    SDL_Event e;
    while (MainForm && !MainForm->Closed() && SDL_PollEvent(&e))
        Deliver(e);
}

void TApplication::FireTimers()
{
    const double now = Now();
    // Every due tick in time order across the timers; a handler may switch
    // timers on and off, so the list is looked at anew for each tick.
    for (;;) {
        TTimer* next = nullptr;
        for (TTimer* t : TTimer::Instances())
            if (t->Due(now) && (!next || t->NextDue() < next->NextDue()))
                next = t;
        if (!next)
            return;
        next->FireOne(now);
        if (MainForm && MainForm->Closed())
            return;
    }
}

bool TApplication::RunFrameIfDue()
{
    const double now = Now();
    TOmegaTimer* frame = FrameTimer();
    if (!frame || !frame->Due(now))
        return false;
    frame->Run(now);
    return true;
}

namespace {

TMouseButton ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

} // namespace

void TApplication::Deliver(const SDL_Event& e)
{
    TForm* form = MainForm;
    if (!form)
        return;
    const unsigned id = form->WindowID();
    TOmegaGUI* gui = GUI && GUI->Active() ? GUI : nullptr;
    switch (e.type) {
    case SDL_QUIT:
        form->Close();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != id)
            break;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            form->FormFocusLost();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            form->Close();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.windowID != 0 && e.key.windowID != id)
            break;
        // A key pressed during a busy wait comes up (or repeats) after it:
        // the game never had its press.
        if (FDroppedKeys.count(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN && e.key.repeat)
                break;
            FDroppedKeys.erase(e.key.keysym.sym);
            if (e.type == SDL_KEYUP)
                break;
        }
        const int code = vk::FromSDL(e.key.keysym.sym, e.key.keysym.scancode);
        if (code == 0)
            break;
        // A held key repeats its key-down.
        if (e.type == SDL_KEYDOWN)
            form->FormKeyDown(code);
        else
            form->FormKeyUp(code);
        break;
    }
    case SDL_TEXTINPUT:
        if (gui && (e.text.windowID == 0 || e.text.windowID == id))
            gui->TextInput(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.windowID != id || e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        MouseX = e.motion.x;
        MouseY = e.motion.y;
        if (gui)
            gui->MouseMove(MouseX, MouseY);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.windowID != id || e.button.which == SDL_TOUCH_MOUSEID)
            break;
        MouseX = e.button.x;
        MouseY = e.button.y;
        if (FDroppedButtons.erase(e.button.button) && e.type == SDL_MOUSEBUTTONUP)
            break;
        const TMouseButton button = ButtonOf(e.button.button);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // The GUI sees the press first, as a window hook would; then the form.
            if (gui && button == TMouseButton::mbLeft)
                gui->MouseDown(MouseX, MouseY);
            if (MainForm == form)
                form->FormMouseDown(button, MouseX, MouseY);
        } else if (gui && button == TMouseButton::mbLeft) {
            gui->MouseUp(MouseX, MouseY);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Scripted input ----

namespace {

SDL_Window* MainWindow()
{
    return Application.MainForm ? Application.MainForm->Window() : nullptr;
}

// Client (800x600) coordinates to window coordinates, the inverse of the
// renderer's mapping of mouse events.
void ClientToWindow(int x, int y, int& wx, int& wy)
{
    wx = x;
    wy = y;
    SDL_Window* window = MainWindow();
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    if (!renderer)
        return;
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (lw <= 0 || lh <= 0)
        return;
    // The window's own scale and viewport, not a frame texture's.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target)
        SDL_SetRenderTarget(renderer, nullptr);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    int ow = lw, oh = lh;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // The letterbox offsets in window pixels, as the renderer works them out.
    const int left = (ow - static_cast<int>(std::floor(lw * sx))) / 2;
    const int top = (oh - static_cast<int>(std::floor(lh * sy))) / 2;
    // The renderer maps a window pixel w to (w - offset) / scale, truncated:
    // take the least w that lands on (x, y).
    wx = left + static_cast<int>(std::ceil(x * sx - 0.001f));
    wy = top + static_cast<int>(std::ceil(y * sy - 0.001f));
    if (target)
        SDL_SetRenderTarget(renderer, target);
}

void Push(SDL_Event& e)
{
    SDL_PushEvent(&e);
}

void PushWindowEvent(const TForm* form, Uint8 event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = form ? form->WindowID() : 0;
    e.window.event = event;
    Push(e);
}

} // namespace

void TApplication::InjectKey(int code, bool down, bool repeat, int variant)
{
    int key = 0, scan = 0;
    if (!vk::ToSDL(code, key, scan, variant))
        return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = MainForm ? MainForm->WindowID() : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scan);
    Push(e);
}

void TApplication::InjectMouseMove(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = MainForm ? MainForm->WindowID() : 0;
    ClientToWindow(x, y, e.motion.x, e.motion.y);
    Push(e);
}

void TApplication::InjectMouseButton(TMouseButton button, int x, int y, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = MainForm ? MainForm->WindowID() : 0;
    e.button.button = button == TMouseButton::mbRight ? SDL_BUTTON_RIGHT
                      : button == TMouseButton::mbMiddle ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ClientToWindow(x, y, e.button.x, e.button.y);
    Push(e);
}

void TApplication::InjectText(const std::string& utf8)
{
    // One event carries at most 31 bytes; split on character boundaries.
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = 0;
        while (i + n < utf8.size()) {
            size_t len = 1;
            const unsigned char c = static_cast<unsigned char>(utf8[i + n]);
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            if (n + len > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1)
                break;
            n += len;
        }
        if (n == 0)
            break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = MainForm ? MainForm->WindowID() : 0;
        std::memcpy(e.text.text, utf8.data() + i, std::min(n, utf8.size() - i));
        Push(e);
        i += n;
    }
}

void TApplication::InjectCloseRequest()
{
    PushWindowEvent(MainForm, SDL_WINDOWEVENT_CLOSE);
}

void TApplication::InjectFocusLost()
{
    PushWindowEvent(MainForm, SDL_WINDOWEVENT_FOCUS_LOST);
}

void TApplication::InjectExposed()
{
    PushWindowEvent(MainForm, SDL_WINDOWEVENT_EXPOSED);
}

// ---- Busy wait ----

struct TBusyWait::TKept {
    std::vector<SDL_Event> Events;      // for the loop, once the wait ends
    std::set<int> KeysPressed;          // pressed during the wait: their releases go too
    std::set<uint8_t> ButtonsPressed;
};

TBusyWait::TBusyWait(TOmegaScreen& screen)
    : FScreen(&screen), FKept(std::make_unique<TKept>()), FPointerX(Application.MouseX), FPointerY(Application.MouseY)
{
}

TBusyWait::~TBusyWait()
{
    End();
}

void TBusyWait::Pass()
{
    PassLooking({});
}

void TBusyWait::PassLooking(const std::function<void(const SDL_Event&)>& look)
{
    if (FEnded)
        return;
    if (Application.OnBusyPass)
        Application.OnBusyPass();
    Take(look);
}

bool TBusyWait::Sort(SDL_Event& e, bool& repaint)
{
    const unsigned id = Application.MainForm ? Application.MainForm->WindowID() : 0;
    // Only what the loop acts on is kept; the rest has done its work inside
    // SDL already (the renderer follows size and visibility as events come in).
    switch (e.type) {
    case SDL_QUIT:
        return true;
    case SDL_KEYDOWN:
        // A repeat is of a key held from before: the game has its press.
        if (!e.key.repeat)
            FKept->KeysPressed.insert(e.key.keysym.sym);
        return false;
    case SDL_KEYUP:
        return FKept->KeysPressed.erase(e.key.keysym.sym) == 0;
    case SDL_MOUSEBUTTONDOWN:
        FPointerX = e.button.x;
        FPointerY = e.button.y;
        FKept->ButtonsPressed.insert(e.button.button);
        return false;
    case SDL_MOUSEBUTTONUP:
        FPointerX = e.button.x;
        FPointerY = e.button.y;
        if (FKept->ButtonsPressed.erase(e.button.button) != 0)
            return false;
        ClientToWindow(e.button.x, e.button.y, e.button.x, e.button.y);
        return true;
    case SDL_MOUSEMOTION:
        FPointerX = e.motion.x;
        FPointerY = e.motion.y;
        // Pushed again, it is mapped to the picture again.
        ClientToWindow(e.motion.x, e.motion.y, e.motion.x, e.motion.y);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != id)
            return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaint = true;
            return false;
        default:
            return false;
        }
    default:
        return false;
    }
}

void TBusyWait::Take(const std::function<void(const SDL_Event&)>& look)
{
    SDL_PumpEvents();
    bool repaint = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (look)
            look(e);   // before Sort maps a kept pointer event back to the window
        if (Sort(e, repaint))
            FKept->Events.push_back(e);
    }
    if (repaint)
        FScreen->PresentLastFrame();
}

namespace {

TMessageHook MessageHook;
const TShownMessage* CurrentMessage = nullptr;

struct TColor { Uint8 R, G, B; };
const TColor Face{212, 208, 200}, FaceHot{228, 225, 218}, Light{255, 255, 255}, Shadow{128, 128, 128},
    DarkShadow{64, 64, 64}, Black{0, 0, 0}, TitleLeft{10, 36, 106}, TitleRight{166, 202, 240};

void Fill(SDL_Renderer* r, int x, int y, int w, int h, TColor c)
{
    SDL_SetRenderDrawColor(r, c.R, c.G, c.B, 255);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

// A raised (or sunken) edge one pixel wide just inside the rectangle.
void Edge(SDL_Renderer* r, int x, int y, int w, int h, TColor topLeft, TColor bottomRight)
{
    Fill(r, x, y, w, 1, topLeft);
    Fill(r, x, y, 1, h, topLeft);
    Fill(r, x, y + h - 1, w, 1, bottomRight);
    Fill(r, x + w - 1, y, 1, h, bottomRight);
}

// The plain message box the busy wait draws over the last frame: a framed
// panel in the middle of the picture, its title bar, the text and OK.
struct TMessageBox {
    static constexpr int Frame = 4, TitleHeight = 18, Margin = 28, Gap = 16;
    static constexpr int ButtonWidth = 75, ButtonHeight = 23;

    TShownMessage Shown;
    std::vector<std::string> Lines;
    int LineHeight = 0, TextTop = 0;
    bool Hot = false;       // the pointer is over OK
    bool Pressed = false;   // the left button went down on OK and is held
    bool Closed = false;

    TMessageBox(const std::string& text, const std::string& caption, TOmegaFont& font, int screenW, int screenH)
    {
        Shown.Text = text;
        Shown.Caption = caption;
        size_t from = 0;
        for (;;) {
            const size_t nl = text.find('\n', from);
            Lines.push_back(text.substr(from, nl == std::string::npos ? nl : nl - from));
            if (nl == std::string::npos)
                break;
            from = nl + 1;
        }
        TextFont(font);
        LineHeight = std::max(font.TextHeight("Ag"), 13);
        int textW = 0;
        for (const std::string& line : Lines)
            textW = std::max(textW, font.TextWidth(line));
        TitleFont(font);
        const int captionW = font.TextWidth(caption);
        const int w = std::max({textW + 2 * Margin, captionW + 2 * Frame + 24, ButtonWidth + 2 * Margin, 200});
        Shown.Width = std::min(w, screenW - 20);
        TextTop = Frame + TitleHeight + Gap + 4;
        const int buttonTop = TextTop + LineHeight * static_cast<int>(Lines.size()) + Gap;
        Shown.Height = buttonTop + ButtonHeight + 12 + Frame;
        Shown.X = (screenW - Shown.Width) / 2;
        Shown.Y = (screenH - Shown.Height) / 2;
        Shown.OkWidth = ButtonWidth;
        Shown.OkHeight = ButtonHeight;
        Shown.OkX = Shown.X + (Shown.Width - ButtonWidth) / 2;
        Shown.OkY = Shown.Y + buttonTop;
    }
    static void TextFont(TOmegaFont& font) { font.Set("Tahoma", 9, false, 0, 0, 0); }
    static void TitleFont(TOmegaFont& font) { font.Set("Tahoma", 9, true, 255, 255, 255); }

    bool OverOk(int x, int y) const
    {
        return x >= Shown.OkX && x < Shown.OkX + Shown.OkWidth && y >= Shown.OkY && y < Shown.OkY + Shown.OkHeight;
    }

    // One event while the box is up; true when the box looks different after it.
    bool Handle(const SDL_Event& e, unsigned windowId)
    {
        const bool hot = Hot, pressed = Pressed;
        switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.windowID != 0 && e.key.windowID != windowId)
                break;
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER
                                  || e.key.keysym.sym == SDLK_RETURN2 || e.key.keysym.sym == SDLK_ESCAPE))
                Closed = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == windowId)
                Hot = OverOk(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != windowId)
                break;
            Hot = OverOk(e.button.x, e.button.y);
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            // A click is a press and a release both on OK, as on any button.
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Pressed = Hot;
            else if (std::exchange(Pressed, false) && Hot)
                Closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId)
                break;
            if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                Hot = false;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Pressed = false;
            break;
        default:
            break;
        }
        return Hot != hot || Pressed != pressed;
    }

    void Draw(TOmegaScreen& screen, TOmegaFont& font) const
    {
        SDL_Renderer* r = screen.Renderer();
        screen.BindFrame();
        const int X = Shown.X, Y = Shown.Y, W = Shown.Width, H = Shown.Height;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        // The window frame, raised twice, around the panel.
        Fill(r, X, Y, W, H, Face);
        Edge(r, X, Y, W, H, Face, DarkShadow);
        Edge(r, X + 1, Y + 1, W - 2, H - 2, Light, Shadow);

        // The title bar, shaded from left to right.
        const float tx = static_cast<float>(X + Frame), ty = static_cast<float>(Y + Frame);
        const float tw = static_cast<float>(W - 2 * Frame), th = static_cast<float>(TitleHeight);
        const SDL_Color left{TitleLeft.R, TitleLeft.G, TitleLeft.B, 255};
        const SDL_Color right{TitleRight.R, TitleRight.G, TitleRight.B, 255};
        const SDL_Vertex bar[4] = {
            {{tx, ty}, left, {0, 0}}, {{tx + tw, ty}, right, {0, 0}},
            {{tx + tw, ty + th}, right, {0, 0}}, {{tx, ty + th}, left, {0, 0}},
        };
        static const int corners[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, nullptr, bar, 4, corners, 6);
        TitleFont(font);
        font.TextOut(X + Frame + 4, Y + Frame + (TitleHeight - font.TextHeight(Shown.Caption)) / 2, Shown.Caption);

        TextFont(font);
        for (size_t i = 0; i < Lines.size(); ++i)
            font.TextOut(X + (W - font.TextWidth(Lines[i])) / 2, Y + TextTop + static_cast<int>(i) * LineHeight,
                         Lines[i]);

        // OK: the default button, outlined; sunk while pressed with the
        // pointer on it, lit while the pointer is over it.
        const int bx = Shown.OkX, by = Shown.OkY, bw = Shown.OkWidth, bh = Shown.OkHeight;
        const bool down = Pressed && Hot;
        Fill(r, bx, by, bw, bh, Hot && !down ? FaceHot : Face);
        Edge(r, bx, by, bw, bh, Black, Black);
        if (down) {
            Edge(r, bx + 1, by + 1, bw - 2, bh - 2, Shadow, Shadow);
        } else {
            Edge(r, bx + 1, by + 1, bw - 2, bh - 2, Light, DarkShadow);
            Edge(r, bx + 2, by + 2, bw - 4, bh - 4, Hot ? FaceHot : Face, Shadow);
        }
        const int shift = down ? 1 : 0;
        font.TextOut(bx + (bw - font.TextWidth("OK")) / 2 + shift, by + (bh - font.TextHeight("OK")) / 2 + shift, "OK");
        // It has the focus: the dotted rectangle inside it.
        SDL_SetRenderDrawColor(r, Black.R, Black.G, Black.B, 255);
        std::vector<SDL_Point> dots;
        const int fx = bx + 4 + shift, fy = by + 4 + shift, fw = bw - 8, fh = bh - 8;
        for (int i = 0; i < fw; i += 2) {
            dots.push_back({fx + i, fy});
            dots.push_back({fx + i, fy + fh - 1});
        }
        for (int i = 0; i < fh; i += 2) {
            dots.push_back({fx, fy + i});
            dots.push_back({fx + fw - 1, fy + i});
        }
        SDL_RenderDrawPoints(r, dots.data(), static_cast<int>(dots.size()));
    }
};

} // namespace

void TBusyWait::Message(const std::string& text, const std::string& caption)
{
    if (MessageHook) {
        MessageHook(text, caption);
        return;
    }
    TForm* form = Application.MainForm;
    if (FEnded || !form || !form->Window()) {
        ShowMessage(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // The game draws the box itself and runs its loop here, on the thread
    // that made the window, which is the only one that may call SDL.
    TOmegaFont font(*FScreen);
    TMessageBox box(text, caption, font, FScreen->Width, FScreen->Height);
    box.Hot = box.OverOk(FPointerX, FPointerY);
    CurrentMessage = &box.Shown;
    // The game's own pointer stands still in the frame: the player aims at OK with the system's.
    const bool cursor = FScreen->ShowMouseCursor();
    FScreen->SetShowMouseCursor(true);
    bool redraw = true;
    while (!box.Closed) {
        if (redraw)
            FScreen->PresentOver([&] { box.Draw(*FScreen, font); });
        redraw = false;
        // Everything that came while the box was up is sorted as the wait
        // sorts it: the keys and clicks that closed it go with the rest.
        const unsigned id = form->WindowID();
        PassLooking([&](const SDL_Event& e) { redraw = box.Handle(e, id) || redraw; });
        if (!box.Closed)
            SDL_WaitEventTimeout(nullptr, 10);
    }
    CurrentMessage = nullptr;
    FScreen->SetShowMouseCursor(cursor);
    FScreen->EndOver();
}

void TBusyWait::End()
{
    if (FEnded)
        return;
    Take({});
    FEnded = true;
    // Behind anything that arrives from now on, as they came.
    for (SDL_Event& e : FKept->Events)
        SDL_PushEvent(&e);
    FKept->Events.clear();
    // What is still held was pressed during the wait: its release is not the game's either.
    Application.FDroppedKeys.insert(FKept->KeysPressed.begin(), FKept->KeysPressed.end());
    Application.FDroppedButtons.insert(FKept->ButtonsPressed.begin(), FKept->ButtonsPressed.end());
    FKept->KeysPressed.clear();
    FKept->ButtonsPressed.clear();
}

// ---- Message box and mouse ----

void SetMessageHook(TMessageHook hook)
{
    MessageHook = std::move(hook);
}

const TShownMessage* ShownMessage()
{
    return CurrentMessage;
}

void ShowMessage(const std::string& text, const std::string& caption)
{
    if (MessageHook) {
        MessageHook(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (Application.HasDisplay())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), MainWindow());
}

namespace Mouse {
TPoint CursorPos()
{
    return TPoint{Application.MouseX, Application.MouseY};
}
} // namespace Mouse
