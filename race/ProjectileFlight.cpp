/*
 * Gives projectiles their common behaviour as free functions working on a sprite, while the caller
 * keeps speed, heading and smoke counter between updates. A kind is taken first, since launching
 * centres the sprite by the size of its picture. After that each update moves the sprite and
 * checks it against the bounds.
 */
#include "race/ProjectileFlight.h"

#include "platform/OmegaSprite.h"
#include "race/Angles.h"
#include "race/TSmoke.h"
#include "shell/Unit_pr.h"

bool TakeProjectileKind(TSprite& s, const TProjectileKind* kinds, int count, int Kind,
                        double& Speed, int& Damage) {
    if (Kind < 0 || Kind >= count) return false;
    const TProjectileKind& k = kinds[Kind];
    s.SetImage(Form1->GameImageList, k.Picture);
    Speed = k.Speed;
    Damage = k.Damage;
    return true;
}

void LaunchProjectile(TSprite& s, double X, double Y, double Heading) {
    const double W = s.Width, H = s.Height;
    s.X = static_cast<float>(X - W / 2);
    s.Y = static_cast<float>(Y - H / 2);
    s.PatternIndex = 0;
    s.Visible = true;
    s.OriginX = s.OriginY = 0.5f;
    // The picture is turned 90 degrees back from the heading, so flying up at -90 gives an angle
    // of -180. RocketTrail relies on this offset.
    s.Angle = static_cast<float>(Heading - 90);
    s.Alpha = 255;
}

std::array<TQuadPoint, 4> ProjectileHitBox(const TSprite& s) {
    const double x = s.X, y = s.Y;
    return {{{x, y}, {x, y + 3}, {x + 3, y + 3}, {x + 3, y}}};
}

namespace {

void RocketTrail(TSprite& s, double& Speed, int& SmokeTicks) {
    Speed += 0.05;
    // Starting from 0, a puff comes on the first update and then on the fourth and seventh,
    // because the counter restarts here before it is raised.
    if (SmokeTicks % 3 == 0) {
        // 4 px behind the middle of the picture's right edge.
        const double A = s.Angle;
        // Angle is already Heading - 90, so A - 90 points opposite to the flight: heading -90
        // gives -270, which is 4 px down the screen.
        new TSmoke(Form1->OmegaSprite1, s.X + s.Width + 4 * CosDeg(A - 90),
                   s.Y + s.Height / 2 + 4 * SinDeg(A - 90));
        SmokeTicks = 0;
    }
    SmokeTicks += 1;
}

} // namespace

void FlyProjectile(TSprite& s, double& Speed, double Heading, bool Rocket, int& SmokeTicks) {
    s.X = static_cast<float>(s.X + Speed * CosDeg(Heading));
    s.Y = static_cast<float>(s.Y + Speed * SinDeg(Heading));
    if (Rocket) RocketTrail(s, Speed, SmokeTicks);
}

void EndOutOfBounds(TSprite& s) {
    if (s.X < -50 || s.X > 850 || s.Y < -50 || s.Y > 700) s.Dead();
    // Tests IsDead rather than the bounds, so a sprite ended for another reason is parked too, and
    // its hit box goes with it.
    if (s.IsDead) s.Y = 900;
}

void PlayProjectileSound(const char* name, bool unlessPlaying) {
    TSoundListItem* sound = Form1->Sound3D.FindSound(name);
    if (!sound) return;
    if (unlessPlaying && sound->IsPlaying()) return;
    sound->Play();
}
