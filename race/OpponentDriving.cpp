// The opponents' frame: lights and siren, the world scroll, decisions,
// firing, their own simple physics, dust and smoke, contacts and removal.
#include <cmath>

#include "platform/OmegaImageList.h"
#include "platform/Random.h"
#include "race/Angles.h"
#include "race/Geometry.h"
#include "race/TArrow.h"
#include "race/TBonusImage.h"
#include "race/TDim.h"
#include "race/TEnemyCar.h"
#include "race/TExplose.h"
#include "race/TFireSmoke.h"
#include "race/TPlamya.h"
#include "race/TPlayer.h"
#include "race/TPoliceLight.h"
#include "shell/Unit_pr.h"

// One frame of an opponent. The order matters: the look-ahead and the lane choice leave requests
// that Steer uses up, the movement follows, and the corners and sensors are rebuilt from the new
// position before the contacts are tested.
void TEnemyCar::DoMove(double) {
    TForm1& f = *Form1;
    const double W = Width, H = Height;

    if (Kind == 6) {
        if (Lights[0]) {
            // The two lights sit on a circle around a point inside the picture, at LightAngle to
            // either side of the heading.
            Lights[0]->X = static_cast<float>(X + 0.15 * W + LightRadius * CosDeg(Heading + LightAngle));
            Lights[0]->Y = static_cast<float>(Y + H * OriginY + LightRadius * SinDeg(Heading + LightAngle));
        }
        if (Lights[1]) {
            Lights[1]->X = static_cast<float>(X + 0.15 * W + LightRadius * CosDeg(Heading - LightAngle));
            Lights[1]->Y = static_cast<float>(Y + H * OriginY + LightRadius * SinDeg(Heading - LightAngle));
        }
        if (Slot - 50 < Y && Y < 600 && !Wrecked) {
            // The frame that plays the sound resets the count without adding to it, so the siren
            // repeats every 61 frames.
            if (SirenTicks == 60) {
                f.PlaySound("siren");
                SirenTicks = 0;
            } else {
                SirenTicks += 1;
            }
        }
    }

    FollowWorld(*this);

    if (Active) {
        LookAhead();
    } else {
        // The count passes 15 and 20 once each and stops at 30, so a wreck gives two explosions,
        // scattered around its pivot.
        if (WreckTicks == 15 || WreckTicks == 20) {
            const double ex = PivotX() - 20 + Random(40);
            const double ey = PivotY() - 60 + Random(40);
            new TExplose(Engine, ex, ey, 1);
        }
        if (WreckTicks < 30) WreckTicks += 1;
    }

    ChooseLane();
    Steer();

    if ((PatternIndex == 4 || Kind == 6) && Active && 0 < Y && Y < 600) {
        // The count goes on to 1 in the frame of the shot, so shots are FireInterval frames apart.
        // It stands still while the opponent is off the screen.
        if (FireCooldown == FireInterval) {
            Fire();
            FireCooldown = 0;
        }
        FireCooldown += 1;
    }

    // At half acceleration behind the crash and the time's-up overlay.
    Throttle = GameState == gsRace ? 1.0 : 0.5;

    // Movement follows Direction, not Heading, which is what lets the body point away from its
    // path in a slide.
    X = static_cast<float>(X + CosDeg(Direction) * Speed);
    Y = static_cast<float>(Y + SinDeg(Direction) * Speed);

    // Friction takes a share of the speed, so a steady push leads to a steady speed: with
    // Acceleration 0.1, Throttle 1 and Friction 0.05 it settles at 2.28.
    Speed = Speed + 1.2 * Acceleration * Throttle;
    Speed = Speed - Friction * Speed;
    if (Skidding) Speed = Speed - SkidFriction * Speed;

    // The picture is turned 90 degrees from the heading, so an offset of 90 from Angle points
    // straight ahead. The sensors rely on this.
    Angle = static_cast<float>(Heading - 90);
    const double S = Angle;

    if (Skidding && Speed > 2.0) {
        if (DustTicks % 5 == 0) {
            new TDim(Engine, X + W / 2 + WheelRadius * CosDeg(S + WheelAngle1),
                     Y + H / 2 + WheelRadius * SinDeg(S + WheelAngle1));
            new TDim(Engine, X + W / 2 + WheelRadius * CosDeg(S + WheelAngle2),
                     Y + H / 2 + WheelRadius * SinDeg(S + WheelAngle2));
            DustTicks = 0;
        }
        DustTicks += 1;
    }

    // The travel direction follows the heading; no snapping, it may step past.
    if (!Skidding) {
        const double gap = Direction - Heading;
        // A gap of more than 5 degrees closes at the vehicle's own rate, a smaller one by 1.1. A
        // gap of 0.5 thus becomes -0.6 and swings back in the next frame.
        const double step = std::fabs(gap) > 5 ? TurnRate * Grip : 1.1;
        if (gap > 0) Direction -= step;
        else if (gap < 0) Direction += step;
    }
    // A skid lasts one frame unless it is set again.
    Skidding = false;

    PlaceArrows();

    UpdateCorners();
    UpdateSensors();
    CheckCollisions();

    if (Flame) {
        Flame->X = static_cast<float>(PivotX() - 32);
        Flame->Y = static_cast<float>(PivotY() - 32);
    }
    if (CarriesBonus && BonusIcon) {
        BonusIcon->X = static_cast<float>(PivotX() - 26);
        BonusIcon->Y = static_cast<float>(PivotY() - 21);
    }

    if (GameState != gsTimesUp && Health < MaxHealth / 2) {
        if (SmokeTicks % 3 == 0) {
            new TFireSmoke(Engine, X + 0.5 * W, Y + 0.3 * H);
            SmokeTicks = 0;
        }
        SmokeTicks += 1;
    }

    // Removal comes last, after every use of the opponent's own fields in this frame.
    if (Y > 1100 || Y < -2200) Remove();
}

// All contacts are recorded before the first bump. A count of 1 means this opponent is alone, so
// the slots are not searched.
void TEnemyCar::CheckCollisions() {
    TForm1& f = *Form1;
    if (f.FEnemyCount != 1) {
        for (int s = 0; s < 20; ++s) {
            Contact[s] = false;
            if (s != Slot && f.FEnemySlotUsed[s] && f.FEnemies[s] &&
                QuadsOverlap(Corners, f.FEnemies[s]->Corners))
                Contact[s] = true;
        }
        for (int s = 0; s < 20; ++s)
            if (Contact[s]) Bump(s);
    }
    // PlayerContact is recorded even when the bike is invulnerable; only the bump is left out.
    PlayerContact = f.FPlayer && QuadsOverlap(Corners, f.FPlayer->Corners);
    if (PlayerContact && !f.FPlayer->Invulnerable) Bump(-1);
}

// Steps away from the other vehicle and turns a little toward its travel.
void TEnemyCar::Bump(int Other) {
    // Other is a slot number, or -1 for the bike. Only this vehicle is moved.
    TForm1& f = *Form1;
    const TCar* o = Other == -1 ? static_cast<const TCar*>(f.FPlayer)
                                : (Other >= 0 && Other < 20 ? f.FEnemies[Other] : nullptr);
    if (!o) return;
    const double e1x = CosDeg(Direction) * Speed, e1y = SinDeg(Direction) * Speed;
    const double e2x = CosDeg(o->Direction) * o->Speed, e2y = SinDeg(o->Direction) * o->Speed;

    const double k1x = X + Width / 2.0, k1y = Y + Height / 2.0;
    const double k2x = o->X + o->Width / 2.0, k2y = o->Y + o->Height / 2.0;
    double nx = 1, ny = 1;
    const double len = std::hypot(k1x - k2x, k1y - k2y);
    if (len != 0) {
        nx = (k1x - k2x) / len;
        ny = (k1y - k2y) / len;
    }
    double vx = 0, vy = 0;
    if (Speed != 0) {
        vx = e1x / Speed;
        vy = e1y / Speed;
    }
    // The push is 1.5 to 3 px per unit of the direction away from the other, and strongest along
    // the line of travel. Driving straight up with the other directly to the right, it moves 1.5
    // px left.
    X = static_cast<float>(X + 3 * nx * (std::fabs(vx) / 2 + 0.5));
    Y = static_cast<float>(Y + 3 * ny * (std::fabs(vy) / 2 + 0.5));

    // The sign tells which way the other's travel is turned from this one's. Going up while the
    // other goes right gives a positive value and a turn of +1.5, to the right. Direction and
    // Heading turn together, so the gap between them is kept.
    const double cr = e1x * e2y - e1y * e2x;
    if (cr > 0) {
        Direction += 1.5;
        Heading += 1.5;
    } else if (cr < 0) {
        Direction -= 1.5;
        Heading -= 1.5;
    }
}
