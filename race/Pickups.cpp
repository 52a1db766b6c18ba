#include "race/Pickups.h"

#include "platform/Random.h"
#include "shell/Unit_pr.h"

int ChooseCarriedBonusKind() {
    const TForm1& f = *Form1;
    if (f.FBonusTier == 0) return ChooseCommonBonusKind();
    const int r = Random(1000);
    if (r >= 1 && r <= f.FCommonBonusChance) return ChooseCommonBonusKind();
    return ChooseWeaponBonusKind();
}

int ChooseCommonBonusKind() {
    const int r = Random(1000);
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
