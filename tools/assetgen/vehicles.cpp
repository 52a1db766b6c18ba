// Vehicles seen from above, facing down the screen: the rear is at the top
// edge, the front at the bottom edge.
#include "art.hpp"

#include <cmath>

namespace gen {

namespace {

constexpr double deg(double d) { return d * M_PI / 180; }

struct CarShape {
    double inset;          // body edge from the tile's side (the wheels stick out)
    double r_rear, r_front;
    double rear_glass0, rear_glass1;    // y fractions of the rear window
    double front_glass0, front_glass1;  // y fractions of the windscreen
    double glass_inset;    // how far the glass sits in from the body sides
    int extra;             // 0 none, 1 spoiler, 2 racing stripes, 3 roof rack, 4 sunroof
};

CarShape shape_of(int kind)
{
    switch (kind) {
    case 0: return {4, 11, 13, 0.09, 0.19, 0.50, 0.62, 4.5, 0};   // hatchback
    case 1: return {4, 8, 12, 0.22, 0.31, 0.55, 0.66, 4.5, 4};    // saloon
    case 2: return {4, 10, 16, 0.28, 0.36, 0.54, 0.66, 5, 1};     // coupe
    case 3: return {4, 7, 10, 0.24, 0.32, 0.54, 0.65, 5, 2};      // muscle car
    default: return {3, 7, 9, 0.06, 0.13, 0.60, 0.71, 4.5, 3};    // off-roader
    }
}

// Colour variants per kind; the armed variant is dark.
Rgb paint_of(int kind, int variant)
{
    static const uint32_t colours[5][4] = {
        {0x2f7fd8, 0xe8c22a, 0xe2e4e8, 0x58b848},
        {0xc8302a, 0x2a4fa8, 0x9aa3ad, 0x7a3fa8},
        {0xf2a21a, 0xe83a74, 0x2ac0c8, 0xf0f0f0},
        {0x2a8a4a, 0xd94c12, 0x303848, 0xc9a94a},
        {0x6a5238, 0xe8e8e8, 0x3a6e9a, 0xa8282a},
    };
    if (variant >= 4)
        return hex(0x3b4030);
    return hex(colours[kind % 5][variant % 4]);
}

void body_path(cairo_t* cr, double x, double y, double w, double h, double r_top, double r_bottom)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r_top, y + r_top, r_top, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r_bottom, y + h - r_bottom, r_bottom, 0, M_PI / 2);
    cairo_arc(cr, x + r_bottom, y + h - r_bottom, r_bottom, M_PI / 2, M_PI);
    cairo_arc(cr, x + r_top, y + r_top, r_top, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void wheel(cairo_t* cr, double x, double y, double w, double h)
{
    rounded_rect(cr, x, y, w, h, 2);
    linear(cr, x, 0, x + w, 0, {{0, hex(0x3a3a3e)}, {0.5, hex(0x1a1a1c)}, {1, hex(0x0c0c0e)}});
    cairo_fill(cr);
    for (double ty = y + 2; ty < y + h - 1; ty += 3) {
        cairo_rectangle(cr, x + 0.5, ty, w - 1, 1);
        source(cr, {1, 1, 1}, 0.08);
        cairo_fill(cr);
    }
}

// Paint shaded for the light from the left, with a gloss along the left shoulder.
void paint(cairo_t* cr, Rgb c, double x0, double x1)
{
    linear(cr, x0, 0, x1, 0,
           {{0, shade(c, 0.28)}, {0.3, shade(c, 0.08)}, {0.7, c}, {1, shade(c, -0.38)}});
}

void glass(cairo_t* cr, double y0, double y1)
{
    linear(cr, 0, y0, 0, y1, {{0, hex(0x26385a)}, {0.5, hex(0x56769f)}, {1, hex(0x22324e)}});
}

void glass_glint(cairo_t* cr, double x, double y0, double y1)
{
    cairo_move_to(cr, x, y1);
    cairo_line_to(cr, x + 4, y0);
    cairo_set_line_width(cr, 1.5);
    source(cr, {1, 1, 1}, 0.35);
    cairo_stroke(cr);
}

// A gun on a swivel base; the muzzle ends at (mx, my) and points along (dx, dy).
void turret(cairo_t* cr, double mx, double my, double dx, double dy, double len, double base_r, bool launcher)
{
    double bx = mx - dx * len, by = my - dy * len;
    // Barrel
    Saved keep(cr);
    cairo_translate(cr, bx, by);
    cairo_rotate(cr, std::atan2(dy, dx));
    if (launcher) {
        rounded_rect(cr, -2, -3.5, len + 2, 7, 2);
        linear(cr, 0, -3.5, 0, 3.5, {{0, hex(0x9aa08a)}, {1, hex(0x3a3e30)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        source(cr, hex(0x15170f));
        cairo_stroke(cr);
        ellipse(cr, len - 0.5, 0, 1.5, 2.8);
        source(cr, hex(0x0a0a08));
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, 0, -1.4, len, 2.8);
        linear(cr, 0, -1.4, 0, 1.4, {{0, hex(0xc0c4c8)}, {1, hex(0x3a3e44)}});
        cairo_fill(cr);
        cairo_rectangle(cr, len - 2, -1.9, 2, 3.8);
        source(cr, hex(0x202428));
        cairo_fill(cr);
    }
    // Base
    ellipse(cr, 0, 0, base_r, base_r);
    radial2(cr, -base_r * 0.4, -base_r * 0.4, 0.5, 0, 0, base_r, {{0, hex(0xa8ae98)}, {1, hex(0x2e3226)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    source(cr, hex(0x101208));
    cairo_stroke(cr);
}

struct Mount {
    double radius, angle;  // from the pivot (0.5 w, 0.3 h), degrees, picture unturned
};

// Where each kind's guns fire from (the same points the game shoots from).
std::vector<Mount> mounts_of(int kind)
{
    switch (kind) {
    case 0: return {{26, -94}};
    case 1: return {{16, -90}, {59, 92}};
    case 2: return {{15, -125}, {15, -55}, {30, 40}, {30, -220}};
    case 3: return {{13, -90}, {59, 89}};
    default: return {{18, -90}, {59, 89}};
    }
}

void armament(cairo_t* cr, int kind, int w, int h)
{
    double pvx = 0.5 * w, pvy = 0.3 * h;
    auto ms = mounts_of(kind);
    for (size_t i = 0; i < ms.size(); ++i) {
        double mx = pvx + ms[i].radius * std::cos(deg(ms[i].angle));
        double my = pvy + ms[i].radius * std::sin(deg(ms[i].angle));
        mx = std::clamp(mx, 1.0, w - 1.0);
        my = std::clamp(my, 0.5, h - 0.5);
        // Rear guns fire backwards (up), front guns forwards (down), the coupe's side guns outwards.
        double dx = 0, dy = -1;
        if (kind == 2 && i >= 2)
            dx = i == 2 ? 1 : -1, dy = 0;
        else if (ms[i].angle > 0)
            dy = 1;
        bool launcher = kind == 4 && i == 0;
        turret(cr, mx, my, dx, dy, launcher ? 14 : 9, launcher ? 4.5 : 3.8, launcher);
    }
}

void car_lights(cairo_t* cr, double x0, double x1, double h, double r_front, double r_rear)
{
    // Headlights at the front (bottom), tail lights at the rear (top).
    double hw = std::min(8.0, (x1 - x0) * 0.22);
    for (int side = 0; side < 2; ++side) {
        double lx = side == 0 ? x0 + r_front * 0.35 + 0.5 : x1 - r_front * 0.35 - hw - 0.5;
        rounded_rect(cr, lx, h - 4.2, hw, 3, 1.2);
        source(cr, hex(0xfff6c8));
        cairo_fill(cr);
        double tx = side == 0 ? x0 + r_rear * 0.35 + 0.5 : x1 - r_rear * 0.35 - hw - 0.5;
        rounded_rect(cr, tx, 1.6, hw, 2.6, 1);
        source(cr, hex(0xe8201a));
        cairo_fill(cr);
    }
}

} // namespace

CarSize car_size(int kind)
{
    static const CarSize sizes[5] = {{46, 80}, {48, 88}, {50, 86}, {52, 92}, {54, 96}};
    return sizes[std::clamp(kind, 0, 4)];
}

namespace {

// The body every car shares: wheels, arches, paint, glasshouse, roof and lights.
// `livery` paints over the body before the glass goes on.
void car_body(cairo_t* cr, int w, int h, const CarShape& s, Rgb c, const std::function<void()>& livery = {})
{
    const double x0 = s.inset, x1 = w - s.inset;
    const double rear_axle = 0.2 * h, front_axle = 0.77 * h, wl = 0.16 * h;
    for (double ay : {rear_axle, front_axle})
        for (double wx : {x0 - 3, x1 - 3})
            wheel(cr, wx, ay - wl / 2, 6, wl);
    // Wheel arches swell the sides.
    for (double ay : {rear_axle, front_axle})
        for (double ax : {x0 + 1.5, x1 - 1.5}) {
            ellipse(cr, ax, ay, 3, wl * 0.62);
            source(cr, shade(c, ax < w / 2.0 ? 0.05 : -0.35));
            cairo_fill(cr);
        }
    // Mirrors
    for (double mx : {x0 - 2, x1 + 2}) {
        ellipse(cr, mx, s.front_glass0 * h + 1, 2.6, 1.8);
        source(cr, shade(c, -0.35));
        cairo_fill(cr);
    }

    body_path(cr, x0, 0.5, x1 - x0, h - 1, s.r_rear, s.r_front);
    paint(cr, c, x0, x1);
    cairo_fill(cr);
    {
        Saved keep(cr);
        body_path(cr, x0, 0.5, x1 - x0, h - 1, s.r_rear, s.r_front);
        cairo_clip(cr);
        // Rounded ends and a soft shine down the bonnet and boot.
        linear(cr, 0, 0, 0, h, {{0, {0, 0, 0}, 0.3}, {0.07, {0, 0, 0}, 0}, {0.9, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.35}});
        cairo_paint(cr);
        rounded_rect(cr, x0 + 0.3 * (x1 - x0), 3, 0.14 * (x1 - x0), h - 6, 3);
        source(cr, {1, 1, 1}, 0.13);
        cairo_fill(cr);
        if (s.extra == 2)  // racing stripes run under the glass
            for (double sx : {w / 2.0 - 5, w / 2.0 + 1.5}) {
                cairo_rectangle(cr, sx, 1, 3.5, h - 2);
                source(cr, {1, 1, 1}, 0.8);
                cairo_fill(cr);
            }
        if (livery)
            livery();
    }
    body_path(cr, x0, 0.5, x1 - x0, h - 1, s.r_rear, s.r_front);
    cairo_set_line_width(cr, 1);
    source(cr, shade(c, -0.72));
    cairo_stroke(cr);

    // Glasshouse: one dark shape, then the roof over it leaves the windows showing.
    const double gx0 = x0 + s.glass_inset, gx1 = x1 - s.glass_inset;
    const double ry0 = s.rear_glass0 * h, ry1 = s.rear_glass1 * h, fy0 = s.front_glass0 * h, fy1 = s.front_glass1 * h;
    cairo_move_to(cr, gx0 + 2.5, ry0);
    cairo_line_to(cr, gx1 - 2.5, ry0);
    cairo_curve_to(cr, gx1, ry0 + 1, gx1 + 0.5, fy1 - 3, gx1 + 0.5, fy1 - 1);
    cairo_curve_to(cr, gx1 - 4, fy1 + 1.5, gx0 + 4, fy1 + 1.5, gx0 - 0.5, fy1 - 1);
    cairo_curve_to(cr, gx0 - 0.5, fy1 - 3, gx0, ry0 + 1, gx0 + 2.5, ry0);
    cairo_close_path(cr);
    glass(cr, ry0, fy1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    source(cr, hex(0x0a0e18));
    cairo_stroke(cr);
    glass_glint(cr, gx0 + 3, fy0 + 2, fy1 - 2);
    glass_glint(cr, gx0 + 3, ry0 + 1, ry1 - 1);
    rounded_rect(cr, gx0 + 2.4, ry1, gx1 - gx0 - 4.8, fy0 - ry1, 3);
    paint(cr, shade(c, 0.12), gx0, gx1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    source(cr, shade(c, -0.5));
    cairo_stroke(cr);
    // Roof shine
    ellipse(cr, gx0 + (gx1 - gx0) * 0.38, ry1 + (fy0 - ry1) * 0.4, (gx1 - gx0) * 0.18, (fy0 - ry1) * 0.3);
    source(cr, {1, 1, 1}, 0.16);
    cairo_fill(cr);

    switch (s.extra) {
    case 1:  // spoiler across the tail
        rounded_rect(cr, x0 - 1, 2.5, x1 - x0 + 2, 3.5, 1.5);
        source(cr, shade(c, -0.55));
        cairo_fill(cr);
        break;
    case 2:  // bonnet scoop
        for (double sx : {w / 2.0 - 5, w / 2.0 + 1.5}) {
            cairo_rectangle(cr, sx, ry1, 3.5, fy0 - ry1);
            source(cr, {1, 1, 1}, 0.8);
            cairo_fill(cr);
        }
        rounded_rect(cr, w / 2.0 - 5, fy1 + 6, 10, 7, 2);
        source(cr, hex(0x15171a));
        cairo_fill(cr);
        break;
    case 3:  // roof rack
        for (int k = 0; k < 4; ++k) {
            cairo_rectangle(cr, gx0 + 3, ry1 + 3 + k * (fy0 - ry1 - 6) / 3.0, gx1 - gx0 - 6, 1.6);
            source(cr, hex(0x202226));
            cairo_fill(cr);
        }
        break;
    case 4:  // sunroof
        rounded_rect(cr, w / 2.0 - 6, (ry1 + fy0) / 2 - 5, 12, 10, 2);
        glass(cr, ry1, fy0);
        cairo_fill(cr);
        break;
    default:
        break;
    }
    // Bonnet crease
    cairo_move_to(cr, w / 2.0, fy1 + 3);
    cairo_line_to(cr, w / 2.0, h - 6);
    cairo_set_line_width(cr, 0.8);
    source(cr, shade(c, -0.35), 0.6);
    cairo_stroke(cr);
    car_lights(cr, x0, x1, h, s.r_front, s.r_rear);
}

} // namespace

void draw_car(cairo_t* cr, int kind, int variant, int w, int h)
{
    car_body(cr, w, h, shape_of(kind), paint_of(kind, variant));
    if (variant >= 4)
        armament(cr, kind, w, h);
}

void draw_truck(cairo_t* cr, int variant, int w, int h)
{
    static const uint32_t cabs[4] = {0xd23a22, 0x2a62c8, 0xf0b81a, 0x3a9a48};
    Rgb c = hex(cabs[variant % 4]);
    const double x0 = 4, x1 = w - 4;
    const double cab_top = 0.66 * h;

    // Wheels: twin rear axles, one front axle.
    for (double wy : {0.10 * h, 0.26 * h})
        for (double wx : {x0 - 3, x1 - 3})
            wheel(cr, wx, wy, 6, 0.12 * h);
    for (double wx : {x0 - 3, x1 - 3})
        wheel(cr, wx, 0.76 * h, 6, 0.12 * h);

    // Open bed: side walls around a plank floor.
    rounded_rect(cr, x0, 1, x1 - x0, cab_top - 2, 3);
    source(cr, hex(0x5a5e64));
    cairo_fill(cr);
    rounded_rect(cr, x0 + 3, 4, x1 - x0 - 6, cab_top - 8, 2);
    linear(cr, x0, 0, x1, 0, {{0, hex(0x9a6a3a)}, {1, hex(0x6a4424)}});
    cairo_fill(cr);
    for (double px = x0 + 3 + 6.5; px < x1 - 4; px += 6.5) {
        cairo_rectangle(cr, px, 4, 0.9, cab_top - 8);
        source(cr, hex(0x3a2410), 0.7);
        cairo_fill(cr);
    }
    // Rails on top of the walls catch the light.
    rounded_rect(cr, x0, 1, x1 - x0, cab_top - 2, 3);
    cairo_set_line_width(cr, 1.6);
    linear(cr, x0, 0, x1, 0, {{0, hex(0xd0d4da)}, {1, hex(0x6a6e74)}});
    cairo_stroke(cr);

    // Cab
    body_path(cr, x0, cab_top, x1 - x0, h - cab_top - 0.5, 4, 9);
    paint(cr, c, x0, x1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, shade(c, -0.7));
    cairo_stroke(cr);
    double gy0 = cab_top + 0.45 * (h - cab_top), gy1 = cab_top + 0.68 * (h - cab_top);
    polygon(cr, {{x0 + 4, gy0}, {x1 - 4, gy0}, {x1 - 2.5, gy1}, {x0 + 2.5, gy1}});
    glass(cr, gy0, gy1);
    cairo_fill(cr);
    glass_glint(cr, x0 + 6, gy0 + 1, gy1 - 1);
    rounded_rect(cr, x0 + 4, cab_top + 3, x1 - x0 - 8, gy0 - cab_top - 5, 2);
    paint(cr, shade(c, 0.12), x0, x1);
    cairo_fill(cr);
    // Roof lamps
    for (int k = 0; k < 3; ++k) {
        ellipse(cr, w / 2.0 - 8 + k * 8, cab_top + 4.5, 1.8, 1.4);
        source(cr, hex(0xffc040));
        cairo_fill(cr);
    }
    for (double mx : {x0 - 3.0, x1 + 3.0}) {
        rounded_rect(cr, mx - 2, gy0 - 2, 4, 6, 1);
        source(cr, hex(0x202226));
        cairo_fill(cr);
    }
    car_lights(cr, x0, x1, h, 9, 3);
}

void draw_police(cairo_t* cr, int variant, int w, int h)
{
    // Variant 0 a saloon, variant 1 a heavier interceptor with its light bar further forward:
    // the bars sit where the game places the two glows.
    const double bar_y = variant == 0 ? 45.9 : 56.5;
    const double bar_half = variant == 0 ? 16.5 : 13.5;
    CarShape s = variant == 0 ? CarShape{4, 9, 12, 0.20, 0.29, 0.58, 0.69, 4.5, 0}
                              : CarShape{3, 6, 9, 0.08, 0.16, 0.68, 0.78, 4.5, 0};
    Rgb body = variant == 0 ? hex(0xf2f4f6) : hex(0x2a3038);
    Rgb band = variant == 0 ? hex(0x1e4fb8) : hex(0xf2f4f6);
    car_body(cr, w, h, s, body, [&] {
        for (double sx : {double(s.inset), w - s.inset - 5.0})
            cairo_rectangle(cr, sx, 0.28 * h, 5, 0.4 * h);
        source(cr, band);
        cairo_fill(cr);
    });
    // Red on the car's right (the picture's left, as the car faces down), blue on its left.
    double cx = w / 2.0;
    rounded_rect(cr, cx - bar_half - 4, bar_y - 3.5, 2 * bar_half + 8, 7, 3);
    source(cr, hex(0x15181c));
    cairo_fill(cr);
    rounded_rect(cr, cx - bar_half - 3, bar_y - 2.5, bar_half + 2.5, 5, 2);
    linear(cr, 0, bar_y - 2.5, 0, bar_y + 2.5, {{0, hex(0xff8a80)}, {1, hex(0xc01010)}});
    cairo_fill(cr);
    rounded_rect(cr, cx + 0.5, bar_y - 2.5, bar_half + 2.5, 5, 2);
    linear(cr, 0, bar_y - 2.5, 0, bar_y + 2.5, {{0, hex(0x90c0ff)}, {1, hex(0x1030c0)}});
    cairo_fill(cr);
}

// ---- the bike --------------------------------------------------------------------------

namespace {

// Muzzle offsets per weapon and lean tile (radius, degrees), and each weapon's aim angle:
// the points the game fires from, so the drawn barrel ends there.
struct Muzzle {
    double r, a;
};
const Muzzle kMuzzles[7][4] = {
    {{47, 26}, {57, 23}, {63, 19}, {48, 28}},   {{40, 18}, {50, 14}, {55, 10}, {45, 24}},
    {{40, 13}, {50, 10}, {55, 8}, {45, 15}},    {{40, 0}, {50, 0}, {55, 0}, {45, 0}},
    {{40, -13}, {50, -10}, {55, -10}, {45, -15}}, {{40, -18}, {50, -14}, {55, -14}, {45, -24}},
    {{40, -27}, {50, -23}, {55, -23}, {45, -30}},
};
const double kAim[4] = {105, 102, 102, 103};

} // namespace

void draw_biker(cairo_t* cr, int w, int h, double lean, int weapon, bool rider)
{
    const double cx = w / 2.0;
    // The rider leans into the turn: higher parts move further sideways.
    auto at = [&](double height) { return cx + lean * height; };
    const Rgb frame = hex(0xd8321e);     // the bike's red
    const Rgb suit = hex(0x26304a);      // leathers
    const Rgb helmet = hex(0xffc21a);

    // Rear tyre, with the tail and its lamp over it.
    rounded_rect(cr, at(0) - 4.5, 1, 9, 25, 4);
    linear(cr, at(0) - 4.5, 0, at(0) + 4.5, 0, {{0, hex(0x3a3a3e)}, {1, hex(0x0e0e10)}});
    cairo_fill(cr);
    rounded_rect(cr, at(2) - 4, 9, 8, 16, 3);
    paint(cr, frame, at(2) - 4, at(2) + 4);
    cairo_fill(cr);
    rounded_rect(cr, at(2) - 3, 9.5, 6, 2.2, 1);
    source(cr, hex(0xff3a2a));
    cairo_fill(cr);
    // Front tyre and mudguard, turned with the bars.
    {
        Saved keep(cr);
        cairo_translate(cr, at(0), 72);
        cairo_rotate(cr, -lean * deg(12));
        rounded_rect(cr, -4, -12, 8, 24, 3.8);
        linear(cr, -4, 0, 4, 0, {{0, hex(0x3a3a3e)}, {1, hex(0x0e0e10)}});
        cairo_fill(cr);
        rounded_rect(cr, -3.2, -9, 6.4, 8, 2.5);
        paint(cr, frame, -3.2, 3.2);
        cairo_fill(cr);
    }
    // Exhaust on the right side
    rounded_rect(cr, at(2) - 12, 16, 4, 16, 2);
    linear(cr, at(2) - 12, 0, at(2) - 8, 0, {{0, hex(0xf0f2f6)}, {1, hex(0x6a7078)}});
    cairo_fill(cr);
    // Seat, tank and fairing
    rounded_rect(cr, at(3) - 6.5, 20, 13, 16, 4);
    source(cr, hex(0x16181c));
    cairo_fill(cr);
    cairo_move_to(cr, at(4) - 8, 34);
    cairo_curve_to(cr, at(5) - 12, 40, at(5) - 11, 52, at(4) - 7, 62);
    cairo_line_to(cr, at(4) + 7, 62);
    cairo_curve_to(cr, at(5) + 11, 52, at(5) + 12, 40, at(4) + 8, 34);
    cairo_close_path(cr);
    paint(cr, frame, at(4) - 12, at(4) + 12);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x3a0a06));
    cairo_stroke(cr);
    // Windscreen of the fairing and the headlight.
    cairo_move_to(cr, at(5) - 6, 55);
    cairo_curve_to(cr, at(5) - 3, 52.5, at(5) + 3, 52.5, at(5) + 6, 55);
    cairo_line_to(cr, at(5) + 4, 59);
    cairo_line_to(cr, at(5) - 4, 59);
    cairo_close_path(cr);
    linear(cr, 0, 52, 0, 59, {{0, hex(0x9ec4e8)}, {1, hex(0x2a3e5a)}});
    cairo_fill(cr);
    ellipse(cr, at(4), 61.5, 3.6, 1.8);
    source(cr, hex(0xfff6c8));
    cairo_fill(cr);

    // Handlebar, turned with the front wheel.
    {
        Saved keep(cr);
        cairo_translate(cr, at(6), 56);
        cairo_rotate(cr, -lean * deg(12));
        cairo_rectangle(cr, -16, -1.1, 32, 2.2);
        source(cr, hex(0x202226));
        cairo_fill(cr);
        for (double gx : {-16.5, 13.0}) {
            rounded_rect(cr, gx, -1.8, 3.5, 3.6, 1.2);
            source(cr, hex(0x0e0e10));
            cairo_fill(cr);
        }
    }

    if (!rider)
        return;
    // Rider: knees against the tank, the back bent forward, arms to the grips.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, at(7) + side * 6, 28);
        cairo_line_to(cr, at(7) + side * 11.5, 45);
        cairo_set_line_width(cr, 6);
        source(cr, shade(suit, -0.25));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, at(9) - 8, 23);
    cairo_curve_to(cr, at(10) - 10, 28, at(12) - 13, 36, at(12) - 12, 43);
    cairo_curve_to(cr, at(12) - 6, 46, at(12) + 6, 46, at(12) + 12, 43);
    cairo_curve_to(cr, at(12) + 13, 36, at(10) + 10, 28, at(9) + 8, 23);
    cairo_close_path(cr);
    linear(cr, at(10) - 13, 0, at(10) + 13, 0,
           {{0, shade(suit, 0.35)}, {0.45, suit}, {1, shade(suit, -0.45)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x0a0c14));
    cairo_stroke(cr);
    // Stripe down the back
    cairo_move_to(cr, at(9), 24);
    cairo_line_to(cr, at(12), 43);
    cairo_set_line_width(cr, 2.5);
    source(cr, helmet, 0.9);
    cairo_stroke(cr);

    // Arms: the left one always to its grip; the right one holds the weapon when there is one.
    auto arm = [&](double sx, double sy, double hx, double hy) {
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, hx, hy);
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        source(cr, shade(suit, 0.1));
        cairo_stroke(cr);
        ellipse(cr, hx, hy, 2.6, 2.6);
        source(cr, hex(0x101014));
        cairo_fill(cr);
    };
    double grip_l = at(6) + 14.5, grip_r = at(6) - 14.5;
    arm(at(12) + 10, 41, grip_l, 56);

    if (weapon < 0) {
        arm(at(12) - 10, 41, grip_r, 56);
    } else {
        // The muzzle: from the pivot (0.5 w, 0.3 h) at the aim angle plus the lean's offset.
        int tile = std::clamp(static_cast<int>(std::lround(3 + lean * 3)), 0, 6);
        const Muzzle m = kMuzzles[tile][weapon];
        double th = deg(kAim[weapon] + m.a);
        double mx = std::clamp(0.5 * w + m.r * std::cos(th), 1.5, w - 1.5);
        double my = std::clamp(0.3 * h + m.r * std::sin(th), 1.0, h - 1.0);
        static const double lengths[4] = {9, 20, 26, 34};
        double len = lengths[weapon];
        double gx = mx, gy = my - len;  // the weapon points straight ahead (down)
        if (weapon == 3) {
            // The bazooka rests on the right shoulder.
            Saved keep(cr);
            cairo_translate(cr, mx, my);
            cairo_rotate(cr, M_PI / 2);
            rounded_rect(cr, -len, -3.6, len, 7.2, 2.5);
            linear(cr, 0, -3.6, 0, 3.6, {{0, hex(0x9aa07a)}, {1, hex(0x3e4428)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.8);
            source(cr, hex(0x15170c));
            cairo_stroke(cr);
            cairo_rectangle(cr, -1.5, -4.2, 2.5, 8.4);
            source(cr, hex(0x2a2e1a));
            cairo_fill(cr);
            arm(at(12) - 10, 41, mx + 1, my - len * 0.45);
        } else {
            arm(at(12) - 10, 41, gx, gy + 2);
            Saved keep(cr);
            cairo_translate(cr, mx, my);
            cairo_rotate(cr, M_PI / 2);
            double thick = weapon == 0 ? 2.6 : 2.2;
            cairo_rectangle(cr, -len, -thick / 2, len, thick);
            linear(cr, 0, -thick / 2, 0, thick / 2, {{0, hex(0xb8bcc2)}, {1, hex(0x2a2e34)}});
            cairo_fill(cr);
            if (weapon >= 1) {
                // Stock and fore-end
                rounded_rect(cr, -len, -2.4, len * 0.35, 4.8, 1.5);
                source(cr, hex(0x6a3e1c));
                cairo_fill(cr);
            }
            if (weapon == 2) {
                rounded_rect(cr, -len * 0.6, -3.2, 8, 2, 1);  // scope
                source(cr, hex(0x101216));
                cairo_fill(cr);
            }
        }
    }

    // Helmet, lit from the upper left, visor toward the front.
    double hx = at(14), hy = 47;
    ellipse(cr, hx, hy, 8.5, 9.5);
    radial2(cr, hx - 3, hy - 4, 1, hx, hy, 10, {{0, hex(0xfff3b0)}, {0.5, helmet}, {1, hex(0xa86a08)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x3a2404));
    cairo_stroke(cr);
    cairo_move_to(cr, hx - 6.5, hy + 3.5);
    cairo_curve_to(cr, hx - 4, hy + 8.8, hx + 4, hy + 8.8, hx + 6.5, hy + 3.5);
    cairo_set_line_width(cr, 2.6);
    source(cr, hex(0x1a2a44));
    cairo_stroke(cr);
    cairo_move_to(cr, hx, hy - 9);
    cairo_line_to(cr, hx, hy + 2);
    cairo_set_line_width(cr, 2);
    source(cr, frame);
    cairo_stroke(cr);
}

} // namespace gen
