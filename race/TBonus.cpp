/*
 * Runs the obstacles on the road, from puddles and bombs to boxes and cans, with Kind selecting
 * picture, animation and effect. Each update animates and pushes the obstacle, rebuilds its
 * corners, tests them against the bike's and then follows the world. A hit changes the bike
 * through Form1->FPlayer and may leave a push, a spin or the Struck flag on the obstacle, which
 * the next updates play out.
 */
#include "race/TBonus.h"

#include <cmath>
#include <cstdlib>

#include "platform/Random.h"
#include "race/Angles.h"
#include "race/TCarTen.h"
#include "race/TExplose.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

// Plays a sound unless it is still playing (a puddle touched frame after frame).
void PlayOnce(const char* name) {
    if (TSoundListItem* sound = Form1->Sound3D.FindSound(name))
        if (!sound->IsPlaying()) sound->Play();
}

} // namespace

TBonus::TBonus(TOmegaSprite& engine, float X, float Y, int Kind) : TSprite(engine) {
    TForm1& f = *Form1;
    Name = "bonus";
    PatternIndex = 0;
    this->Kind = Kind;
    AnimTicks = 1;
    Angle = 0;
    Struck = false;

    const char* picture = nullptr;
    switch (Kind) {
    case 0: {
        const int r = Random(100);
        // Rolls below 34 give the first picture, 34 to 70 the second and the rest the third, the
        // only one that does not make the bike skid.
        if (r < 34) {
            picture = "luga";
            CausesSkid = true;
        } else if (r < 71) {
            picture = "kolodec2";
            CausesSkid = true;
        } else {
            picture = "kolodec1";
            CausesSkid = false;
        }
        break;
    }
    case 1: picture = "bomb"; break;
    case 2: picture = "shipi"; break;
    case 3: picture = "barier"; break;
    case 4: picture = Random(10) > 5 ? "boxes" : "boxes2"; break;
    case 5: picture = "mark"; break;
    case 6: picture = "can1"; break;
    case 7: picture = "can2"; break;
    default: break;
    }
    if (picture) SetImage(f.GameImageList, picture);
    if (Kind == 1) Angle = static_cast<float>(Random(40) - 20);
    if (Kind == 3 || Kind == 4)
        LastFrame = 4;
    else if (Kind >= 5 && Kind <= 7)
        LastFrame = 5;
    else
        LastFrame = 0;

    // The size is read only after SetImage, because the X and Y passed in are the centre and the
    // members hold the top-left corner.
    const double W = Width, H = Height;
    this->X = static_cast<float>(X - W / 2);
    this->Y = static_cast<float>(Y - H / 2);
    OriginX = 0.5f;
    OriginY = 0.5f;
    Z = 31;
    Corners = {{{X - W / 2, Y + H / 2}, {X - W / 2, Y - H / 2}, {X + W / 2, Y - H / 2},
                {X + W / 2, Y + H / 2}}};
}

// The square on the circle through the box's corners; it does not turn with the sprite.
void TBonus::UpdateCorners() {
    const double W = Width, H = Height;
    // A 40 by 30 picture has R = 25, so its corners lie about 17.7 px from the centre both ways.
    // The constructor's plain box therefore lasts only until the first update.
    const double R = std::sqrt((W / 2) * (W / 2) + (H / 2) * (H / 2));
    const double cx = X + W / 2, cy = Y + H / 2;
    const double angles[4] = {135, -135, -45, 45};
    for (int k = 0; k < 4; ++k) {
        Corners[k].X = cx + R * CosDeg(angles[k]);
        Corners[k].Y = cy + R * SinDeg(angles[k]);
    }
}

void TBonus::DoMove(double) {
    if (Kind != 3) {
        if (PushSpeed > 0) {
            // The first tile change comes on the fifth update and later ones every fourth, since
            // the counter is set to 1 and raised again in the same pass.
            if (AnimTicks % 5 == 0) {
                PatternIndex = PatternIndex < LastFrame ? PatternIndex + 1 : 0;
                AnimTicks = 1;
            }
            AnimTicks += 1;
        }
        // The spin fades by 0.1 an update and stops near 0.2 instead of swinging around zero. A
        // start of 3.0 turns the obstacle by about 46 degrees in all.
        if (std::fabs(SpinRate) > 0.2) {
            Angle = static_cast<float>(Angle + SpinRate);
            if (SpinRate > 0.2)
                SpinRate -= 0.1;
            else
                SpinRate += 0.1;
        }
    } else if (Struck && PatternIndex < LastFrame) {
        // The barrier breaks once and stays broken.
        if (AnimTicks % 5 == 0) {
            PatternIndex += 1;
            AnimTicks = 1;
        }
        AnimTicks += 1;
    }

    if (PushSpeed > 0) {
        X = static_cast<float>(X + CosDeg(PushAngle) * PushSpeed);
        Y = static_cast<float>(Y + SinDeg(PushAngle) * PushSpeed);
        // Ends on exactly 0, never below it: Hit compares PushSpeed with 0 to tell a resting
        // obstacle from one still sliding.
        if (PushSpeed > 0.03)
            PushSpeed -= 0.01;
        else
            PushSpeed = 0;
    }

    // The corners must follow the push and precede the hit test, or the bike would be checked
    // against last update's place.
    UpdateCorners();
    CheckPlayerHit();
    FollowWorld(*this);
    if (Y > 2000) Dead();
}

void TBonus::CheckPlayerHit() {
    const TPlayer* bike = Form1->FPlayer;
    // An obstacle whose picture is missing cannot be seen, so it does not act either.
    if (!bike || !Image) {
        Touching = false;
        return;
    }
    Touching = QuadsOverlap(Corners, bike->Corners);
    // Touching is recorded for an invulnerable bike too; only the effect is held back. Hit runs
    // again on every update the overlap lasts, so its cases have to bear repetition.
    if (Touching && !bike->Invulnerable) Hit();
}

void TBonus::Hit() {
    TForm1& f = *Form1;
    TPlayer& P = *f.FPlayer;
    const double S = P.Speed;
    const double D = P.Direction;

    switch (Kind) {
    case 0:
        if (CausesSkid) {
            PlayOnce("skid");
            P.Skidding = true;
            // Each touched update shifts the direction afresh, so the drift adds up: from -90, a
            // draw of 15 gives -85, and the next draw starts from there.
            P.Direction = D - 10 + Random(20);
        }
        break;
    case 1:
        new TExplose(f.OmegaSprite1, 396.0, 450.0, 1);
        f.PlaySound("exp");
        // Health is read before the 40 points are taken below, so a bike at exactly 40 is not sent
        // spinning.
        if (P.Health > 40) {
            P.OriginX = 0.5f;
            P.OriginY = 0.5f;
            if (P.Shadow) {
                P.Shadow->OriginX = 0.5f;
                P.Shadow->OriginY = 0.5f;
            }
            if (Random(10) > 5)
                P.SpinRate = Random(5) + 10;
            else
                P.SpinRate = -10 - Random(5);
            P.Spinning = true;
        }
        Dead();
        P.Damage(40);
        break;
    case 2:
        // Without this guard every touched update would halve the speed again, 8 to 4 to 2, and
        // restart the 400 ticks.
        if (!P.Punctured) {
            P.Punctured = true;
            P.PunctureTicks = 400;
            P.Speed = P.Speed / 2;
            P.MaxSpeed = P.MaxSpeed / 2;
            P.Accel = P.Accel / 2;
            P.Grip = P.Grip / 3;
            f.PlaySound("sweep");
        }
        break;
    case 3:
        if (PatternIndex == 0 && PushSpeed == 0) f.PlaySound("woodbreak");
        Struck = true;
        // A barrier takes a fifth of the bike's speed, the lighter obstacles below half: at speed
        // 10 that is 2 against 5.
        PushSpeed = S / 5;
        PushAngle = D - 20 + Random(40);
        if (Random(40) > 30) P.Damage(1);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        Struck = true;
        // Checked before PushSpeed is set, so the sound marks a knock from rest and stays quiet
        // while the obstacle is sliding.
        if (PushSpeed == 0) {
            if (Kind == 4)
                f.PlaySound("woodbreak");
            else if (Kind == 6 || Kind == 7)
                f.PlaySound("metalbreak");
        }
        PushSpeed = S / 2;
        SpinRate = Random(10) > 5 ? 3.0 : -3.0;
        PushAngle = D - 20 + Random(40);
        if (Random(40) > 30) P.Damage(1);
        break;
    default:
        break;
    }
}
