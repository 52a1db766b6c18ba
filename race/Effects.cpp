// The race's visual effects: dust, explosions, smoke, muzzle flashes and the
// smoke of a damaged car. Each counts its own updates and ends itself.
#include "platform/Random.h"
#include "race/TDim.h"
#include "race/TExplose.h"
#include "race/TFire.h"
#include "race/TFireSmoke.h"
#include "race/TPlayer.h"
#include "race/TSmoke.h"
#include "shell/Unit_pr.h"

namespace {

// The picture of the effect, centred on (X, Y). A name the list lacks leaves
// the effect without a picture: it draws nothing but still runs out.
void PlaceEffect(TSprite& s, const char* picture, double X, double Y) {
    if (picture) s.SetImage(Form1->GameImageList, picture);
    const double W = s.Width, H = s.Height;
    s.X = static_cast<float>(X - W / 2);
    s.Y = static_cast<float>(Y - H / 2);
    s.PatternIndex = 0;
    s.Visible = true;
}

// An explosion or a muzzle flash: above the vehicles, bright, at full size.
void PlaceFlash(TSprite& s, const char* picture, const char* name, double X, double Y) {
    PlaceEffect(s, picture, X, Y);
    s.Name = name;
    s.Z = 500;
    s.Alpha = 230;
    s.Red = s.Green = s.Blue = 255;
    s.ScaleX = s.ScaleY = 1.0f;
    s.OriginX = s.OriginY = 0.5f;
}

// A smoke puff of the named picture and name: a grey of greyBase + Random(greyRange), upright.
void PlacePuff(TSprite& s, const char* name, double X, double Y, int z, int greyBase, int greyRange,
               float scale) {
    PlaceEffect(s, name, X, Y);
    s.Name = name;
    s.Z = z;
    s.Alpha = 200;
    const int g = greyBase + Random(greyRange);
    s.Red = s.Green = s.Blue = g;
    s.ScaleX = s.ScaleY = scale;
    s.OriginX = s.OriginY = 0.5f;
    s.Angle = 0;
}

// The frames one by one, a step every period updates; gone after lastFrame.
void PlayFramesOnce(TSprite& s, int& AnimTicks, int period, int lastFrame) {
    if (AnimTicks % period == 0) {
        if (s.PatternIndex == lastFrame)
            s.Dead();
        else
            s.PatternIndex += 1;
        AnimTicks = 1;
    }
    AnimTicks += 1;
}

// Smoke keeps 30 % of the world's movement and wanders sideways by Random(jitter) - 1.5.
void DriftSmoke(TSprite& s, int jitter) {
    const TPlayer* p = Form1->FPlayer;
    if (!p) return;
    s.X = static_cast<float>(s.X + 0.3 * p->ScrollX + p->KnockX);
    s.X = static_cast<float>(s.X + Random(jitter) - 1.5);
    s.Y = static_cast<float>(s.Y + 0.3 * p->ScrollY + p->KnockY);
}

// One growth step of a smoke puff: larger, fainter by fade, gone once faint.
void GrowSmoke(TSprite& s, int& AnimTicks, int fade) {
    s.ScaleX = static_cast<float>(s.ScaleX + 0.04);
    s.ScaleY = static_cast<float>(s.ScaleY + 0.04);
    AnimTicks = 0;
    if (s.Alpha > 30)
        s.Alpha -= fade;
    else
        s.Dead();
}

} // namespace

// ---- TDim ----

TDim::TDim(TOmegaSprite& engine, double X, double Y) : TSprite(engine) {
    PlaceEffect(*this, "dim", X, Y);
    Name = "arrow";
    Z = 49;
    Alpha = 200;
    Red = Green = Blue = 255;
    ScaleX = ScaleY = 0.5f;
    OriginX = 0.0f;
    OriginY = 0.5f;
    Angle = 0;
    AnimTicks = 1;
}

void TDim::DoMove(double) {
    if (const TPlayer* p = Form1->FPlayer) {
        X = static_cast<float>(X + 0.7 * p->ScrollX + p->KnockX);
        Y = static_cast<float>(Y + 0.7 * p->ScrollY + p->KnockY);
    }
    if (AnimTicks % 3 == 0) {
        if (PatternIndex == 4) {
            Dead();
        } else {
            PatternIndex += 1;
            Alpha -= 15;
        }
        AnimTicks = 0;
    }
    AnimTicks += 1;
}

// ---- TExplose ----

TExplose::TExplose(TOmegaSprite& engine, double X, double Y, int Kind) : TSprite(engine) {
    static const char* const Pictures[3] = {"explose1", "explose2", "explose3"};
    PlaceFlash(*this, Kind >= 0 && Kind < 3 ? Pictures[Kind] : nullptr, "explose", X, Y);
    Angle = static_cast<float>(Random(360));
    LastFrame = 9;
    AnimTicks = 1;
}

void TExplose::DoMove(double) { PlayFramesOnce(*this, AnimTicks, 3, LastFrame); }

// ---- TSmoke ----

TSmoke::TSmoke(TOmegaSprite& engine, double X, double Y) : TSprite(engine) {
    PlacePuff(*this, "smoke", X, Y, 49, 150, 100, 0.4f);
    AnimTicks = 1;
}

void TSmoke::DoMove(double) {
    DriftSmoke(*this, 4);
    if (AnimTicks % 3 == 0) GrowSmoke(*this, AnimTicks, 25);
    AnimTicks += 1;
}

// ---- TFire ----

TFire::TFire(TOmegaSprite& engine, double X, double Y, int Kind, double Angle)
    : TSprite(engine) {
    static const char* const Pictures[4] = {"fire1", "fire2", "fire3", "fire4"};
    PlaceFlash(*this, Kind >= 0 && Kind < 4 ? Pictures[Kind] : nullptr, "fire", X, Y);
    this->Angle = static_cast<float>(Angle);
    AnimTicks = 1;
}

void TFire::DoMove(double) { PlayFramesOnce(*this, AnimTicks, 5, 2); }

// ---- TFireSmoke ----

TFireSmoke::TFireSmoke(TOmegaSprite& engine, double X, double Y) : TSprite(engine) {
    PlacePuff(*this, "firesmoke", X, Y, 52, 180, 70, 0.5f);
    AnimTicks = 1;
}

void TFireSmoke::DoMove(double) {
    DriftSmoke(*this, 6);
    if (AnimTicks % 3 == 0) GrowSmoke(*this, AnimTicks, 15);
    AnimTicks += 1;
}
