#pragma once
// Opponents enter the race one at a time on a free spawn line above the screen.

// One spawn attempt.
void SpawnEnemy();
// The first free opponent slot, or -1.
int FindFreeEnemySlot();
// The first spawn line above the screen with no opponent, or -1.
int FindFreeEnemyLine();
// The category of a new opponent: 0 bonus truck, 1 car, 2 armed car, 3 police car.
int ChooseEnemyKind();
