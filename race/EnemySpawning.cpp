#include "shell/Unit_pr.h"

void TForm1::EnemySpawnTick() {}
