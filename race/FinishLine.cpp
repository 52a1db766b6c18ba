/*
 * Adding up the track's piece shifts fixes where an unseen rectangle stands, and from then on it
 * drifts with the bike until the two touch. Each update must move the line first, then set the
 * station picture and the turned corners from it, and test the crossing last. The first touch
 * while the bike is armed ends the racing and stops the clock through the form's shared fields.
 */
#include "race/FinishLine.h"

#include <cmath>
#include <numbers>

#include "race/TPlayer.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

namespace {
constexpr double DegToRad = std::numbers::pi / 180.0;
}

TFLineImage::TFLineImage(TOmegaSprite& engine, float X, float Y) : TSprite(engine)
{
    SetImage(Form1->GameImageList, "zapravka");
    Name = "inplace";
    PatternIndex = 0;
    OriginX = 0.5f;
    OriginY = 0.5f;
    Z = 29;
    this->X = X;
    this->Y = Y;
}

void TFLineImage::DoMove(double) {}

TFinishLine::TFinishLine(TOmegaSprite& engine, double X, double Y, double Angle) : TSprite(engine)
{
    SetImage(Form1->GameImageList, "fline");
    Name = "fline";
    PatternIndex = 0;
    this->Angle = static_cast<float>(Angle);
    OriginX = 0.5f;
    OriginY = 0.5f;
    this->X = static_cast<float>(X - Width / 2);
    this->Y = static_cast<float>(Y - Height / 2);
    Z = 60;
    Visible = false;
    // Corner directions seen from the centre, in the cyclic order the quad test needs: lower left,
    // upper left, upper right, lower right. A square picture gives a = 45 and the angles 135,
    // -135, -45, 45. A zero width takes 90 to avoid the division.
    const double a = (Width != 0) ? std::atan(static_cast<double>(Height) / Width) / DegToRad : 90.0;
    CornerAngles = {180 - a, a - 180, -a, a};
    Picture = new TFLineImage(engine, static_cast<float>(X), static_cast<float>(Y - 130));
}

void TFinishLine::DoMove(double)
{
    TForm1& f = *Form1;
    TPlayer* bike = f.FPlayer;
    if (!bike) return;
    // Scroll and knock are stored in two float steps, as in FollowWorld, so the line rounds like
    // the sprites that use it.
    X = static_cast<float>(X + bike->ScrollX);
    Y = static_cast<float>(Y + bike->ScrollY);
    X = static_cast<float>(X + bike->KnockX);
    Y = static_cast<float>(Y + bike->KnockY);
    // The station stands 105 px left of and 130 px above the line's centre.
    if (Picture) {
        Picture->X = X + Width / 2 - Picture->Width / 2 - 105;
        Picture->Y = Y + Height / 2 - Picture->Height / 2 - 130;
    }
    UpdateCorners();
    CheckCrossing();
}

void TFinishLine::UpdateCorners()
{
    const double mx = X + Width / 2.0;
    const double my = Y + Height / 2.0;
    const double r = std::sqrt((Width / 2.0) * (Width / 2.0) + (Height / 2.0) * (Height / 2.0));
    for (int k = 0; k < 4; ++k) {
        const double t = (Angle + CornerAngles[k]) * DegToRad;
        Corners[k].X = mx + r * std::cos(t);
        Corners[k].Y = my + r * std::sin(t);
    }
}

void TFinishLine::CheckCrossing()
{
    TForm1& f = *Form1;
    TPlayer* bike = f.FPlayer;
    if (!bike || !bike->FinishArmed) return;
    if (!QuadsOverlap(Corners, bike->Corners)) return;
    bike->FinishArmed = false;   // the line counts once
    bike->Racing = false;
    f.FRaceFinished = true;
    f.RaceTimer.SetEnabled(false);
    f.FinishTicks = 0;
}

void TForm1::PlaceFinishLine()
{
    // Y falls by 300 per piece. With Count 72 the loop covers pieces 0 to 62, so the line's centre
    // ends 150 + 18900 + 450 = 19500 px above FStartY.
    double x = FStartX;
    double y = FStartY - 150;
    for (int i = 0; i <= Track.Count - 10; ++i) {
        y -= 300;
        x += Track.AxisShift(Track.TypeAt(i));
    }
    new TFinishLine(OmegaSprite1, x, y - 450, 0);
}
