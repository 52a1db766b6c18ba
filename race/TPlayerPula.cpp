/*
 * Flies one shot from the muzzle until it hits, fades out or leaves the bounds. The constructor
 * takes picture, speed and damage from the table row of its Kind; DoMove then tests for hits
 * before moving, so an opponent right at the muzzle is struck before the shot can pass it.
 */
#include "race/TPlayerPula.h"

#include "race/Geometry.h"
#include "race/ProjectileFlight.h"
#include "race/TEnemyCar.h"
#include "race/TExplose.h"
#include "shell/Unit_pr.h"

namespace {

constexpr int PlayerPulaKindCount = 4;
constexpr TProjectileKind PlayerPulaKinds[PlayerPulaKindCount] = {
    {"pula1", 5.0, 5},      // gun bullet
    {"pula1_2", 9.0, 3},    // shotgun pellet
    {"pula1_2", 7.0, 3},    // rifle bullet
    {"pula1_3", 4.0, 20},   // bazooka rocket
};

} // namespace

TPlayerPula::TPlayerPula(TOmegaSprite& engine, double X, double Y, int Kind, double Heading)
    : TSprite(engine) {
    this->Kind = Kind;
    this->Heading = Heading;
    Age = 0;
    FadeAge = 20;
    Fading = false;
    SmokeTicks = 0;
    const bool known =
        TakeProjectileKind(*this, PlayerPulaKinds, PlayerPulaKindCount, Kind, Speed, Damage);
    LaunchProjectile(*this, X, Y, Heading);
    Name = "playerpula";
    Z = 500;
    // A kind no weapon fires would stand on the screen for good.
    if (!known) Dead();
}

void TPlayerPula::DoMove(double) {
    HitEnemies();
    if (Kind >= 0 && Kind < PlayerPulaKindCount)
        FlyProjectile(*this, Speed, Heading, Kind == 3, SmokeTicks);   // 3: the rocket
    if (Kind == 1) {
        // The pellet fades out from its 20th frame.
        Age += 1;
        // Age equals FadeAge on one frame only, so Fading keeps the fade going; from an alpha of
        // 255 it would take eight steps down to 15 before the shot ends.
        if (Age == FadeAge) Fading = true;
        if (Fading) {
            if (Alpha > 30)
                Alpha -= 30;
            else
                Dead();
        }
    }
    EndOutOfBounds(*this);
}

void TPlayerPula::HitEnemies() {
    TForm1& f = *Form1;
    if (f.FEnemyCount <= 0) return;
    const std::array<TQuadPoint, 4> box = ProjectileHitBox(*this);
    for (int s = 0; s < 20; ++s) {
        if (!f.FEnemySlotUsed[s]) continue;
        TEnemyCar* e = f.FEnemies[s];
        if (!e || !QuadsOverlap(e->Corners, box)) continue;
        if (Kind == 3) {
            new TExplose(f.OmegaSprite1, X, Y, 2);
            PlayProjectileSound("exp", false);
        } else {
            new TExplose(f.OmegaSprite1, X, Y, 0);
            PlayProjectileSound("pula", true);
        }
        Dead();
        // Counted before Hit is called, and only for the shot that takes the health from above
        // zero to zero or below: health 5 and damage 5 make a kill.
        if (!e->Wrecked && e->Health > 0 && e->Health - Damage <= 0) f.FKills += 1;
        e->Hit(Damage);
    }
}
