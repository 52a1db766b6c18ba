// The game's look: palette, interface pieces and the drawings that more than
// one picture uses (the help pages show the race's pickups and obstacles).
#pragma once

#include "gfx.hpp"
#include "imagelist.hpp"

#include <string>
#include <vector>

namespace gen {

namespace pal {
// Interface
inline constexpr Rgb kNavy = hex(0x1b2650);
inline constexpr Rgb kNavyDeep = hex(0x0e1430);
inline constexpr Rgb kGold = hex(0xffcf5a);
inline constexpr Rgb kGoldDark = hex(0xb8731a);
inline constexpr Rgb kOrange = hex(0xff8a1e);
inline constexpr Rgb kOrangeDeep = hex(0xd9530c);
inline constexpr Rgb kCream = hex(0xfbf5e6);
inline constexpr Rgb kCreamDark = hex(0xe6d8b8);
inline constexpr Rgb kInk = hex(0x1c2466);       // body text on the cream panels
inline constexpr Rgb kInkSoft = hex(0x4a5290);
inline constexpr Rgb kRedAccent = hex(0xd8322a);
// World
inline constexpr Rgb kAsphalt = hex(0x55585e);
inline constexpr Rgb kLine = hex(0xf2f0e6);
inline constexpr Rgb kLineYellow = hex(0xf3c530);
inline constexpr Rgb kShadow = hex(0x101418);
} // namespace pal

// ---- interface pieces ----------------------------------------------------------

enum class Look { Normal, Hover, Disabled };

// A pill-shaped dialog button filling w x h.
void dialog_button(cairo_t* cr, int w, int h, const std::string& label, Look look, double font_size = 14);
// A slanted main-menu button.
void menu_button(cairo_t* cr, int w, int h, const std::string& label, Look look);
// A square button with an arrow: dir 0 up, 1 right, 2 down, 3 left.
void arrow_button(cairo_t* cr, int w, int h, int dir, Look look);
// The framed 468 x 272 dialog panel with its caption; returns nothing, the inner cream area is
// kPanelInner in panel coordinates.
void dialog_panel(cairo_t* cr, int w, int h, const std::string& caption, double inner_top = 46,
                  double caption_y = 25, double caption_size = 21);
struct Box {
    double x, y, w, h;
};
inline constexpr Box kPanelInner{14, 46, 440, 212};
// A sunken white field (text entry, number box).
void inset_field(cairo_t* cr, double x, double y, double w, double h, double r = 6);
// Paragraph text wrapped to a width; returns the y below the last line.
double paragraph(cairo_t* cr, const std::string& s, double x, double y, double width, const Font& f, Rgb color,
                 double line_gap = 1.25, Align align = Align::Left);
// A keyboard key cap with its label, w wide.
void key_cap(cairo_t* cr, double x, double y, double w, double h, const std::string& label);

// ---- race things also shown in the help -------------------------------------------

// Pickup kinds in the order of their icons: money, shotgun, rifle, bazooka, repair, life, oil, shield.
enum class Pickup { Money, Shotgun, Rifle, Bazooka, Repair, Life, Oil, Shield };
// The spinning badge of a pickup, turned by `turn` (0..1 of a full turn), centred in a size x size box.
void pickup_icon(cairo_t* cr, double cx, double cy, double size, Pickup kind, double turn);
// Weapon silhouette pointing right, filling w x h around (cx, cy).
void weapon_glyph(cairo_t* cr, double cx, double cy, double w, double h, int weapon, Rgb body, Rgb dark);

// Car kinds 0..4 and their colour variants 0..3; the armed variant is 4.
void draw_car(cairo_t* cr, int kind, int variant, int w, int h);
void draw_truck(cairo_t* cr, int variant, int w, int h);
void draw_police(cairo_t* cr, int variant, int w, int h);
struct CarSize {
    int w, h;
};
CarSize car_size(int kind);
inline constexpr CarSize kTruckSize{60, 118};
inline constexpr CarSize kPoliceSize{50, 94};

// Obstacles, each in its own tile size.
void draw_puddle(cairo_t* cr, int w, int h);
void draw_manhole(cairo_t* cr, int w, int h, bool open);
void draw_bomb(cairo_t* cr, int w, int h);
void draw_spikes(cairo_t* cr, int w, int h);
void draw_barrier(cairo_t* cr, int w, int h, int stage);
void draw_crate(cairo_t* cr, int w, int h, int frame, bool stack);
void draw_cone(cairo_t* cr, int w, int h, int frame);
void draw_barrel(cairo_t* cr, int w, int h, int frame, bool blue);

// The bike with rider, facing down, lean -1 (right turn) .. +1 (left turn); weapon -1 for none.
// Without the rider it is the bike alone, as it lies after a fall.
void draw_biker(cairo_t* cr, int w, int h, double lean, int weapon, bool rider = true);

// ---- the two lists ------------------------------------------------------------------

std::vector<Picture> menu_pictures();
std::vector<Picture> race_pictures();
// The main menu's backdrop, also behind the exit screen.
void menu_backdrop(cairo_t* cr, int w, int h, int variant);

} // namespace gen
