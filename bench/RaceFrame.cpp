/*
 * Measures race frames on a long track and compares them with a plain redraw of the same sprites.
 * The report drives the form's states into a level-11 race, lets the game run with Up held and
 * times 600 frames through the bench game. It then times 200 direct SDL draws of the sprite list
 * those frames left behind, and prints both against the frame budget.
 */
#include "RaceFrame.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "BenchStats.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

namespace {

void Line(const char* what, const std::vector<double>& ms) {
    const TFrameStats s = Summarise(ms);
    std::printf("  %-22s %6.3f ms median, %6.3f ms mean = %5.1f %% of the budget (%zu frames)\n", what,
                s.Median, s.Mean, s.BudgetShare(), s.Count);
}

// The same sprites the engine drew last, each drawn with one SDL_RenderCopyEx
// from its picture, rotated anew every frame, then presented.
double NaiveFrame(TForm1& f) {
    SDL_Renderer* renderer = f.OmegaScreen1.Renderer();
    const auto t0 = std::chrono::steady_clock::now();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (TSprite* s : f.OmegaSprite1.Sprites()) {
        // Dead, hidden or pictureless sprites are passed over, so they add nothing to the naive
        // cost.
        if (s->IsDead || !s->Visible || !s->Image || !s->Image->Texture()) continue;
        TImageListItem& img = *s->Image;
        if (img.CellWidth <= 0 || img.CellHeight <= 0) continue;
        const int count = img.TileCount();
        // The index is clamped into the picture's tiles; a count of zero still gives tile 0.
        const int tile = std::clamp(s->PatternIndex, 0, std::max(count - 1, 0));
        const int cols = img.Width / img.CellWidth;
        // Tiles are numbered row by row: with 4 columns, tile 5 is column 1, row 1.
        const SDL_Rect src{(tile % cols) * img.CellWidth, (tile / cols) * img.CellHeight,
                           std::min(img.TileWidth, img.CellWidth), img.CellHeight};
        // Scaling keeps the origin point fixed. With Width 100, OriginX 0.5 and ScaleX 0.5 the
        // left edge moves to X + 25, the width becomes 50 and the centre below is 25, so the pivot
        // stays at X + 50.
        const SDL_FRect dst{s->X + s->Width * s->OriginX * (1 - s->ScaleX),
                            s->Y + s->Height * s->OriginY * (1 - s->ScaleY), s->Width * s->ScaleX,
                            s->Height * s->ScaleY};
        const SDL_FPoint centre{s->Width * s->OriginX * s->ScaleX, s->Height * s->OriginY * s->ScaleY};
        // Colour and alpha belong to the texture, which several sprites may share, so they are set
        // again before each copy.
        SDL_SetTextureColorMod(img.Texture(), static_cast<Uint8>(s->Red), static_cast<Uint8>(s->Green),
                               static_cast<Uint8>(s->Blue));
        SDL_SetTextureAlphaMod(img.Texture(), static_cast<Uint8>(s->Alpha));
        SDL_SetTextureBlendMode(img.Texture(), SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer, img.Texture(), &src, &dst, s->Angle, &centre,
                          s->MirrorX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

void ReportRaceFrame(TBenchGame& game, const std::string& saveDir) {
    TForm1& f = game.Form();
    // Into a race as the menu's start button does, then on to level 11 as the
    // race-over screen's "next" does ten times.
    f.LeaveState(GameState);
    f.EnterState(gsMainMenu);
    f.MainStartGameClick();
    if (GameState != gsRace) {
        std::printf("  race frame   not measured: the race does not start\n");
        return;
    }
    f.LeaveState(gsRace);
    for (int i = 0; i < 10; ++i) {
        Level += 1;
        f.AdvanceDifficulty();
    }
    f.EnterState(gsRace);
    Lives = 1000;   // crashes come back to the road; the game never ends here
    std::printf("  level %d: track of %d pieces, %d waypoints\n", Level, Track.Count + 1,
                f.FWaypointCount);

    game.Frames(301);   // the countdown
    Application.InjectKey(vk::Up, true);
    game.Frames(200);   // up to speed, turned tiles made
    int sprites = 0, turned = 0;
    std::vector<double> race;
    // Six batches of 100 let the sprite count be sampled between timed runs, so the printed
    // maximum is the highest of six samples.
    for (int i = 0; i < 6; ++i) {
        const std::vector<double> part = game.TimeFrames(100);
        race.insert(race.end(), part.begin(), part.end());
        sprites = std::max(sprites, f.OmegaSprite1.Count());
    }
    // Whole turns count as upright: 360 degrees leaves no remainder, 450 leaves 90.
    for (TSprite* s : f.OmegaSprite1.Sprites())
        if (s->Visible && s->Image && std::fmod(s->Angle, 360.0f) != 0) ++turned;
    if (!saveDir.empty())
        game.SaveFrame(saveDir + "/race-" + f.OmegaScreen1.RendererName() + ".png");

    std::vector<double> naive;
    // The application is not pumped here, so the sprites stand still and each pass draws the same
    // scene.
    for (int i = 0; i < 200; ++i) naive.push_back(NaiveFrame(f));
    // The injected key is released so that it does not stay held after this report.
    Application.InjectKey(vk::Up, false);

    std::printf("  %d sprites at most, %d of them turned in the last frame\n", sprites, turned);
    Line("race frame", race);
    Line("naive RenderCopyEx", naive);
    std::printf("  aim: a race frame under 25 %% of the budget on OpenGL, under 100 %% in software\n");
    std::fflush(stdout);
}
