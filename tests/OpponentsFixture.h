#pragma once
// A race form with a straight road, the spawn lines and opponents made to
// order: the vehicle kind and picture variant a test asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RaceObjectsFixture.h"
#include "platform/OmegaImageList.h"
#include "race/TEnemyCar.h"
#include "race/TEnemyLines.h"

namespace opponents_fixture {

constexpr int Any = -1;

class OpponentsTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        LayStraightRoad();
        TForm1& f = *Form;
        f.FCarSubtypeRange = 5;
        f.FArmedSubtypeRange = 5;
        f.FCarVariantRange = 4;
        f.FTruckVariantRange = 4;
        f.FBonusTier = 0;
        Score = 0;
    }

    // A seed whose next draws are `draws` ({n, result}, result Any for any).
    static uint32_t SeedFor(const std::vector<std::pair<int, int>>& draws) {
        for (uint32_t s = 1;; ++s) {
            rtl::RandSeed = s;
            bool all = true;
            for (const auto& [n, r] : draws)
                if (const int got = Random(n); r != Any && got != r) {
                    all = false;
                    break;
                }
            if (all) return s;
        }
    }

    // Level parameters that make ChooseEnemyKind give `category` whatever it draws.
    void ForceCategory(int category) {
        TForm1& f = *Form;
        f.FPoliceVariantRange = category == 3 ? 2 : 0;
        switch (category) {
        case 0: f.FKindThreshold1 = 1000; f.FKindThreshold2 = 1000; f.FKindThreshold3 = 1000; break;
        case 1: f.FKindThreshold1 = -1; f.FKindThreshold2 = 1000; f.FKindThreshold3 = 1000; break;
        case 2: f.FKindThreshold1 = -1; f.FKindThreshold2 = 0; f.FKindThreshold3 = 1000; break;
        default: f.FKindThreshold1 = -1; f.FKindThreshold2 = 0; f.FKindThreshold3 = 0; break;
        }
    }

    // A new opponent of vehicle kind `kind` and picture `variant` in `slot`, centred
    // on the road axis `x` and line Y `y` before its lane offset.
    TEnemyCar& MakeCar(int kind, int variant, double x = 300, double y = 200, int slot = 0) {
        std::vector<std::pair<int, int>> draws = {{1000, Any}};
        if (kind == 5) {
            ForceCategory(0);
            draws.push_back({4, variant});
        } else if (kind == 6) {
            ForceCategory(3);
            draws.push_back({2, variant});
        } else if (variant == 4) {
            ForceCategory(2);
            draws.push_back({5, kind});
        } else {
            ForceCategory(1);
            draws.push_back({5, kind});
            draws.push_back({4, variant});
        }
        rtl::RandSeed = SeedFor(draws);
        auto* car = new TEnemyCar(Engine(), x, y, "enemy", slot, -90, 3, 1, 0);
        Form->FEnemies[slot] = car;
        Form->FEnemySlotUsed[slot] = true;
        Form->FEnemyLines->LineCount[1] += 1;
        return *car;
    }

    std::vector<std::string>& Log() { return Form->Sound3D.PlayLog; }
    int Plays(const std::string& name) { return static_cast<int>(std::count(Log().begin(), Log().end(), name)); }

    // Sprites of type T created after `mark`, in creation order.
    template <class T>
    std::vector<T*> Fresh(uint64_t mark) {
        std::vector<T*> out;
        for (TSprite* s : Engine().Sprites())
            if (T* t = dynamic_cast<T*>(s); t && s->Sequence > mark) out.push_back(t);
        std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->Sequence < b->Sequence; });
        return out;
    }
    uint64_t SpriteMark() {
        uint64_t m = 0;
        for (TSprite* s : Engine().Sprites()) m = std::max(m, s->Sequence);
        return m;
    }

    static std::string PictureOf(const TSprite& s) { return s.Image ? s.Image->Name : ""; }
};

} // namespace opponents_fixture
