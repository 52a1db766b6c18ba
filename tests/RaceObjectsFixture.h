#pragma once
// A game form with the race pictures loaded and the race's tables written,
// but no window and no race: the tests create game objects themselves and
// drive their updates one by one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Random.h"
#include "race/TEnemyLines.h"
#include "race/TPlayer.h"
#include "race/Track.h"
#include "race/VehicleTypes.h"
#include "shell/Unit_pr.h"

class RaceObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Form = std::make_unique<TForm1>();
        if (LoadPictures) {
            const std::string list = std::string(KESTRUN_GAME_DIR) + "/Data/data2.oil";
            ASSERT_TRUE(Form->GameImageList.LoadFromFile(list)) << Form->GameImageList.LastError;
        }
        InitVehicleTypes();
        InitLaneTable();
        InitPieceGeometry();
        GameState = gsRace;
        KeysDown.fill(false);
        KeysReleased.fill(false);
        rtl::RandSeed = 1;
    }

    void TearDown() override { Form.reset(); }

    TOmegaSprite& Engine() { return Form->OmegaSprite1; }

    // The bike where the race puts it, as the form's player.
    TPlayer& MakeBike(double x = 396, double y = 460) {
        Form->FPlayer = new TPlayer(Engine(), x, y, "player", -90);
        return *Form->FPlayer;
    }

    // A straight one-lane road up the screen, a waypoint every 300 px, the
    // spawn lines on it and no opponents yet.
    void LayStraightRoad() {
        TForm1& f = *Form;
        f.FWaypointCount = 12;
        for (int k = 1; k <= f.FWaypointCount; ++k) f.FWaypoints[k] = TWaypoint{400, 600.0 - 300 * k, 0};
        f.FEnemyLines = new TEnemyLines(Engine(), 400, 0);
        f.FEnemyCount = 0;
        f.FEnemySlotUsed.fill(false);
    }

    template <class T>
    int CountOf() {
        int n = 0;
        for (TSprite* s : Engine().Sprites())
            if (!s->IsDead && dynamic_cast<T*>(s)) ++n;
        return n;
    }

    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (TSprite* s : Engine().Sprites())
            if (!s->IsDead)
                if (T* t = dynamic_cast<T*>(s)) out.push_back(t);
        return out;
    }

    bool LoadPictures = true;
    std::unique_ptr<TForm1> Form;
};
