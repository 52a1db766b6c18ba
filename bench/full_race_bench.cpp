#include "FullRaceBench.h"

#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "BenchStats.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

namespace {

void PrintFrames(const char* what, const std::vector<double>& ms)
{
    if (ms.empty()) {
        std::printf("  %-26s no frames ran\n", what);
        return;
    }
    const TFrameStats s = Summarise(ms);
    std::printf("  %-26s %6.3f ms median, %6.3f ms mean, %6.3f ms 99th = %5.1f %% of the budget (%zu frames)\n",
                what, s.Median, s.Mean, s.P99, s.BudgetShare(), s.Count);
}

// Rides the race that has just been entered: the countdown, then Up held;
// the frames after the bike is up to speed are measured.
std::vector<double> RideAndTime(TBenchGame& game)
{
    game.Frames(301);
    Application.InjectKey(vk::Up, true);
    game.Frames(150);
    std::vector<double> ms = game.TimeFrames(600);
    Application.InjectKey(vk::Up, false);
    return ms;
}

// Leaves whatever the game shows, a race under its crash or an overlay included.
void LeaveToNothing(TForm1& f)
{
    const int state = GameState;
    f.LeaveState(state);
    if (f.FPlayer && state != gsRace) f.LeaveState(gsRace);
}

} // namespace

void ReportFullRaceFrames(TBenchGame& game, const std::string& saveDir)
{
    TForm1& f = game.Form();
    LeaveToNothing(f);
    f.EnterState(gsMainMenu);
    f.MainStartGameClick();
    if (GameState != gsRace) {
        std::printf("  full race frame not measured: the race does not start\n");
        return;
    }
    // Crashes put the bike back on the road; the game must not end while measuring.
    Lives = 1000;
    char what[64];
    std::snprintf(what, sizeof what, "race frame, level %d", Level);
    std::printf("  level %d: %d pieces, %d waypoints\n", Level, Track.Count + 1, f.FWaypointCount);
    PrintFrames(what, RideAndTime(game));
    if (!saveDir.empty())
        game.SaveFrame(saveDir + "/full-race-level1-" + f.OmegaScreen1.RendererName() + ".png");

    // On to the first level with the longest track, as the race-over's next button goes.
    LeaveToNothing(f);
    // The track stops growing at 250 pieces (level 11).
    while (f.FTrackLength < 250) {
        Level += 1;
        f.AdvanceDifficulty();
    }
    f.EnterState(gsRace);
    Lives = 1000;
    std::snprintf(what, sizeof what, "race frame, level %d", Level);
    std::printf("  level %d: %d pieces, %d waypoints\n", Level, Track.Count + 1, f.FWaypointCount);
    PrintFrames(what, RideAndTime(game));
    if (!saveDir.empty())
        game.SaveFrame(saveDir + "/full-race-longest-" + f.OmegaScreen1.RendererName() + ".png");
    std::printf("  aim: under 25 %% of the budget on OpenGL, within it on the software renderer\n");
    std::fflush(stdout);
}
