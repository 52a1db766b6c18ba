// Road geometry shared by the road pieces and the pictures that must line up with them.
#pragma once

#include "art.hpp"

namespace gen {

// A piece is 300 px tall; `bottom` and `top` are the road axis's X from the picture's
// left edge at its bottom and top edges.
struct RoadPiece {
    int bottom, top, width;
};
inline constexpr double kPieceHeight = 300;
// Half-width of the central strip of the three-lane road, out to the divider's outer kerb.
inline constexpr double kMedianHalf = 58;
// Picture rows of the divider's rounded ends: the nose in a one-to-three piece, the tail in a
// three-to-one piece.
inline constexpr double kNoseRow = 12;
inline constexpr double kTailRow = 288;
// The divider ends are placed 4 px left of the axis; their pictures are drawn shifted back.
inline constexpr double kDividerShift = 4;

RoadPiece road_piece(int type);
double road_axis(int type, double y);
double road_half_width(int type, double y);
double median_half_width(int type, double y);

void draw_road(cairo_t* cr, int type);
void draw_wall(cairo_t* cr, int w, int h);
void draw_divider_end(cairo_t* cr, int w, int h, bool nose);
void draw_terrain(cairo_t* cr, int w, int h, int zone);
void draw_trees(cairo_t* cr, int size, int zone, int set, int tile);
void draw_station(cairo_t* cr, int w, int h);

} // namespace gen
