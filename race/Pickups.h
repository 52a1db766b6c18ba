#pragma once
// The pickups the trucks carry: which one a new truck gets, and what each
// gives the bike when the player's fire wrecks the truck.

// Pickup kinds; 3, 4, 8 and 10 are not used.
enum TPickupKind : int {
    pkMoney = 0, pkShotgun = 1, pkRifle = 2, pkRepair = 5, pkExtraLife = 6,
    pkExtraTime = 7, pkBazooka = 9, pkShield = 11,
};

// The pickup of a new truck, by the level's bonus tier and common-pickup chance.
int ChooseCarriedBonusKind();
// Money, repair, extra time, shield or an extra life.
int ChooseCommonBonusKind();
// Shotgun, rifle or bazooka, by the bonus tier.
int ChooseWeaponBonusKind();
