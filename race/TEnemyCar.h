#pragma once
#include <string>

#include "race/TCar.h"

// An opponent car, truck or police car in one of the twenty slots.
class TEnemyCar : public TCar {
public:
    TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name, int Slot,
              double Heading, int TargetWaypoint, int Line, int PieceType);
    void DoMove(double moveCount) override;
    // Takes the car and its attached sprites off the road and frees its slot.
    void Remove();

    int Slot = 0;

    // ---- Used by the player's projectiles (weapons; minimal until the opponents take it over) ----
    // Takes hit points; a hit the car cannot take wrecks it.
    void Hit(int Damage);
    bool Wrecked = false;
    // ---- end of the projectiles' block ----
};
