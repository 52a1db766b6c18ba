/*
 * Runs the game on a manual clock so that its frames can be stepped and timed. Start moves the
 * whole process into a scratch directory, sets the seed and clock, then creates and shows the
 * form; it must succeed before frames are asked for. The frame methods pump the application and
 * watch the timer's frame counter, and the destructor puts the directory and clock back.
 */
#include "BenchGame.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "shell/Unit_pr.h"

namespace fs = std::filesystem;

std::string BuiltGameDir()
{
    return KESTRUN_GAME_DIR;
}

std::string MakeScratchGameDir()
{
    char pattern[] = "/tmp/kestrun_bench_XXXXXX";
    // mkdtemp replaces the X's in place, so from here on pattern holds the real path.
    if (!mkdtemp(pattern))
        return "";
    for (const char* name : {"Data", "Sounds"}) {
        std::error_code ec;
        fs::create_symlink(fs::path(BuiltGameDir()) / name, fs::path(pattern) / name, ec);
    }
    return pattern;
}

TBenchGame::TBenchGame() = default;

TBenchGame::~TBenchGame()
{
    if (FForm)
        FForm->Destroy();
    FForm.reset();
    // Clock is a member of this object, so the application lets go of it before it is destroyed.
    Application.SetClock(nullptr);
    std::error_code ec;
    // The process steps out of the scratch directory before it is deleted; remove_all deletes the
    // links in it, not their targets.
    if (!FOldDir.empty())
        fs::current_path(FOldDir, ec);
    if (!FDir.empty())
        fs::remove_all(FDir, ec);
}

bool TBenchGame::Start()
{
    FOldDir = fs::current_path().string();
    FDir = MakeScratchGameDir();
    if (FDir.empty()) {
        Error = "cannot make a scratch directory";
        return false;
    }
    fs::current_path(FDir);
    setenv("KESTRUN_SEED", "1", 1);
    Application.SetClock(&Clock);
    SetMessageHook([this](const std::string& text, const std::string&) { Error = text; });
    FForm = std::make_unique<TForm1>();
    const bool ok = FForm->FormCreate();
    // The hook captures this, so it stays set only while the form is being created.
    SetMessageHook({});
    if (!ok) {
        if (Error.empty())
            Error = "start-up failed";
        return false;
    }
    FForm->Show();
    return true;
}

bool TBenchGame::OneFrame()
{
    const long long before = FForm->OmegaTimer1.Frames;
    // One pass need not produce a frame, so passes repeat until the counter moves; 100000 without
    // a change count as a failure.
    for (int i = 0; i < 100000; ++i) {
        if (!Application.ProcessOnce())
            return false;
        if (FForm->OmegaTimer1.Frames != before)
            return true;
    }
    return false;
}

bool TBenchGame::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        if (!OneFrame())
            return false;
    return true;
}

std::vector<double> TBenchGame::TimeFrames(int n)
{
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // If the game stops early, the result holds only the completed frames and is shorter than
        // n.
        if (!OneFrame())
            break;
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return ms;
}

bool TBenchGame::SaveFrame(const std::string& path)
{
    if (!FForm)
        return false;
    TOmegaScreen& screen = FForm->OmegaScreen1;
    if (screen.KeepFrames())
        return screen.SaveLastFrame(path);
    // Frames go straight to the window here: keep one more, so that the
    // measured frames did not pay for the copy.
    screen.SetKeepFrames(true);
    const bool ok = OneFrame() && screen.SaveLastFrame(path);
    screen.SetKeepFrames(false);
    return ok;
}
