#pragma once
// The obstacles a road piece may carry.

// Puts the piece's obstacles around (X, Y): a lane point half-way up the piece.
void PlaceBonuses(double X, double Y);
