#include "race/Dashboard.h"

#include <cmath>

#include "platform/Text.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

// The remaining time in the unit of the fuel bar: the hundredths are added as they are.
int TimeLeftUnits()
{
    const TForm1& f = *Form1;
    return f.FTimeLeftMin * 60000 + f.FTimeLeftSec * 1000 + f.FTimeLeftHundredths;
}

// The picture of `name` from the race pictures, its tile size and its name.
void TakeRacePicture(TSprite& s, const std::string& name)
{
    s.SetImage(Form1->GameImageList, name);
    s.Name = name;
    s.PatternIndex = 0;
}

// The picture of `name` with its top-left corner at (x, y), on layer z.
void PlaceRacePicture(TSprite& s, const std::string& name, double x, double y, int z)
{
    TakeRacePicture(s, name);
    s.X = static_cast<float>(x);
    s.Y = static_cast<float>(y);
    s.Z = z;
}

// The picture of `name` centred on (x, y) and turning about its middle, on layer z.
void CentreRacePicture(TSprite& s, const std::string& name, double x, double y, int z)
{
    TakeRacePicture(s, name);
    s.X = static_cast<float>(x - s.Width / 2);
    s.Y = static_cast<float>(y - s.Height / 2);
    s.OriginX = 0.5f;
    s.OriginY = 0.5f;
    s.Z = z;
}

} // namespace

// ---- Static faces ----

TPanel::TPanel(TOmegaSprite& engine, double x, double y, int kind) : TSprite(engine), Kind(kind)
{
    PlaceRacePicture(*this, kind == 0 ? "speeder" : "speeder_under", x, y, kind == 0 ? 480 : 478);
}

void TPanel::DoMove(double) {}

// ---- Bars ----

TBar::TBar(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    PlaceRacePicture(*this, "healthbar", x, y, 479);
    FullWidth = Width - 1;
}

void TBar::DoMove(double)
{
    const TPlayer* bike = Form1->FPlayer;
    if (!bike || !Image) return;
    Image->TileWidth = static_cast<int>(text::RoundHalfEven(bike->Health / 100.0 * FullWidth + 1));
}

TFuelBar::TFuelBar(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    PlaceRacePicture(*this, "fuelbar", x, y, 479);
    FullWidth = Width - 1;
}

void TFuelBar::DoMove(double)
{
    TForm1& f = *Form1;
    f.FTimeLeftTotalMs = TimeLeftUnits();
    if (f.FTimeLimitTotalMs == 0 || !Image) return;
    const double share = static_cast<double>(f.FTimeLeftTotalMs) / f.FTimeLimitTotalMs;
    const int w = static_cast<int>(text::RoundHalfEven(share * FullWidth + 1));
    // At the start, and when extra time lifts the time to the limit, the bar keeps its width.
    if (w < FullWidth) Image->TileWidth = w;
}

// ---- Needle and lamps ----

TSpeedArrow::TSpeedArrow(TOmegaSprite& engine, double x, double y, double fullSpeed,
                         double fullReverse)
    : TSprite(engine), FullSpeed(fullSpeed), FullReverse(fullReverse)
{
    TakeRacePicture(*this, "speedarrow");
    X = static_cast<float>(x - Width / 2);
    Y = static_cast<float>(y - 0.9 * Width);
    OriginX = 0.5f;
    OriginY = 0.8f;
    Z = 510;
}

void TSpeedArrow::DoMove(double)
{
    const TPlayer* bike = Form1->FPlayer;
    if (!bike) return;
    const double s = bike->Speed;
    double r = 0;
    // Reversing swings the needle up the same scale; a zero scale shows rest.
    if (s >= 0) {
        if (FullSpeed != 0) r = s / FullSpeed;
    } else {
        if (FullReverse != 0) r = std::fabs(s) / -FullReverse;
    }
    if (r < 1.36)
        Sweep = 197 * r;
    else
        Sweep = 267.92;
    Angle = static_cast<float>(Sweep - 495);
}

TRadarArrow::TRadarArrow(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    CentreRacePicture(*this, "backlight", x, y, 510);
}

void TRadarArrow::DoMove(double)
{
    const TPlayer* bike = Form1->FPlayer;
    if (!bike) return;
    Visible = bike->Speed < 0;
}

TFuelLamp::TFuelLamp(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    CentreRacePicture(*this, "fuellamp", x, y, 510);
    Visible = false;
}

void TFuelLamp::DoMove(double)
{
    if (TimeLeftUnits() <= 10000) {
        if (BlinkTicks % 15 == 0) {
            Visible = !Visible;
            BlinkTicks = 1;
        }
        BlinkTicks += 1;
    } else {
        // The counter keeps its value: after extra time the blink resumes where it stopped.
        Visible = false;
    }
}

// ---- Weapon and shield ----

TPanelWeapones::TPanelWeapones(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    PlaceRacePicture(*this, "panelweapones", x, y, 510);
    if (const TPlayer* bike = Form1->FPlayer) PatternIndex = bike->Weapon;
}

void TPanelWeapones::DoMove(double)
{
    if (const TPlayer* bike = Form1->FPlayer) PatternIndex = bike->Weapon;
}

TPanelShield::TPanelShield(TOmegaSprite& engine, double x, double y) : TSprite(engine)
{
    PlaceRacePicture(*this, "panelshield", x, y, 505);
}

void TPanelShield::DoMove(double)
{
    if (const TPlayer* bike = Form1->FPlayer) Visible = bike->Shield;
}

// ---- Start captions ----

TWords::TWords(TOmegaSprite& engine, int kind) : TSprite(engine), Kind(kind)
{
    SetImage(Form1->GameImageList, "r_s_g");
    PatternIndex = kind;
    Name = "bonusimage";
    X = 400 - Width / 2;
    Y = 300 - Height / 2;
    OriginX = 0.5f;
    OriginY = 0.5f;
    ScaleX = 0.5f;
    ScaleY = 0.5f;
    Alpha = 100;
    Z = 851;
}

void TWords::DoMove(double)
{
    Ticks += 1;
    if (Ticks > 0 && Ticks < 50) {
        // Grow in.
        if (ScaleX < 1.0f) ScaleX += 0.01f;
        if (ScaleY < 1.0f) ScaleY += 0.01f;
        if (Alpha < 255) Alpha += 3;
    } else if (Ticks > 60 && Ticks < 100) {
        // Shrink away; 50..60 hold.
        if (ScaleX > 0.2f) ScaleX -= 0.02f;
        if (ScaleY > 0.2f) ScaleY -= 0.02f;
        if (Alpha > 10) Alpha -= 8;
    }
    if (Ticks == 100) Dead();
}
