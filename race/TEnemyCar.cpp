#include "race/TEnemyCar.h"

#include "shell/Unit_pr.h"

// Opponents do not drive yet: the car stands where it was put.
TEnemyCar::TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name,
                     int Slot, double Heading, int /*TargetWaypoint*/, int /*Line*/,
                     int /*PieceType*/)
    : TCar(engine, X, Y, 0, Name, Heading, 0), Slot(Slot) {}

void TEnemyCar::DoMove(double) {}

void TEnemyCar::Remove() {
    TForm1& f = *Form1;
    if (Slot >= 0 && Slot < static_cast<int>(f.FEnemySlotUsed.size()) && f.FEnemySlotUsed[Slot]) {
        f.FEnemySlotUsed[Slot] = false;
        f.FEnemyCount -= 1;
    }
    if (HeadingArrow) HeadingArrow->Dead();
    if (DirectionArrow) DirectionArrow->Dead();
    if (FrontProbe) FrontProbe->Dead();
    if (RearProbe) RearProbe->Dead();
    Dead();
}

// ---- Used by the player's projectiles (weapons; minimal until the opponents take it over) ----
void TEnemyCar::Hit(int) {}
// ---- end of the projectiles' block ----
