// The dashboard: the bars, the needle, the lamps, the weapon and shield
// pictures and the start captions, each following the bike or the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/Dashboard.h"
#include "support/RaceSession.h"

using namespace race_session;

namespace {

// The cast gives null when the named sprite is of another type, so a test asserts the result
// non-null before it reads through the pointer.
template <class T> T* Find(TGameDriver& game, const char* name)
{
    return dynamic_cast<T*>(game.FindSprite(name));
}

class DashboardTest : public NewRaceTest {
protected:
    // The qualifier is needed: this member hides the namespace function of the same name, and an
    // unqualified call would find only the member, which takes three arguments.
    void SetTimeLeft(int min, int sec, int hundredths) { race_session::SetTimeLeft(f(), min, sec, hundredths); }
};

} // namespace

TEST_F(DashboardTest, HealthBarFollowsTheHealth)
{
    TBar* bar = Find<TBar>(game, "healthbar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Image, nullptr);
    EXPECT_EQ(bar->FullWidth, bar->Width - 1);
    // The drawn width is the share of FullWidth, rounded, plus 1, so a full bar shows exactly
    // Width pixels and an empty one still shows 1.
    const int whole = static_cast<int>(bar->FullWidth) + 1;
    struct TCase { int Health; int Width; };
    const TCase cases[] = {
        {100, whole},
        {50, static_cast<int>(std::nearbyint(0.5 * bar->FullWidth)) + 1},
        {1, static_cast<int>(std::nearbyint(0.01 * bar->FullWidth)) + 1},
    };
    for (const TCase& c : cases) {
        Bike(game).Health = c.Health;
        bar->DoMove(0);
        EXPECT_EQ(bar->Image->TileWidth, c.Width) << "health " << c.Health;
    }
}

TEST_F(DashboardTest, FuelBarFollowsTheTimeLeft)
{
    TFuelBar* bar = Find<TFuelBar>(game, "fuelbar");
    ASSERT_NE(bar, nullptr);
    const int whole = static_cast<int>(bar->FullWidth) + 1;
    bar->DoMove(0);
    EXPECT_EQ(bar->Image->TileWidth, whole);   // the start: whole
    EXPECT_EQ(f().FTimeLeftTotalMs, 80000);

    SetTimeLeft(0, 40, 0);
    bar->DoMove(0);
    EXPECT_EQ(bar->Image->TileWidth, static_cast<int>(std::nearbyint(0.5 * bar->FullWidth)) + 1);
    // Extra time beyond the limit keeps the width the bar had.
    SetTimeLeft(1, 30, 0);
    // 90 s is over the 80 s limit; the bar must then leave TileWidth alone, neither growing past
    // the picture nor jumping to full.
    bar->DoMove(0);
    EXPECT_EQ(bar->Image->TileWidth, static_cast<int>(std::nearbyint(0.5 * bar->FullWidth)) + 1);
    SetTimeLeft(0, 0, 0);
    bar->DoMove(0);
    EXPECT_EQ(bar->Image->TileWidth, 1);
    EXPECT_EQ(f().FTimeLeftTotalMs, 0);
    // The hundredths count as they are.
    SetTimeLeft(0, 2, 50);
    bar->DoMove(0);
    // 2 * 1000 + 50 = 2050: the last argument is added as plain milliseconds.
    EXPECT_EQ(f().FTimeLeftTotalMs, 2050);
}

TEST_F(DashboardTest, LowFuelLampBlinksWithTenSecondsOrLess)
{
    TFuelLamp* lamp = Find<TFuelLamp>(game, "fuellamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->Visible);
    // 10 s and 1 hundredth is just over the threshold: the blink counter must not advance, so it
    // stands at 1 after 40 updates.
    SetTimeLeft(0, 10, 1);
    for (int i = 0; i < 40; ++i) lamp->DoMove(0);
    EXPECT_FALSE(lamp->Visible);
    EXPECT_EQ(lamp->BlinkTicks, 1);

    SetTimeLeft(0, 10, 0);
    std::vector<int> toggles;
    bool lit = lamp->Visible;
    for (int update = 1; update <= 60; ++update) {
        lamp->DoMove(0);
        if (lamp->Visible != lit) {
            toggles.push_back(update);
            lit = lamp->Visible;
        }
    }
    // The first change takes 15 updates and the later ones 14 each (15 + 14 = 29), so from dark
    // the lamp is lit during updates 15 to 28 and 43 to 56.
    EXPECT_EQ(toggles, (std::vector<int>{15, 29, 43, 57}));

    // Extra time darkens it and its rhythm resumes where it stopped.
    const int ticks = lamp->BlinkTicks;
    SetTimeLeft(0, 30, 0);
    lamp->DoMove(0);
    EXPECT_FALSE(lamp->Visible);
    EXPECT_EQ(lamp->BlinkTicks, ticks);
}

TEST_F(DashboardTest, SpeedNeedle)
{
    TSpeedArrow* needle = Find<TSpeedArrow>(game, "speedarrow");
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->FullSpeed, Bike(game).MaxSpeed);
    EXPECT_EQ(needle->FullReverse, -2.0);
    struct TCase { double Speed; float Angle; };
    const double top = needle->FullSpeed;
    // The angle is 197 * share - 495, capped at -227.08. Full speed gives 197 - 495 = -298; 1.5
    // times that would give -199.5 and is capped. A negative speed is divided by FullReverse, so
    // -1 gives a share of 0.5 and turns the needle the same way as half speed forward.
    const TCase cases[] = {
        {0, -495.0f},
        {top, -298.0f},
        {1.5 * top, -227.08f},
        {-1, static_cast<float>(197 * 0.5 - 495)},
        {top / 2, static_cast<float>(197 * 0.5 - 495)},
        {-5, -227.08f},
    };
    for (const TCase& c : cases) {
        Bike(game).Speed = c.Speed;
        needle->DoMove(0);
        EXPECT_NEAR(needle->Angle, c.Angle, 1e-3) << "speed " << c.Speed;
    }
    // The scale is the one the needle was made with.
    Bike(game).MaxSpeed = top / 2;
    // Against the stored FullSpeed the share is 1 and the angle -298; against the halved MaxSpeed
    // it would be 2 and the needle would stand at the cap.
    Bike(game).Speed = top;
    needle->DoMove(0);
    EXPECT_NEAR(needle->Angle, -298.0f, 1e-3);
}

TEST_F(DashboardTest, ReverseLampWeaponAndShield)
{
    TRadarArrow* reverse = Find<TRadarArrow>(game, "backlight");
    TPanelWeapones* weapon = Find<TPanelWeapones>(game, "panelweapones");
    TPanelShield* shield = Find<TPanelShield>(game, "panelshield");
    ASSERT_NE(reverse, nullptr);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(shield, nullptr);
    TPlayer& bike = Bike(game);

    bike.Speed = -0.001;
    reverse->DoMove(0);
    EXPECT_TRUE(reverse->Visible);
    bike.Speed = 0;
    reverse->DoMove(0);
    EXPECT_FALSE(reverse->Visible);

    // The weapon number is the tile index itself, so the picture's tiles must stay in the order of
    // the numbers 0 to 3.
    for (int w = 0; w <= 3; ++w) {
        bike.Weapon = w;
        weapon->DoMove(0);
        EXPECT_EQ(weapon->PatternIndex, w);
    }
    bike.Shield = true;
    shield->DoMove(0);
    EXPECT_TRUE(shield->Visible);
    bike.Shield = false;
    shield->DoMove(0);
    EXPECT_FALSE(shield->Visible);
}

TEST_F(DashboardTest, StartCaptionGrowsHoldsShrinksAndEnds)
{
    // The object is read again after IsDead turns true, so ending must only mark the caption and
    // not free it inside DoMove.
    TWords* words = new TWords(f().OmegaSprite1, 1);
    EXPECT_EQ(words->Name, "bonusimage");
    EXPECT_EQ(words->PatternIndex, 1);
    EXPECT_FLOAT_EQ(words->X + words->Width / 2, 400);
    EXPECT_FLOAT_EQ(words->Y + words->Height / 2, 300);
    for (int i = 0; i < 48; ++i) words->DoMove(0);   // Ticks 2 .. 49
    EXPECT_NEAR(words->ScaleX, 0.98, 1e-4);
    EXPECT_EQ(words->Alpha, 244);
    for (int i = 0; i < 11; ++i) words->DoMove(0);   // 50 .. 60: hold
    EXPECT_NEAR(words->ScaleX, 0.98, 1e-4);
    EXPECT_EQ(words->Alpha, 244);
    for (int i = 0; i < 39; ++i) words->DoMove(0);   // 61 .. 99: shrink
    EXPECT_FALSE(words->IsDead);
    EXPECT_LT(words->ScaleX, 0.25);
    EXPECT_LE(words->Alpha, 10);
    words->DoMove(0);                                // 100: it ends
    EXPECT_TRUE(words->IsDead);
}
