/*
 * Rolls pickup kinds for trucks and later pays out the one a truck carries. The bonus tier and
 * common chance on Form1 decide between the common and the weapon table, and the chosen number
 * comes back as the Kind of the truck's BonusIcon. ApplyCarriedBonus then switches on that kind
 * and changes the player's bike, the race clock, or the score and lives.
 */
#include "race/Pickups.h"

#include "platform/Random.h"
#include "race/TBonusImage.h"
#include "race/TEnemyCar.h"
#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

namespace {

// A picked-up weapon, ready to fire at once, for Ticks bike updates.
void GiveWeapon(TPlayer& P, int Weapon, double MuzzleAngle, int FireInterval, int Ticks) {
    P.MuzzleAngle = MuzzleAngle;
    P.FireInterval = FireInterval;
    P.FireCooldown = 0;
    P.Weapon = Weapon;
    // Assigned, not added: a second weapon replaces the first and restarts the count, so 300 ticks
    // left plus a shotgun gives 800, not 1100.
    P.WeaponTicks = Ticks;
}

} // namespace

int ChooseCarriedBonusKind() {
    const TForm1& f = *Form1;
    if (f.FBonusTier == 0) return ChooseCommonBonusKind();
    const int r = Random(1000);
    // A roll of 0 goes to the weapons, so a chance of 0 never yields a common pickup and a chance
    // of 300 takes exactly the rolls 1 to 300.
    if (r >= 1 && r <= f.FCommonBonusChance) return ChooseCommonBonusKind();
    return ChooseWeaponBonusKind();
}

int ChooseCommonBonusKind() {
    const int r = Random(1000);
    // The bounds are cumulative and must stay in rising order: 470 is still repair, 471 is extra
    // time, and only rolls above 990 give a life.
    if (r <= 250) return pkMoney;
    if (r <= 470) return pkRepair;
    if (r <= 710) return pkExtraTime;
    if (r <= 990) return pkShield;
    return pkExtraLife;
}

int ChooseWeaponBonusKind() {
    const int r = Random(200);
    switch (Form1->FBonusTier) {
    case 1: return pkShotgun;
    case 2: return r <= 100 ? pkShotgun : pkRifle;
    default:
        if (r <= 60) return pkShotgun;
        if (r <= 120) return pkRifle;
        return pkBazooka;
    }
}

// The sound first, then the effect. Nothing is left to collect: the truck is a wreck.
void TEnemyCar::ApplyCarriedBonus() {
    TForm1& f = *Form1;
    TPlayer* P = f.FPlayer;
    if (!BonusIcon || !P) return;
    switch (BonusIcon->Kind) {
    case pkMoney:
        f.PlaySound("coin");
        Score = Score + 100;
        break;
    case pkShotgun:
        f.PlaySound("weapon");
        GiveWeapon(*P, 1, 102.0, 80, 800);
        break;
    case pkRifle:
        f.PlaySound("weapon");
        GiveWeapon(*P, 2, 102.0, 20, 1000);
        break;
    case pkBazooka:
        f.PlaySound("weapon");
        GiveWeapon(*P, 3, 103.0, 120, 1000);
        break;
    case pkRepair:
        f.PlaySound("repair");
        P->Repair(30);
        break;
    case pkExtraLife:
        f.PlaySound("life");
        Lives = Lives + 1;
        break;
    case pkExtraTime:
        // Exactly ten seconds more; the hundredths stay.
        f.PlaySound("oil");
        // Seconds must stay below 60 for the clock, so from 50 up the ten seconds carry into the
        // minutes: 1:55 becomes 1 + 1 minutes and 55 - 50 seconds, 2:05.
        if (f.FTimeLeftSec < 50) {
            f.FTimeLeftSec += 10;
        } else {
            f.FTimeLeftMin += 1;
            f.FTimeLeftSec -= 50;
        }
        break;
    case pkShield:
        f.PlaySound("shield");
        P->Shield = true;
        P->ShieldTicks = 700;
        break;
    default:
        break;
    }
}
