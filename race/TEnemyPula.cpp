#include "race/TEnemyPula.h"

#include "race/Geometry.h"
#include "race/ProjectileFlight.h"
#include "race/TExplose.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

constexpr int EnemyPulaKindCount = 3;
constexpr TProjectileKind EnemyPulaKinds[EnemyPulaKindCount] = {
    {"pula2", 5.0, 8},      // bullet
    {"pula2_2", 6.0, 12},   // heavy bullet
    {"pula2_3", 2.0, 25},   // rocket
};

} // namespace

TEnemyPula::TEnemyPula(TOmegaSprite& engine, double X, double Y, int Kind, double Heading)
    : TSprite(engine) {
    this->Kind = Kind;
    this->Heading = Heading;
    SmokeTicks = 0;
    const bool known =
        TakeProjectileKind(*this, EnemyPulaKinds, EnemyPulaKindCount, Kind, Speed, Damage);
    LaunchProjectile(*this, X, Y, Heading);
    Name = "enemypula";
    Z = 49;
    // A kind no opponent fires would stand on the screen for good.
    if (!known) Dead();
}

void TEnemyPula::DoMove(double) {
    // The world's sideways movement carries it; the vertical does not.
    if (const TPlayer* p = Form1->FPlayer) {
        X = static_cast<float>(X + p->ScrollX);
        X = static_cast<float>(X + p->KnockX);
    }
    HitPlayer();
    if (Kind >= 0 && Kind < EnemyPulaKindCount)
        FlyProjectile(*this, Speed, Heading, Kind == 2, SmokeTicks);   // 2: the rocket
    EndOutOfBounds(*this);
}

void TEnemyPula::HitPlayer() {
    TForm1& f = *Form1;
    TPlayer* bike = f.FPlayer;
    if (!bike) return;
    if (!QuadsOverlap(bike->Corners, ProjectileHitBox(*this))) return;
    PlayProjectileSound("pula", true);
    new TExplose(f.OmegaSprite1, X, Y, 0);
    Dead();
    bike->Damage(Damage);
}
