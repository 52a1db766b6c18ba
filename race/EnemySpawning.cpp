#include "shell/Unit_pr.h"

// The race frame's first step. Opponents do not enter the road yet: the
// spawn timer, the lines and the slots are laid out by the race set-up and
// wait for them.
void TForm1::EnemySpawnTick() {}
