#pragma once
// Walls, dividers and trees that every road piece puts up around itself.

// X is the road axis at the piece's bottom edge, Y that bottom edge.
void PlaceRoadRocks(int PieceType, double X, double Y);
void PlaceRoadPaint(int PieceType, double X, double Y);
