// The rider's weapons: the gun the bike always carries, and the shotgun,
// rifle and bazooka a destroyed bonus truck hands over for a while.
#include <algorithm>

#include "platform/Random.h"
#include "race/Angles.h"
#include "race/TFire.h"
#include "race/TPlayer.h"
#include "race/TPlayerPula.h"
#include "shell/Unit_pr.h"

namespace {

struct TWeaponLook {
    const char* Picture;   // the rider while firing
    const char* Sound;
};

constexpr TWeaponLook WeaponLooks[4] = {
    {"biker2", "gun"},
    {"biker3", "shotgun"},
    {"biker4", "rifle"},
    {"biker5", "bazooka"},
};

struct TMuzzle {
    double Radius, Angle;
};

// By lean tile (3 upright), then weapon: gun, shotgun, rifle, bazooka.
constexpr TMuzzle MuzzleOffsets[7][4] = {
    {{47, 26}, {57, 23}, {63, 19}, {48, 28}},
    {{40, 18}, {50, 14}, {55, 10}, {45, 24}},
    {{40, 13}, {50, 10}, {55, 8}, {45, 15}},
    {{40, 0}, {50, 0}, {55, 0}, {45, 0}},
    {{40, -13}, {50, -10}, {55, -10}, {45, -15}},
    {{40, -18}, {50, -14}, {55, -14}, {45, -24}},
    {{40, -27}, {50, -23}, {55, -23}, {45, -30}},
};

} // namespace

void TPlayer::Fire() {
    TForm1& f = *Form1;
    const int weapon = std::clamp(Weapon, 0, 3);

    // The firing picture stays until the key is let go, even if the weapon changes.
    if (!Firing) {
        SetImage(f.GameImageList, WeaponLooks[weapon].Picture);
        Firing = true;
    }

    if (FireCooldown > 0) {
        FireCooldown += 1;
        if (FireCooldown > FireInterval) FireCooldown = 0;
    }
    if (FireCooldown != 0) return;

    double MuzzleRadius = 0, MuzzleOffsetAngle = 0;
    auto GetMuzzleOffset = [&] {
        const TMuzzle& m = MuzzleOffsets[std::clamp(PatternIndex, 0, 6)][weapon];
        MuzzleRadius = m.Radius;
        MuzzleOffsetAngle = m.Angle;
    };
    GetMuzzleOffset();
    const double R = MuzzleRadius;
    const double theta = MuzzleAngle + Angle + MuzzleOffsetAngle;
    const double Mx = X + 0.5 * Width + R * CosDeg(theta);
    const double My = Y + 0.3 * Height + R * SinDeg(theta);

    if (TSoundListItem* sound = f.Sound3D.FindSound(WeaponLooks[weapon].Sound)) sound->Play();

    new TFire(f.OmegaSprite1, Mx, My, weapon, Heading + 90);

    switch (weapon) {
    case 0:
        new TPlayerPula(f.OmegaSprite1, Mx, My, 0, Heading);
        break;
    case 1:
        for (double spread : {+4.0, -4.0, +10.0, -10.0})
            new TPlayerPula(f.OmegaSprite1, Mx, My, 1, Heading + spread);
        break;
    case 2:
        // -2.6 .. +2.5 degrees in steps of 0.1.
        new TPlayerPula(f.OmegaSprite1, Mx, My, 2, Heading - 2.6 + Random(52) / 10.0);
        break;
    case 3:
        new TPlayerPula(f.OmegaSprite1, Mx, My, 3, Heading);
        break;
    }

    FireCooldown = 1;
}
