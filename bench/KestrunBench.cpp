// The game's benchmark: time to the first presented frame, and the cost of a
// logo frame, a menu frame and race frames as a share of the 11.1 ms frame budget, on the
// software renderer and (with a display) the OpenGL renderer. Each
// measurement runs in a child process of its own, so that start-up is
// measured from a fresh process and each renderer gets a fresh video system.
//
//   kestrun_bench                   all measurements
//   kestrun_bench --save-frames D   also writes the measured frames as PNG into D
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchGame.h"
#include "BenchStats.h"
#include "FullRaceBench.h"
#include "RaceFrame.h"
#include "shell/Unit_pr.h"

namespace {

std::string SaveDir;

void Report(const char* what, const TFrameStats& s)
{
    std::printf("  %-12s %6.3f ms median, %6.3f ms mean, %6.3f ms worst = %5.1f %% of the budget (%zu frames)\n",
                what, s.Median, s.Mean, s.Worst, s.BudgetShare(), s.Count);
}

// The race frames: the longest track's move, draw and present beside a naive
// draw of the same sprites, then the race state's whole frame at level 1 and
// at the longest level.
void ReportRaceFrames(TBenchGame& game)
{
    ReportRaceFrame(game, SaveDir);
    ReportFullRaceFrames(game, SaveDir);
}

// ---- Children ----

// Starts the game as the program does (system clock) and exits at the first
// presented frame, telling the parent through fd 3.
int ChildFirstFrame()
{
    const std::string dir = MakeScratchGameDir();
    std::filesystem::current_path(dir);
    TForm1* form = new TForm1();
    if (!form->FormCreate())
        return 1;
    form->Show();
    while (form->OmegaScreen1.FramesPresented == 0)
        if (!Application.ProcessOnce())
            return 1;
    const char done = 1;
    if (write(3, &done, 1) != 1)
        return 1;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::_Exit(0);   // the measurement is over; no shutdown
}

int ChildFrames()
{
    TBenchGame game;
    if (!game.Start()) {
        std::printf("  the game does not start: %s\n", game.Error.c_str());
        return 1;
    }
    const TOmegaScreen& screen = game.Form().OmegaScreen1;
    std::printf("renderer %s (video %s)%s, %s\n", screen.RendererName().c_str(),
                std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default",
                screen.Software() ? ", rotated tiles cached" : "",
                screen.KeepFrames() ? "frames kept in a texture" : "frames straight to the window");

    // The logo, faded in (its frames 115 to 385).
    game.Frames(120);
    Report("logo frame", Summarise(game.TimeFrames(200)));
    if (!SaveDir.empty())
        game.SaveFrame(SaveDir + "/logo-" + game.Form().OmegaScreen1.RendererName() + ".png");

    // The main menu, entered directly.
    TForm1& form = game.Form();
    form.LeaveState(GameState);
    form.EnterState(gsMainMenu);
    if (GameState == gsMainMenu) {
        game.Frames(30);
        Report("menu frame", Summarise(game.TimeFrames(300)));
        if (!SaveDir.empty())
            game.SaveFrame(SaveDir + "/menu-" + form.OmegaScreen1.RendererName() + ".png");
    } else {
        std::printf("  menu frame   not measured: the main menu is not there yet\n");
    }

    ReportRaceFrames(game);
    std::fflush(stdout);
    return 0;
}

// ---- Parent ----

// Runs this program again with `args`, in the given environment additions.
// Returns the exit status; `firstFrameMs` gets the time to the child's signal on fd 3.
int RunChild(const char* self, std::vector<std::string> args, const std::vector<std::string>& env,
             double* firstFrameMs = nullptr)
{
    int pipeFds[2] = {-1, -1};
    if (firstFrameMs && pipe(pipeFds) != 0)
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        if (firstFrameMs) {
            close(pipeFds[0]);
            dup2(pipeFds[1], 3);
        }
        std::vector<char*> argv{const_cast<char*>(self)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    if (firstFrameMs) {
        close(pipeFds[1]);
        char done = 0;
        *firstFrameMs = -1;
        if (read(pipeFds[0], &done, 1) == 1)
            *firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        close(pipeFds[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveDisplay()
{
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 && i + 1 < argc)
            mode = argv[++i];
        else if (std::strcmp(argv[i], "--save-frames") == 0 && i + 1 < argc)
            SaveDir = std::filesystem::absolute(argv[++i]).string();
    }
    if (mode == "first-frame")
        return ChildFirstFrame();
    if (mode == "frames")
        return ChildFrames();

    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<std::string> saveArgs;
    if (!SaveDir.empty()) {
        std::filesystem::create_directories(SaveDir);
        saveArgs = {"--save-frames", SaveDir};
    }
    auto with = [&](std::vector<std::string> a) {
        a.insert(a.end(), saveArgs.begin(), saveArgs.end());
        return a;
    };
    const std::vector<std::string> headless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                               "KESTRUN_RENDERER=software"};

    std::printf("Kestrun bench: frame budget %.1f ms (90 frames a second)\n", FrameBudgetMs);
    double firstMs = -1;
    RunChild(self.c_str(), {"--child", "first-frame"}, headless, &firstMs);
    if (firstMs >= 0)
        std::printf("first presented frame: %.1f ms after process start (aim: under 300 ms; dummy video, software renderer)\n",
                    firstMs);
    else
        std::printf("first presented frame: the game did not present a frame\n");
    std::fflush(stdout);

    RunChild(self.c_str(), with({"--child", "frames"}), headless);
    if (HaveDisplay()) {
        RunChild(self.c_str(), with({"--child", "frames"}), {"SDL_AUDIODRIVER=dummy", "KESTRUN_RENDERER=opengl"});
        RunChild(self.c_str(), with({"--child", "frames"}), {"SDL_AUDIODRIVER=dummy", "KESTRUN_RENDERER=software"});
    } else {
        std::printf("renderer opengl: not measured; the dummy video driver has only the software renderer "
                    "(run under Xvfb or a display: xvfb-run -s \"-screen 0 1024x768x24\" kestrun_bench)\n");
    }
    std::printf("aim: a menu frame under 1 ms\n");
    return 0;
}
