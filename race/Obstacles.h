#pragma once
// The obstacles a road piece may carry.

// Puts a group of obstacles around (X, Y), a lane point half-way up the piece,
// when the level's chance says so.
void PlaceBonuses(double X, double Y);
// One of the level's group patterns, 0 .. FBonusPatternCount - 1.
int ChooseBonusPattern();
