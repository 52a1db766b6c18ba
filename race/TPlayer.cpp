#include "race/TPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Text.h"
#include "race/Angles.h"
#include "race/Geometry.h"
#include "race/TEnemyCar.h"
#include "race/TRoadPart.h"
#include "race/TSmoke.h"
#include "shell/Unit_pr.h"

TPlayer::TPlayer(TOmegaSprite& engine, double X, double Y, const std::string& Name,
                 double Heading)
    : TCar(engine, X, Y, -1, Name, Heading, 0) {
    this->Name = "player";
    Waypoint = 1;
    BackDistance = 0;
    FinishArmed = true;
    Spinning = false;
    SpinDecay = 0.06;
    Punctured = false;
    PunctureTicks = 0;
    Firing = false;
    ExhaustTicks = 0;

    // The exhaust points straight back.
    WheelAngle1 = -90;
    WheelAngle2 = -95;

    // The bike's own quad: the rider and the bike, narrower than the picture.
    const double W = Width, H = Height, OY = 0.3;
    const double sx = this->X, sy = this->Y;
    Corners[0].X = sx + 15; Corners[0].Y = sy + 7;
    Corners[1].X = sx + 15; Corners[1].Y = sy + 78;
    Corners[2].X = sx + 45; Corners[2].Y = sy + 78;
    Corners[3].X = sx + 45; Corners[3].Y = sy + 7;
    const double side = W / 2 - 30;
    Corners[0].CornerRadius = std::sqrt(side * side + (H * OY - 14) * (H * OY - 14));
    const double rear = std::sqrt(side * side + ((1 - OY) * H - 14) * ((1 - OY) * H - 14));
    Corners[1].CornerRadius = rear;
    Corners[2].CornerRadius = rear;
    Corners[3].CornerRadius = std::sqrt(side * side + (H * OY - 15) * (H * OY - 15));
    const double c = ArcTanDeg((W - 30) * 0.5, (H - 14) * OY);
    CornerAngles = {270 - c, 100, 80, 270 + c};

    Speed = 0;
    Weapon = 0;
    MuzzleAngle = 105.0;
    FireInterval = 60;
    FireCooldown = 0;
    Shield = false;
    WeaponTicks = 0;
    ShieldTicks = 0;

    Shadow = new TCarTen(Form1->OmegaSprite1, X, Y);
}

void TPlayer::DoMove(double) {
    TForm1& f = *Form1;

    Turning = false;

    if (Invulnerable) {
        // A fallen bike does not blink and its shadow stays hidden, as in any
        // crash; the protection counts down all the same.
        if (InvulnTicks % 10 == 0 && !Fallen) {
            const bool show = !Visible;
            Visible = show;
            if (Shadow) Shadow->Visible = show;
        }
        if (InvulnTicks < InvulnLength) {
            InvulnTicks += 1;
        } else {
            Invulnerable = false;
            Visible = true;
            if (Shadow && !Fallen) Shadow->Visible = true;
        }
    }

    if (Racing) {
        if (!Spinning) ReadControls();
        if (!Turning) {
            // Lean back toward upright.
            if (LeanTicks % 6 == 0) {
                if (PatternIndex > 3)
                    PatternIndex -= 1;
                else if (PatternIndex < 3)
                    PatternIndex += 1;
                LeanTicks = 0;
            }
            LeanTicks += 1;
        }
    } else {
        // No controls: the bike coasts to a halt.
        Acceleration = 0;
        if (Speed > 0.1)
            Speed -= 0.1;
        else if (Speed < -0.1)
            Speed += 0.1;
    }

    const bool onRoad = (FrontProbe && FrontProbe->OnRoad) || (RearProbe && RearProbe->OnRoad);
    Throttle = onRoad ? 1.0 : 0.2;

    ScrollX = -Speed * CosDeg(Direction);
    ScrollY = -Speed * SinDeg(Direction);

    Speed += Acceleration * Throttle;
    Speed -= Friction * Speed;
    if (Skidding) Speed -= SkidFriction * Speed;

    Angle = static_cast<float>(Heading - 90);

    if (!Spinning) {
        if (!Skidding) {
            const double g = std::fabs(Direction - Heading);
            const double step =
                g <= 10 ? TurnRate * Grip : TurnRate * Grip + 0.2 * (1 - Grip) * TurnRate;
            if (Direction > Heading)
                Direction -= step;
            else if (Direction < Heading)
                Direction += step;
        }
        Skidding = false;
    }

    if (Spinning) {
        Heading += SpinRate;
        Speed = Speed * 0.9;
        if (SpinRate > 0)
            SpinRate -= SpinDecay;
        else
            SpinRate += SpinDecay;
        if (std::fabs(SpinRate) < 1) {
            Spinning = false;
            OriginX = 0.5f;
            OriginY = 0.3f;
            if (Shadow) {
                Shadow->OriginX = 0.5f;
                Shadow->OriginY = 0.3f;
            }
            Direction = Heading;
        }
    }

    if (Punctured) {
        if (PunctureTicks > 1) {
            PunctureTicks -= 1;
        } else {
            MaxSpeed = MaxSpeed * 2;
            Accel = Accel * 2;
            Grip = Grip * 3;
            Punctured = false;
            PunctureTicks = 0;
        }
    }

    PlaceArrows();

    UpdateCorners();

    PrevKnockX = KnockX;
    PrevKnockY = KnockY;
    KnockX = 0;
    KnockY = 0;

    CheckEnemyCollisions();

    if (SpinRate > 0)
        SpinRate -= SpinDecay;
    else if (SpinRate < 0)
        SpinRate += SpinDecay;

    SpawnRoadPieces(*this);

    if (FrontProbe) FrontProbe->OnRoad = false;
    if (RearProbe) RearProbe->OnRoad = false;

    const double A = Angle;
    if (Shadow) {
        Shadow->X = static_cast<float>(X + 4);
        Shadow->Y = static_cast<float>(Y + 4);
        Shadow->Angle = Angle;
        Shadow->PatternIndex = PatternIndex;
    }

    const double d = BackDistance - Speed * CosDeg(A);
    if (d <= 0) BackDistance = d;
    BackSpeed = Speed * CosDeg(A);

    // The next waypoint ahead; the index never runs past the list.
    if (f.FWaypointCount > 0) {
        Waypoint = std::clamp(Waypoint, 1, f.FWaypointCount);
        const TWaypoint& w = f.FWaypoints[Waypoint];
        const double cx = X + Width / 2.0, cy = Y + Height / 2.0;
        if (std::fabs(w.X - cx) < 200 && std::fabs(w.Y - cy) < 200)
            Waypoint = std::min(Waypoint + 1, f.FWaypointCount);
    }

    if (GameState != gsTimesUp && GameState != gsCrash) {
        if (ExhaustTicks % 3 == 0) {
            new TSmoke(f.OmegaSprite1, X + 0.5 * Width + 20 * CosDeg(WheelAngle1 + A),
                       Y + 0.3 * Height + 20 * SinDeg(WheelAngle1 + A));
            ExhaustTicks = 0;
        }
        ExhaustTicks += 1;
    }

    if (WeaponTicks == 1) {
        // Back to the gun.
        Weapon = 0;
        MuzzleAngle = 105.0;
        FireInterval = 60;
        FireCooldown = 0;
    }
    if (WeaponTicks > 0) WeaponTicks -= 1;

    if (ShieldTicks == 1) Shield = false;
    if (ShieldTicks > 0) ShieldTicks -= 1;
}

void TCar::ReadControls() {
    TPlayer* bike = dynamic_cast<TPlayer*>(this);
    if (!bike) return;   // only the bike answers to the keys

    if (KeysDown[vk::Up])
        Accelerate();
    else if (KeysDown[vk::Down])
        Brake();

    if (KeysDown[vk::Right] && std::fabs(Speed) > 0.3) {
        TurnRight();
        bike->Turning = true;
    } else if (KeysDown[vk::Left] && std::fabs(Speed) > 0.3) {
        TurnLeft();
        bike->Turning = true;
    }

    if (KeysDown[vk::Control]) bike->Fire();

    if (KeysDown[vk::Space]) {
        // The handbrake replaces whatever Up or Down asked for.
        Skidding = true;
        if (Speed > HandbrakeDecel)
            Acceleration = -0.011;
        else if (Speed < -0.011)
            Acceleration = +0.011;
    }

    // Releases are handled after the held-key tests, so a key whose press and release both arrive
    // before this call still acts once.
    if (KeysReleased[vk::Control]) {
        KeysReleased[vk::Control] = false;
        KeysDown[vk::Control] = false;
        SetImage(Form1->GameImageList, "biker1");
        bike->Firing = false;
    }
    for (int key : {vk::Up, vk::Down}) {
        if (KeysReleased[key]) {
            KeysReleased[key] = false;
            KeysDown[key] = false;
            Acceleration = 0;
        }
    }
    for (int key : {vk::Right, vk::Left, vk::Space}) {
        if (KeysReleased[key]) {
            KeysReleased[key] = false;
            KeysDown[key] = false;
        }
    }
}

// Contacts are collected first and answered in a second pass, so the tests all see the bike as it
// was before any bump. Contact is also recorded while the bike is invulnerable; only the bump is
// skipped.
void TPlayer::CheckEnemyCollisions() {
    TForm1& f = *Form1;
    if (f.FEnemyCount == 0) return;
    for (int i = 0; i < 20; ++i) Contact[i] = false;
    const double cx = X + Width / 2.0, cy = Y + Height / 2.0;
    for (int i = 0; i < 20; ++i) {
        if (!f.FEnemySlotUsed[i] || !f.FEnemies[i]) continue;
        const TEnemyCar& e = *f.FEnemies[i];
        const double ex = e.X + e.Width / 2.0, ey = e.Y + e.Height / 2.0;
        if (std::hypot(cx - ex, cy - ey) < 200 && QuadsOverlap(Corners, e.Corners))
            Contact[i] = true;
    }
    for (int i = 0; i < 20; ++i)
        if (Contact[i] && !Invulnerable) BumpEnemy(i);
}

void TPlayer::BumpEnemy(int Slot) {
    TForm1& f = *Form1;
    if (Slot < 0 || Slot >= 20 || !f.FEnemies[Slot]) return;
    const TEnemyCar& e = *f.FEnemies[Slot];

    const double Ps = Speed, Pd = Direction;
    const double Es = e.Speed, Ed = e.Direction;
    const double pcx = X + Width / 2.0, pcy = Y + Height / 2.0;
    const double ecx = e.X + e.Width / 2.0, ecy = e.Y + e.Height / 2.0;
    const double pvx = Ps * CosDeg(Pd), pvy = Ps * SinDeg(Pd);
    const double evx = Es * CosDeg(Ed), evy = Es * SinDeg(Ed);

    const double dist = std::hypot(pcx - ecx, pcy - ecy);
    double nx = 1, ny = 1;
    if (dist != 0) {
        nx = (pcx - ecx) / dist;
        ny = (pcy - ecy) / dist;
    }
    double ux = 0, uy = 0;
    if (Es != 0) {
        ux = evx / Es;
        uy = evy / Es;
    }

    // The normal points from the opponent to the bike, and the minus sign shifts the world the
    // other way, so the two part. The weight runs from 0.5 to 1: an opponent on the right driving
    // straight up gives nx -1, ux 0 and a KnockX of +1.5.
    KnockX -= 3 * nx * (std::fabs(ux) / 2 + 0.5);
    KnockY -= 3 * ny * (std::fabs(uy) / 2 + 0.5);

    Speed = Speed * 0.99;

    // The sign of the cross product tells to which side the opponent's course crosses the bike's.
    // Nose and travel both turn 1.5 degrees toward it, so the bump adds no drift; parallel courses
    // turn nothing.
    const double c = pvx * evy - pvy * evx;
    if (c > 0) {
        Direction += 1.5;
        Heading += 1.5;
    } else if (c < 0) {
        Direction -= 1.5;
        Heading -= 1.5;
    }

    const double r = std::hypot(evx - pvx, evy - pvy);
    if (!f.FRaceFinished && r > 3) f.FPlayerWrecked = true;
    // A relative speed of 6 rounds 1.2 to 1 damage, 8 rounds 1.6 to 2.
    if (r > 4 && r < 10) Damage(static_cast<int>(text::RoundHalfEven(r / 5)));
}

void TPlayer::StartInvulnerability() {
    InvulnLength = 200;
    InvulnTicks = 0;
    Invulnerable = true;
}

// The new piece's bottom edge is the last one's top, and its axis continues where the last one's
// axis leaves. A last piece at Y -290 is due: the new top lands at -590, which stops the spawning
// until the world has scrolled on.
void SpawnRoadPieces(TPlayer&) {
    TForm1& f = *Form1;
    if (GameState != gsRace && GameState != gsCrash) return;
    TRoadPart* L = f.FLastPiece;
    if (!L) return;
    if (L->Y < -300) return;   // the last piece still reaches far enough up
    const int n = f.FPiecesCreated;
    if (n <= Track.Count) {
        f.FLastPiece = new TRoadPart(f.OmegaSprite1, static_cast<float>(L->X + L->Top), L->Y,
                                     Track.TypeAt(n), n < Track.Count - 11);
    }
    // Counted after construction, because the piece's constructor derives its scenery zone from
    // the old count.
    if (f.FPiecesCreated <= Track.Count) f.FPiecesCreated += 1;
}
