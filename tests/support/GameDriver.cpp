/*
 * Runs the real form inside the test process. The constructor fills a temporary directory with
 * symlinks, makes it current and installs the manual clock and the two hooks; Start then builds
 * the form. Input methods queue events on the global Application and pump it at once, while Frame
 * pumps it until the frame timer's counter moves. Queries read straight from the form. The current
 * directory, clock and hooks are process-wide, so only one driver can be live at a time.
 */
#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/Shell.h"

namespace fs = std::filesystem;

namespace {

// The frames a single Frame() may wait through timers before giving up.
constexpr int MaxPassesPerFrame = 100000;

std::string GameDir()
{
    return KESTRUN_GAME_DIR;
}

} // namespace

TGameDriver::TGameDriver(TDriverOptions options) : FOptions(options)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FOldDir = fs::current_path().string();
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrun_game_XXXXXX";
    if (!mkdtemp(pattern)) {
        ADD_FAILURE() << "cannot make a working directory";
        return;
    }
    FDir = pattern;
    if (options.LinkData)
        Link("Data");
    if (options.LinkSounds)
        Link("Sounds");
    if (options.LinkWdata)
        Link("wdata");
    // Iterating a missing directory would throw, hence the is_directory test first.
    if (options.LinkUrlFiles && fs::is_directory(GameDir()))
        for (const auto& entry : fs::directory_iterator(GameDir()))
            if (entry.path().extension() == ".url")
                Link(entry.path().filename().string());
    fs::current_path(FDir);
    Application.SetClock(&Clock);
    // Both hooks capture this, so the destructor has to clear them before the driver's memory
    // goes.
    SetMessageHook([this](const std::string& text, const std::string&) { Messages.push_back(text); });
    shell::SetOpenHook([this](const std::string& argument) { Opened.push_back(argument); });
    if (options.Start)
        Start();
}

TGameDriver::~TGameDriver()
{
    // The form goes first, while the clock, the hooks and the working directory it ran with are
    // still in place.
    Destroy();
    shell::SetOpenHook({});
    SetMessageHook({});
    Application.SetClock(nullptr);
    std::error_code ec;
    // The process leaves the directory before it is deleted. remove_all deletes the symlinks
    // themselves and does not follow them, so the built game's files stay.
    fs::current_path(FOldDir, ec);
    if (!FDir.empty())
        fs::remove_all(FDir, ec);
}

void TGameDriver::Link(const std::string& name)
{
    std::error_code ec;
    // A symlink can be created to a target that does not exist, so a missing game directory is not
    // reported here.
    fs::create_symlink(fs::path(GameDir()) / name, fs::path(FDir) / name, ec);
    if (ec)
        ADD_FAILURE() << "cannot link " << name << ": " << ec.message();
}

bool TGameDriver::Start()
{
    if (FForm) {
        ADD_FAILURE() << "the form is already there";
        return FStarted;
    }
    // FormCreate seeds the generator: a fixed seed makes the run replayable.
    const char* oldSeed = std::getenv("KESTRUN_SEED");
    // Copied because the setenv below may invalidate the pointer getenv returned; afterwards
    // oldSeed only tells whether the variable existed.
    const std::string saved = oldSeed ? oldSeed : "";
    if (FOptions.Seed)
        setenv("KESTRUN_SEED", std::to_string(*FOptions.Seed).c_str(), 1);
    FForm = std::make_unique<TForm1>();
    Form1 = FForm.get();
    FForm->OmegaScreen1.SetDrawing(FOptions.Draw);
    FStarted = FForm->FormCreate();
    if (oldSeed)
        setenv("KESTRUN_SEED", saved.c_str(), 1);
    else
        unsetenv("KESTRUN_SEED");
    // After a failed FormCreate the form is kept but not shown: HasForm is true, Started is false,
    // and Destroy must run before another Start.
    if (FStarted)
        FForm->Show();
    return FStarted;
}

void TGameDriver::Destroy()
{
    if (!FForm)
        return;
    // A form whose FormCreate failed is only freed. Calling Destroy again does nothing, so a test
    // may call it before the destructor does.
    if (FStarted)
        FForm->Destroy();
    FForm.reset();
    FStarted = false;
}

void TGameDriver::WriteFile(const std::string& name, const std::string& contents)
{
    const fs::path path = fs::path(FDir) / name;
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << contents;
    if (!f)
        ADD_FAILURE() << "cannot write " << path;
}

bool TGameDriver::FileExists(const std::string& name) const
{
    return fs::exists(fs::path(FDir) / name);
}

std::string TGameDriver::ReadFile(const std::string& name) const
{
    // A file that cannot be opened yields an empty string, the same as an empty file; FileExists
    // tells them apart.
    std::ifstream f(fs::path(FDir) / name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void TGameDriver::Frame()
{
    if (!FStarted) {
        ADD_FAILURE() << "the game did not start";
        return;
    }
    TOmegaTimer& timer = FForm->OmegaTimer1;
    const long long before = timer.Frames;
    // Chosen anew before each frame from the count so far: with DrawEvery 3, frames starting at
    // counts 0, 3 and 6 are drawn, the others only updated.
    if (FOptions.Draw && FOptions.DrawEvery > 1)
        FForm->OmegaScreen1.SetDrawing(before % FOptions.DrawEvery == 0);
    // One pass may serve only other timers or events, so passes repeat until the counter changes.
    for (int i = 0; i < MaxPassesPerFrame && timer.Frames == before; ++i) {
        if (!timer.Enabled()) {
            ADD_FAILURE() << "the frame timer is off";
            return;
        }
        if (!Application.ProcessOnce())
            return;   // the form closed
    }
}

void TGameDriver::Frames(int n)
{
    for (int i = 0; i < n && FStarted && !FForm->Closed(); ++i)
        Frame();
}

// Steps the clock from one due time to the next instead of jumping, so each handler sees the time
// it was due. From 10.0 with seconds 1.0 and one timer due at 10.4, the first stop is 10.4; if
// nothing else falls due before 11.0, the next is 11.0. A timer due exactly at the end still
// fires.
void TGameDriver::AdvanceTime(double seconds)
{
    const double end = Clock.Now + seconds;
    for (;;) {
        double next = end;
        // Searched again each round, since a handler may have enabled, stopped or rescheduled
        // timers.
        for (TTimer* t : TTimer::Instances())
            if (t->Enabled() && t->Interval() > 0 && t->NextDue() < next)
                next = t->NextDue();
        Clock.SleepUntil(next);
        Application.FireTimers();
        if (next >= end)
            break;
    }
}

long long TGameDriver::FrameCount() const
{
    return FForm ? FForm->OmegaTimer1.Frames : 0;
}

void TGameDriver::KeyDown(int vk)
{
    Application.InjectKey(vk, true);
    Application.ProcessEvents();
}

void TGameDriver::KeyUp(int vk)
{
    Application.InjectKey(vk, false);
    Application.ProcessEvents();
}

// Both events are queued before the pump, so no frame runs while the key is down. Use KeyDown,
// Frames and KeyUp to hold it.
void TGameDriver::KeyPress(int vk)
{
    Application.InjectKey(vk, true);
    Application.InjectKey(vk, false);
    Application.ProcessEvents();
}

void TGameDriver::MouseMove(int x, int y)
{
    Application.InjectMouseMove(x, y);
    Application.ProcessEvents();
}

void TGameDriver::MouseDown(int x, int y, TMouseButton button)
{
    Application.InjectMouseButton(button, x, y, true);
    Application.ProcessEvents();
}

void TGameDriver::MouseUp(int x, int y, TMouseButton button)
{
    Application.InjectMouseButton(button, x, y, false);
    Application.ProcessEvents();
}

void TGameDriver::Click(int x, int y)
{
    Application.InjectMouseMove(x, y);
    Application.InjectMouseButton(TMouseButton::mbLeft, x, y, true);
    Application.InjectMouseButton(TMouseButton::mbLeft, x, y, false);
    Application.ProcessEvents();
}

void TGameDriver::TypeText(const std::string& utf8)
{
    Application.InjectText(utf8);
    Application.ProcessEvents();
}

bool TGameDriver::RequestClose()
{
    Application.InjectCloseRequest();
    Application.ProcessEvents();
    return FForm && FForm->Closed();
}

TSprite* TGameDriver::FindSprite(const std::string& name) const
{
    return FForm ? FForm->OmegaSprite1.Find(name) : nullptr;
}

int TGameDriver::CountSprites(const std::string& name) const
{
    return FForm ? FForm->OmegaSprite1.CountNamed(name) : 0;
}

int TGameDriver::SpriteCount() const
{
    return FForm ? FForm->OmegaSprite1.Count() : 0;
}

const std::vector<std::string>& TGameDriver::PlayLog() const
{
    // Static, so the returned reference stays valid without a form. The other one points into the
    // form and dies with Destroy.
    static const std::vector<std::string> none;
    return FForm ? FForm->Sound3D.PlayLog : none;
}

void TGameDriver::ClearPlayLog()
{
    if (FForm)
        FForm->Sound3D.PlayLog.clear();
}

bool TGameDriver::SaveFrame(const std::string& path)
{
    if (FForm && !FForm->OmegaScreen1.Drawing()) {
        ADD_FAILURE() << "SaveFrame: this driver does not draw its frames (TDriverOptions::Draw)";
        return false;
    }
    return FForm && FForm->OmegaScreen1.SaveLastFrame(path);
}

uint32_t TGameDriver::Pixel(int x, int y)
{
    if (!FForm || !FForm->OmegaScreen1.Drawing()) {
        ADD_FAILURE() << "Pixel: this driver does not draw its frames (TDriverOptions::Draw)";
        return 0;
    }
    return FForm->OmegaScreen1.LastFramePixel(x, y);
}

void TGameDriver::SetDrawing(bool on)
{
    FOptions.Draw = on;
    // Left above 1, DrawEvery would make Frame override this choice on its next call. FOptions
    // also carries the setting to a form started later.
    FOptions.DrawEvery = 1;
    if (FForm)
        FForm->OmegaScreen1.SetDrawing(on);
}
