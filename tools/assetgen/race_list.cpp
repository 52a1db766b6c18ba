// The race pictures ("data2"): vehicles, road, scenery, effects, dashboard and overlays.
#include "effects.hpp"
#include "world.hpp"

#include <cmath>

namespace gen {

// ---- pickups and weapons -----------------------------------------------------------------

void weapon_glyph(cairo_t* cr, double cx, double cy, double w, double h, int weapon, Rgb body, Rgb dark)
{
    // Drawn in a 100 x 40 box, pointing right.
    Saved keep(cr);
    // The 100 x 40 box is stretched to w x h around (cx, cy). The two axes scale separately, so a
    // size that is not 5:2 distorts the glyph: 56 x 18 gives 0.56 across but 0.45 down.
    cairo_translate(cr, cx - w / 2, cy - h / 2);
    cairo_scale(cr, w / 100.0, h / 40.0);
    // The cases below just append shapes to one path, so anything left over from the caller has to
    // go first or it would be outlined and filled as part of the weapon.
    cairo_new_path(cr);
    switch (weapon) {
    case 0:  // pistol
        rounded_rect(cr, 22, 8, 58, 12, 2);
        polygon(cr, {{28, 18}, {46, 18}, {40, 36}, {24, 36}});
        rounded_rect(cr, 44, 18, 12, 8, 3);
        break;
    case 1:  // pump shotgun
        rounded_rect(cr, 28, 11, 70, 7, 2);
        rounded_rect(cr, 50, 17, 28, 8, 3);
        polygon(cr, {{4, 14}, {32, 11}, {34, 22}, {8, 30}, {2, 26}});
        break;
    case 2:  // rifle with a scope
        rounded_rect(cr, 22, 13, 76, 6, 2);
        rounded_rect(cr, 34, 3, 30, 7, 3);
        cairo_rectangle(cr, 44, 9, 4, 5);
        polygon(cr, {{52, 18}, {60, 18}, {58, 32}, {50, 32}});
        polygon(cr, {{2, 14}, {26, 12}, {28, 22}, {6, 30}, {0, 26}});
        break;
    default:  // bazooka
        rounded_rect(cr, 4, 9, 90, 14, 5);
        rounded_rect(cr, 90, 6, 8, 20, 2);
        polygon(cr, {{40, 22}, {50, 22}, {47, 36}, {39, 36}});
        rounded_rect(cr, 58, 4, 6, 6, 1);
        break;
    }
    // The stroke consumes the path, so a copy is kept to fill the same shapes afterwards.
    // cairo_copy_path hands over ownership, hence the destroy at the end.
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking before filling hides the inner half of the line and the seams where parts overlap,
    // which leaves one dark contour 2.5 box units wide around the whole silhouette. The width
    // scales with the box: at 56 pixels across it is about 1.4 pixels on the left and right.
    cairo_set_line_width(cr, 5);
    source(cr, dark);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    linear(cr, 0, 0, 0, 40, {{0, shade(body, 0.35)}, {1, shade(body, -0.3)}});
    cairo_fill(cr);
    cairo_path_destroy(p);
}

namespace {

// Colours of one pickup coin: face is the disc, from which pickup_icon shades the rim and outline,
// and symbol is handed to pickup_symbol as its main colour.
struct Badge {
    Rgb face;
    Rgb symbol;
};

// Shield has no case of its own and takes the default, just as in pickup_symbol. A new Pickup
// value would therefore look like a shield until both switches know it.
Badge badge_of(Pickup k)
{
    switch (k) {
    case Pickup::Money: return {hex(0xffcf3a), hex(0x8a5a08)};
    case Pickup::Shotgun: return {hex(0x3a7ad8), {1, 1, 1}};
    case Pickup::Rifle: return {hex(0x3aa84a), {1, 1, 1}};
    case Pickup::Bazooka: return {hex(0xd8402a), {1, 1, 1}};
    case Pickup::Repair: return {hex(0x26a8b0), {1, 1, 1}};
    case Pickup::Life: return {hex(0xf6f2ee), hex(0xe02030)};
    case Pickup::Oil: return {hex(0xff8a1e), {1, 1, 1}};
    default: return {hex(0x8ab8e8), hex(0x1a3a8a)};
    }
}

void pickup_symbol(cairo_t* cr, Pickup k, double s, Rgb c)
{
    // Centred on the origin, s is the badge's radius.
    Rgb dark = shade(c, -0.75);
    // The symbols are built around the origin and sized by s alone, so that pickup_icon can squash
    // or mirror them with a plain cairo_scale and the dashboard can reuse the shield.
    switch (k) {
    case Pickup::Money: {
        TextStyle st;
        st.font = {kSans, s * 1.3, true};
        st.fill = c;
        text(cr, "$", 0, 0, Align::Center, st);
        break;
    }
    case Pickup::Shotgun:
    case Pickup::Rifle:
    case Pickup::Bazooka: {
        // These numbers are the case labels of weapon_glyph. Its case 0, the pistol, has no pickup
        // here.
        int wpn = k == Pickup::Shotgun ? 1 : k == Pickup::Rifle ? 2 : 3;
        Saved keep(cr);
        // With y pointing down a negative angle turns anticlockwise, so the barrel points up to
        // the right by about 29 degrees.
        cairo_rotate(cr, -0.5);
        // 1.65 to 0.66 is the 5:2 ratio of the glyph's box, so the weapon keeps its proportions.
        weapon_glyph(cr, 0, 0, s * 1.65, s * 0.66, wpn, c, hex(0x101420));
        break;
    }
    case Pickup::Repair: {
        Saved keep(cr);
        cairo_rotate(cr, -M_PI / 4);
        // Handle and head of the spanner go into one path. The handle starts at -0.35 s and the
        // head ends at -0.13 s, so they overlap and read as one piece.
        rounded_rect(cr, -s * 0.12, -s * 0.35, s * 0.24, s * 1.0, s * 0.1);
        ellipse(cr, 0, -s * 0.45, s * 0.32, s * 0.32);
        // The winding rule is set explicitly because even-odd would punch a hole where handle and
        // head overlap.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        source(cr, c);
        cairo_fill(cr);
        // The jaw is not cut out but painted over in the flat face colour. It starts at -0.85 s,
        // beyond the head's top at -0.77 s, so the slot is open at the end.
        rounded_rect(cr, -s * 0.1, -s * 0.85, s * 0.2, s * 0.4, s * 0.05);
        source(cr, badge_of(k).face);
        cairo_fill(cr);
        break;
    }
    case Pickup::Life: {
        double r = s * 0.62;
        // The heart starts at its lower tip, climbs the left lobe to the notch at -0.45 r and
        // comes back down the right one. The control points of the two curves mirror each other,
        // so a change to one side has to be made on the other.
        cairo_move_to(cr, 0, r * 0.9);
        cairo_curve_to(cr, -r * 1.5, -r * 0.1, -r * 0.7, -r * 1.2, 0, -r * 0.45);
        cairo_curve_to(cr, r * 0.7, -r * 1.2, r * 1.5, -r * 0.1, 0, r * 0.9);
        cairo_close_path(cr);
        radial2(cr, -r * 0.4, -r * 0.5, 0.5, 0, 0, r * 1.2, {{0, hex(0xff9aa0)}, {1, c}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        source(cr, dark);
        cairo_stroke(cr);
        break;
    }
    case Pickup::Oil: {
        // A jerrycan.
        rounded_rect(cr, -s * 0.45, -s * 0.5, s * 0.9, s * 1.1, s * 0.12);
        // The can keeps its own reds whatever symbol colour is passed in.
        source(cr, hex(0xc8281e));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        source(cr, hex(0x3a0806));
        cairo_stroke(cr);
        cairo_move_to(cr, -s * 0.3, -s * 0.35);
        cairo_line_to(cr, s * 0.3, s * 0.45);
        cairo_move_to(cr, s * 0.3, -s * 0.35);
        cairo_line_to(cr, -s * 0.3, s * 0.45);
        cairo_set_line_width(cr, 1.4);
        source(cr, hex(0xff8a80));
        cairo_stroke(cr);
        // The cap spans -0.78 s to -0.48 s, reaching just below the can's top edge at -0.5 s so
        // that no gap shows between them. It is drawn last to cover the outline there.
        rounded_rect(cr, s * 0.08, -s * 0.78, s * 0.26, s * 0.3, s * 0.05);
        source(cr, hex(0x3a3e44));
        cairo_fill(cr);
        break;
    }
    default: {  // shield
        double r = s * 0.7;
        // Clockwise from the top centre: right shoulder, bottom point, left shoulder and back. The
        // left half repeats the right one with x negated.
        cairo_move_to(cr, 0, -r);
        cairo_curve_to(cr, r * 0.5, -r * 0.75, r * 0.8, -r * 0.8, r * 0.85, -r * 0.8);
        cairo_curve_to(cr, r * 0.9, r * 0.1, r * 0.5, r * 0.7, 0, r);
        cairo_curve_to(cr, -r * 0.5, r * 0.7, -r * 0.9, r * 0.1, -r * 0.85, -r * 0.8);
        cairo_curve_to(cr, -r * 0.8, -r * 0.8, -r * 0.5, -r * 0.75, 0, -r);
        cairo_close_path(cr);
        linear(cr, -r, 0, r, 0, {{0, hex(0x6aa0ff)}, {0.5, c}, {1, hex(0x0a1a50)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.4);
        source(cr, {1, 1, 1});
        cairo_stroke(cr);
        break;
    }
    }
}

} // namespace

// Draws a coin spinning about its vertical axis, where turn 0 to 1 is one full revolution. The
// width follows the cosine of the angle and the visible rim its sine. For size 42 and turn 1/8, r
// is 19, the face is squeezed to 0.71 of its width and the rim is shifted 2.5 pixels to the right.
void pickup_icon(cairo_t* cr, double cx, double cy, double size, Pickup kind, double turn)
{
    Badge b = badge_of(kind);
    // The 2 pixels kept free on each side are used by the glow, which fades out at r + 2, exactly
    // half of size.
    const double r = size / 2 - 2;
    const double phi = turn * 2 * M_PI;
    const double sx = std::cos(phi);
    // The lower limit keeps a sliver of the coin visible when it is edge-on. It also keeps the
    // symbol's scale away from 0, since a matrix that cannot be inverted puts a cairo context into
    // an error state and stops all further drawing.
    const double scale = std::max(std::abs(sx), 0.14);
    const double edge = 3.5 * std::sin(phi);  // the rim shows on the side it turns to

    Saved keep(cr);
    cairo_translate(cr, cx, cy);
    // Soft glow so the icon stands out on any truck.
    radial(cr, 0, 0, r * 0.6, r + 2, {{0, {1, 1, 0.8}, 0.5}, {1, {1, 1, 0.8}, 0}});
    // Painting without a path is enough here: the gradient is fully transparent from r + 2
    // outwards, so the corners of the picture stay empty.
    cairo_paint(cr);
    // Rim thickness
    ellipse(cr, edge, 0, r * scale, r);
    source(cr, shade(b.face, -0.5));
    cairo_fill(cr);
    // Fills the gap between the shifted rear ellipse and the face, making the two look like one
    // solid disc. In the second half of the turn edge is negative, so the rectangle starts at edge
    // and takes its absolute value as width.
    cairo_rectangle(cr, std::min(0.0, edge), -r, std::abs(edge), 2 * r);
    source(cr, shade(b.face, -0.5));
    cairo_fill(cr);
    // Face
    ellipse(cr, 0, 0, r * scale, r);
    linear(cr, -r * scale, -r, r * scale, r, {{0, shade(b.face, 0.45)}, {0.5, b.face}, {1, shade(b.face, -0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    source(cr, shade(b.face, -0.7));
    cairo_stroke(cr);
    // The ring lies at 0.8 r, the same radius that is passed to pickup_symbol below, so it frames
    // the symbol.
    ellipse(cr, 0, 0, r * scale * 0.8, r * 0.8);
    cairo_set_line_width(cr, 1);
    source(cr, {1, 1, 1}, 0.5);
    cairo_stroke(cr);
    // Symbol, seen turned (mirrored from behind).
    cairo_save(cr);
    // Between a quarter and three quarters of a turn the cosine is negative and the negative x
    // scale mirrors the symbol. At turn 3/8 the factor is -0.71.
    cairo_scale(cr, sx >= 0 ? scale : -scale, 1);
    pickup_symbol(cr, kind, r * 0.8, b.symbol);
    cairo_restore(cr);
    // Shine
    ellipse(cr, -r * scale * 0.35, -r * 0.45, r * scale * 0.35, r * 0.22);
    // Drawn after the symbol's scale has been undone, so the highlight stays on the upper left
    // even while the symbol is mirrored.
    source(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

// ---- dashboard ------------------------------------------------------------------------------

namespace {

// Dashboard places, in screen pixels (the panel's pictures are drawn in screen coordinates).
constexpr double kSpeederX = 451, kSpeederY = 471;
// Origin of the picture behind the bars. It starts further right than the panel, but both share
// the top edge and both end at (800, 600): 451 + 349 and 560 + 240 are 800, 471 + 129 is 600.
constexpr double kUnderX = 560, kUnderY = 471;
constexpr double kDialX = 627;
// The needle turns about its point 0.8 of its height down; with the needle's placement that
// point lies 0.8 h - 0.9 w below y 509.
constexpr int kNeedleW = 8, kNeedleH = 50;
// With the present needle size this is 509 - 7.2 + 40 = 541.8. Changing kNeedleW or kNeedleH moves
// the whole dial with it.
constexpr double kDialY = 509 - 0.9 * kNeedleW + 0.8 * kNeedleH;
constexpr double kDialR = 47;
// Rectangle of a bar's hole in screen pixels, x and y being its top left corner. speeder frames
// and cuts it, speeder_under paints what lies behind it, so both must use the same values.
struct Slot {
    double x, y, w, h;
};
constexpr Slot kFuelSlot{682, 487, 103, 12};
constexpr Slot kHealthSlot{676, 573, 103, 12};
// Two pixels less than the slots in both directions, which leaves one pixel of the background
// visible around a centred bar.
constexpr int kBarW = 101, kBarH = 10;

// Direction of a speed on the dial: the needle rests at 225 degrees clockwise from up and
// sweeps 197 degrees at top speed (180 on the dial).
double dial_angle(double kmh) { return (-90 + 225 + 197 * kmh / 180.0) * M_PI / 180; }

void tiny(cairo_t* cr, const std::string& s, double x, double y, Align a, Rgb c, double size = 7.5)
{
    TextStyle st;
    st.font = {kSans, size, true};
    st.fill = c;
    text(cr, s, x, y, a, st);
}

// Adds the panel's silhouette to the current path without painting it: left pod, dial surround,
// right pod and the strip joining them at the bottom. The parts run past x 800 and y 600 on
// purpose of the drawing area, so the rim is cut off there and shows just on the inner sides.
void dash_shapes(cairo_t* cr)
{
    rounded_rect(cr, 474, 500, 92, 120, 14);
    ellipse(cr, kDialX, kDialY, kDialR + 9, kDialR + 9);
    rounded_rect(cr, 668, 476, 150, 140, 14);
    cairo_rectangle(cr, 474, 566, 340, 50);
}

void speeder(cairo_t* cr)
{
    // Moves the screen position (451, 471) to the picture's corner, after which everything below
    // can use screen pixels. The dial's centre (627, 541.8) lands at (176, 70.8).
    cairo_translate(cr, -kSpeederX, -kSpeederY);
    // Outline: a wide gold stroke half-covered by the fill leaves a rim around the union.
    dash_shapes(cr);
    cairo_set_line_width(cr, 4);
    source(cr, pal::kGoldDark);
    cairo_stroke(cr);
    // Stroke and fill both consume the path, so the shapes are added again for each pass. This
    // fill also hides the gold lines that cross the inside where the shapes overlap; 2 of the 4
    // pixels remain outside.
    dash_shapes(cr);
    linear(cr, 0, 476, 0, 600, {{0, hex(0x3a4256)}, {0.15, hex(0x262c3c)}, {1, hex(0x12151e)}});
    cairo_fill(cr);
    // Brushed highlight along the top.
    linear(cr, 0, 476, 0, 520, {{0, {1, 1, 1}, 0.12}, {1, {1, 1, 1}, 0}});
    dash_shapes(cr);
    cairo_fill(cr);

    // Dial face
    ellipse(cr, kDialX, kDialY, kDialR, kDialR);
    radial2(cr, kDialX - 15, kDialY - 18, 5, kDialX, kDialY, kDialR,
            {{0, hex(0x2e3650)}, {0.8, hex(0x10131c)}, {1, hex(0x05060a)}});
    // The path is kept so that the metal ring is stroked along exactly the same circle.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    linear(cr, 0, kDialY - kDialR, 0, kDialY + kDialR, {{0, hex(0xf0f2f6)}, {1, hex(0x5a5e66)}});
    cairo_stroke(cr);
    // Red zone above top speed.
    cairo_arc(cr, kDialX, kDialY, kDialR - 5, dial_angle(180), dial_angle(240));
    cairo_set_line_width(cr, 5);
    source(cr, hex(0xd8281a), 0.9);
    cairo_stroke(cr);
    // The ticks come after the red arc so that they stay visible on top of it. Zero is at 135
    // degrees, the lower left, and 10 km/h is a step of about 11 degrees.
    for (int v = 0; v <= 240; v += 10) {
        double a = dial_angle(v);
        // Multiples of 40 get a longer, thicker tick and a number, which gives 0, 40 and so on up
        // to 240. The long ticks run from radius 37 to 45, and the numbers sit at radius 29, clear
        // of them.
        bool big = v % 40 == 0;
        double r0 = kDialR - (big ? 10 : 6), r1 = kDialR - 2;
        cairo_move_to(cr, kDialX + r0 * std::cos(a), kDialY + r0 * std::sin(a));
        cairo_line_to(cr, kDialX + r1 * std::cos(a), kDialY + r1 * std::sin(a));
        cairo_set_line_width(cr, big ? 2 : 1);
        source(cr, {1, 1, 1}, big ? 1 : 0.7);
        cairo_stroke(cr);
        if (big) {
            double rl = kDialR - 18;
            tiny(cr, std::to_string(v), kDialX + rl * std::cos(a), kDialY + rl * std::sin(a), Align::Center,
                 hex(0xf0f2f6), 7);
        }
    }
    tiny(cr, "км/ч", kDialX, kDialY - 14, Align::Center, hex(0xffc060), 7);
    // Socket of the reverse lamp at the bottom of the dial.
    rounded_rect(cr, kDialX - 12, 575 - 8, 24, 16, 4);
    source(cr, hex(0x05060a));
    cairo_fill(cr);

    // Weapon window and shield socket on the left pod.
    rounded_rect(cr, 483, 507, 68, 28, 5);
    source(cr, hex(0x070910));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x5a6070));
    cairo_stroke(cr);
    ellipse(cr, 520, 545, 15, 15);
    source(cr, hex(0x070910));
    cairo_fill_preserve(cr);
    source(cr, hex(0x5a6070));
    cairo_stroke(cr);
    tiny(cr, "ЩИТ", 520, 567, Align::Center, hex(0x9ab8e8), 6.5);
    tiny(cr, "ОРУЖИЕ", 517, 500, Align::Center, hex(0xffc060), 6.5);

    // Labels and frames of the bars; the bars show through holes cut below.
    tiny(cr, "ТОПЛИВО", kFuelSlot.x, 481, Align::Left, hex(0xffc060));
    tiny(cr, "ПРОЧНОСТЬ", kHealthSlot.x, 566, Align::Left, hex(0x9ae08a));
    for (const Slot& s : {kFuelSlot, kHealthSlot}) {
        // A solid plate 2 pixels larger than the slot. Its middle is removed at the end of the
        // function, and what remains is the frame.
        rounded_rect(cr, s.x - 2, s.y - 2, s.w + 4, s.h + 4, 4);
        source(cr, hex(0x5a6070));
        cairo_fill(cr);
    }
    ellipse(cr, 794, 494, 7, 7);
    source(cr, hex(0x070910));
    cairo_fill(cr);

    // Counters: the game writes score, level and lives centred on x 705 at y 527, 535, 543.
    rounded_rect(cr, 679, 522, 113, 34, 4);
    linear(cr, 0, 522, 0, 556, {{0, hex(0xc9d8b0)}, {1, hex(0x9fb48a)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    source(cr, hex(0x2a3020));
    cairo_stroke(cr);
    const Rgb ink = hex(0x2a3a20);
    // The labels sit 4.5 pixels below the y of the numbers they belong to and keep the same step
    // of 8, so the two sets have to be moved together.
    tiny(cr, "ОЧКИ", 788, 531.5, Align::Right, ink, 6.5);
    tiny(cr, "УРОВЕНЬ", 788, 539.5, Align::Right, ink, 6.5);
    tiny(cr, "ЖИЗНИ", 788, 547.5, Align::Right, ink, 6.5);

    // CLEAR sets the covered pixels to fully transparent, whatever the source colour is. The holes
    // have to be cut after the plates and gradients, because any later painting over the slots
    // would close them again.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Slot& s : {kFuelSlot, kHealthSlot}) {
        rounded_rect(cr, s.x, s.y, s.w, s.h, 2.5);
        cairo_fill(cr);
    }
    // Back to normal blending, so that nothing drawn later with this context erases by accident.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Uses the panel's slots with its own origin: the fuel slot at x 682 is at 231 in the speeder
// picture and at 122 here. The two pictures line up when placed at their respective origins.
void speeder_under(cairo_t* cr)
{
    // What shows through the bar holes behind the bars.
    cairo_translate(cr, -kUnderX, -kUnderY);
    for (const Slot& s : {kFuelSlot, kHealthSlot}) {
        // One pixel larger than the hole on each side, so the soft edges of the cut do not let the
        // road shine through.
        cairo_rectangle(cr, s.x - 1, s.y - 1, s.w + 2, s.h + 2);
        linear(cr, 0, s.y, 0, s.y + s.h, {{0, hex(0x020304)}, {1, hex(0x1a1e28)}});
        cairo_fill(cr);
        // Faint marks every 10 pixels, ten of them in a slot 103 wide.
        for (double x = s.x + 10; x < s.x + s.w; x += 10) {
            cairo_rectangle(cr, x, s.y, 1, s.h);
            source(cr, {1, 1, 1}, 0.08);
            cairo_fill(cr);
        }
    }
}

// Draws a full bar in the kBarW x kBarH box, shaded from top over mid, at 45 percent of the
// height, to bottom. Health and fuel differ just in these three colours.
void bar(cairo_t* cr, Rgb top, Rgb mid, Rgb bottom)
{
    cairo_rectangle(cr, 0, 0, kBarW, kBarH);
    linear(cr, 0, 0, 0, kBarH, {{0, top}, {0.45, mid}, {1, bottom}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1, kBarW, 2);
    source(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    // Dividers at 10, 20 and so on up to 100, the last column of a 101 pixel bar, giving ten
    // segments.
    for (int x = 10; x < kBarW; x += 10) {
        cairo_rectangle(cr, x, 0, 1, kBarH);
        source(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
    }
}

// The needle is drawn pointing straight up. Its hub at 0.8 of the height is the pivot that kDialY
// is calculated from, so the factor has to be the same in both places.
void needle(cairo_t* cr)
{
    const double cx = kNeedleW / 2.0, hub = 0.8 * kNeedleH;
    // Tip, widest point at the hub, then a short blunt tail. From the hub at y 40 the tip is 39.5
    // pixels away, enough to reach into the long ticks of the dial, which begin at 37.
    polygon(cr, {{cx, 0.5}, {cx + 2.2, hub}, {cx + 1.5, kNeedleH - 1.0}, {cx - 1.5, kNeedleH - 1.0}, {cx - 2.2, hub}});
    linear(cr, 0, 0, kNeedleW, 0, {{0, hex(0xffa070)}, {0.5, hex(0xff4a1a)}, {1, hex(0xa8200a)}});
    cairo_fill(cr);
    ellipse(cr, cx, hub, 3.8, 3.8);
    radial2(cr, cx - 1, hub - 1, 0.3, cx, hub, 3.8, {{0, hex(0xf0f2f6)}, {1, hex(0x3a3e48)}});
    cairo_fill(cr);
}

// ---- overlays -------------------------------------------------------------------------------

constexpr int kPanelW = 468, kPanelH = 272;
// Turns a screen x into a panel x, as py does for y, so that fields can be placed from the
// positions where the program writes: px(514) is 348.
constexpr double px(double x) { return x - 166; }
constexpr double py(double y) { return y - 164; }

TextStyle ink(double size, Rgb c = pal::kInk)
{
    TextStyle st;
    st.font = {kSans, size, true};
    st.fill = c;
    return st;
}

// Wraps a dialog's content in a one-tile picture: the panel with its caption is painted first, the
// content over it. Everything is captured by value because the callback outlives this call and its
// parameters.
Picture overlay(const std::string& name, const std::string& caption, std::function<void(cairo_t*)> content)
{
    return {name, kPanelW, kPanelH, 1, [=](cairo_t* cr, int) {
                dialog_panel(cr, kPanelW, kPanelH, caption);
                content(cr);
            }};
}

void centred(cairo_t* cr, const std::string& s, double y, double size, Rgb c = pal::kInk)
{
    // The text column is 400 wide, with margins of 34 on both sides.
    paragraph(cr, s, 34, y, kPanelW - 68, {kSans, size, true}, c, 1.3, Align::Center);
}

void big_title(cairo_t* cr, const std::string& s, double y, Rgb top, Rgb bottom)
{
    TextStyle st;
    st.font = {kSans, 36, true, true};
    st.gradient = true;
    st.fill = top;
    st.fill2 = bottom;
    st.outline = 2.5;
    st.outline_color = hex(0x1a0a06);
    st.shadow = 2;
    double tw = text_width(cr, st.font, s);
    // Titles wider than 408 are shrunk in proportion. One that measures 510 at size 36 comes out
    // at 28.8.
    if (tw > kPanelW - 60)
        st.font.size *= (kPanelW - 60) / tw;
    text(cr, s, kPanelW / 2.0, y, Align::Center, st);
}

// A 100 x 32 button with two tiles: 0 is the normal look and 1 the hover look.
Picture button2(const std::string& name, const std::string& label, double size = 15)
{
    return {name, 100, 32, 2,
            [=](cairo_t* cr, int t) { dialog_button(cr, 100, 32, label, t == 0 ? Look::Normal : Look::Hover, size); }};
}

// tile picks the word and both gradient colours, so it has to stay within 0 to 2. The r_s_g entry
// below has three tiles to match.
void start_caption(cairo_t* cr, int tile)
{
    static const char* words[3] = {"НА СТАРТ!", "ВНИМАНИЕ!", "МАРШ!"};
    static const uint32_t tops[3] = {0xffd0c0, 0xfff6a0, 0xd8ffb0};
    static const uint32_t bottoms[3] = {0xe0281a, 0xf0a010, 0x2aa83a};
    TextStyle st;
    st.font = {kSans, 64, true, true};
    st.gradient = true;
    st.fill = hex(tops[tile]);
    st.fill2 = hex(bottoms[tile]);
    st.outline = 4;
    st.outline_color = hex(0x140a06);
    st.shadow = 4;
    st.shadow_alpha = 0.45;
    double tw = text_width(cr, st.font, words[tile]);
    // Limiting the word to 370 of the 400 pixels leaves about 15 on each side for the outlines,
    // which the measured width does not include.
    if (tw > 370)
        st.font.size *= 370 / tw;
    // The copy is made after the size has been fitted; taken earlier, the white backing of a
    // shrunken word would be larger than the word itself.
    TextStyle rim = st;
    rim.gradient = false;
    rim.fill = {1, 1, 1};
    rim.outline = 6.5;
    rim.outline_color = {1, 1, 1};
    rim.shadow = 0;
    // White backing first, coloured word second. The backing's outline is 6.5 against 4, so a
    // white edge remains visible around the dark one.
    text(cr, words[tile], 200, 60, Align::Center, rim);
    text(cr, words[tile], 200, 60, Align::Center, st);
}

void fline(cairo_t* cr, int w, int h)
{
    for (int x = 0; x < w; x += 8)
        for (int y = 0; y < h; y += 8) {
            cairo_rectangle(cr, x, y, 8, 8);
            // The parity of column plus row gives the chequered pattern: (0, 0) is light, (8, 0)
            // dark, (8, 8) light again. At 520 x 16 this makes two rows of 65 squares.
            source(cr, ((x + y) / 8) % 2 ? hex(0x15151a) : hex(0xf6f6f0));
            cairo_fill(cr);
        }
}

// Frames 0 to 9 give a progress t from 0 to 1, so the divisor has to remain one less than the ten
// tiles of the biker_fall entry. Drawing order is bike, sparks, rider, which keeps the rider on
// top.
void biker_fall(cairo_t* cr, int w, int h, int frame)
{
    // The bike slides away on its side while the rider tumbles off forward.
    double t = frame / 9.0;
    {
        // Lives just for this block, so the bike's rotation and scale are undone before sparks and
        // rider are placed.
        Saved keep(cr);
        // Together with the translation back further down, this turns and shrinks the bike about
        // (w / 2, 0.4 h) instead of the picture's corner. In the last frame it has turned by about
        // 52 degrees and moved 6 right and 4 up.
        cairo_translate(cr, w / 2.0 + t * 6, h * 0.4 - t * 4);
        cairo_rotate(cr, t * 0.9);
        cairo_scale(cr, 0.85, 0.85);
        cairo_translate(cr, -w / 2.0, -h * 0.4);
        // Starts with the same full lean as the last tile of the normal biker pictures and
        // straightens slightly, from 1 to 0.8.
        draw_biker(cr, w, h, 1.0 - 0.2 * t, -1, false);
    }
    // Sparks where metal scrapes the road.
    Rng rng(300 + frame);
    // The sparks die out as t grows: 8 in frame 0, 5 in frame 3 and none in frame 9. The cast
    // drops the fraction.
    for (int k = 0; k < static_cast<int>(8 * (1 - t)); ++k) {
        double x = w * 0.3 + rng.range(-10, 10), y = h * 0.25 + rng.range(-10, 10);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-4, 4), y - rng.range(2, 7));
        cairo_set_line_width(cr, 1);
        source(cr, hex(0xffd060), 0.9);
        cairo_stroke(cr);
    }
    // The rider, arms and legs spread, rolling toward the bottom left.
    Saved keep(cr);
    // Over the ten frames the rider travels 16 pixels left and 24 down while turning about 149
    // degrees anticlockwise.
    double rx = w / 2.0 - t * 16, ry = h * 0.5 + t * 24;
    cairo_translate(cr, rx, ry);
    cairo_rotate(cr, -t * 2.6);
    const Rgb suit = hex(0x26304a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // End points of the limbs. The sign of ay tells them apart: negative is an arm, positive a
    // leg, which is thicker and darker.
    for (auto [ax, ay] : {std::pair{-11.0, -4.0}, {11.0, -4.0}, {-7.0, 12.0}, {7.0, 12.0}}) {
        // The limbs spread as the fall goes on: an arm reaches 6.6 pixels sideways in the first
        // frame and 13.2 in the last.
        double sp = 0.6 + 0.6 * t;
        cairo_move_to(cr, 0, ay > 0 ? 4 : -4);
        cairo_line_to(cr, ax * sp, ay + (ay > 0 ? 4 : -4) * sp);
        cairo_set_line_width(cr, ay > 0 ? 5 : 4.2);
        source(cr, shade(suit, ay > 0 ? -0.2 : 0.1));
        cairo_stroke(cr);
    }
    // Body and helmet are painted after the limbs and cover their inner ends.
    ellipse(cr, 0, 0, 8, 10);
    linear(cr, -8, 0, 8, 0, {{0, shade(suit, 0.3)}, {1, shade(suit, -0.4)}});
    cairo_fill(cr);
    ellipse(cr, 0, -12, 7, 7.5);
    radial2(cr, -2, -15, 1, 0, -12, 8, {{0, hex(0xfff3b0)}, {0.5, hex(0xffc21a)}, {1, hex(0xa86a08)}});
    cairo_fill(cr);
}

} // namespace

// The dashboard's needle placement and the dial drawn in the panel must agree.
static_assert(kDialY > 530 && kDialY < 550);

// Builds the list without drawing anything. An entry holds a name, the width and height of one
// tile, the number of tiles and a callback that draws the tile it is given in that tile's own
// coordinates. The callbacks run after this function has returned, so they must capture loop
// variables and locals by value.
std::vector<Picture> race_pictures()
{
    std::vector<Picture> v;

    v.push_back({"undermenu", 800, 600, 1, [](cairo_t* cr, int) {
                     // The darkening grows from 0.45 within 150 pixels of the centre towards 0.75
                     // at 520. A screen corner is 500 away and gets about 0.73.
                     radial(cr, 400, 300, 150, 520, {{0, hex(0x05081a), 0.45}, {1, hex(0x05081a), 0.75}});
                     cairo_paint(cr);
                 }});

    // Overlays over the race
    v.push_back(overlay("scr_exitgame", "МЕНЮ ГОНКИ", [](cairo_t* cr) {
        centred(cr, "Закончить игру и выйти в главное меню?", 88, 17);
        centred(cr, "«Нет» — вернуться в гонку", 146, 12, pal::kInkSoft);
    }));
    v.push_back(overlay("scr_gameover", "КОНЕЦ ИГРЫ", [](cairo_t* cr) {
        big_title(cr, "ИГРА ОКОНЧЕНА", 118, hex(0xffd0c0), hex(0xd8281a));
        centred(cr, "Жизни кончились", 168, 15, pal::kInkSoft);
    }));
    v.push_back(overlay("scr_timesup", "КОНЕЦ ИГРЫ", [](cairo_t* cr) {
        big_title(cr, "ВРЕМЯ ВЫШЛО!", 112, hex(0xfff6a0), hex(0xf07a10));
        // An empty fuel gauge.
        double cx = kPanelW / 2.0, cy = 196;
        // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle.
        cairo_arc(cr, cx, cy, 30, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 6);
        source(cr, hex(0x3a4584));
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        // The needle lies almost flat to the left, at the start of the arc.
        cairo_line_to(cr, cx - 27, cy - 6);
        cairo_set_line_width(cr, 3);
        source(cr, pal::kRedAccent);
        cairo_stroke(cr);
        ellipse(cr, cx, cy, 4, 4);
        source(cr, pal::kInk);
        cairo_fill(cr);
        text(cr, "Топливо кончилось", cx, 226, Align::Center, ink(13, pal::kInkSoft));
    }));
    v.push_back(overlay("scr_raceover", "ЗАЕЗД ЗАВЕРШЁН", [](cairo_t* cr) {
        // The program writes the kills at (514, 252) and the score at (514, 293), centred on x 514.
        text(cr, "Сбито машин:", px(452), py(263), Align::Right, ink(17));
        text(cr, "Очки:", px(452), py(304), Align::Right, ink(17));
        // The field begins at 296 in the panel and is 104 wide, so its middle is 348, the same as
        // px(514). Both fields start 6 pixels above the y of their number.
        inset_field(cr, px(462), py(246), 104, 32, 7);
        inset_field(cr, px(462), py(287), 104, 32, 7);
        text(cr, "Отлично! Впереди следующий заезд.", kPanelW / 2.0, 176, Align::Center, ink(12, pal::kInkSoft));
    }));
    v.push_back(overlay("scr_yourscore", "ВАШ РЕЗУЛЬТАТ", [](cairo_t* cr) {
        text(cr, "Вы набрали", kPanelW / 2.0, 68, Align::Center, ink(16));
        // The score is written centred on x 398 from y 258.
        inset_field(cr, px(398) - 90, py(252), 180, 42, 9);
        text(cr, "очков", kPanelW / 2.0, 152, Align::Center, ink(14, pal::kInkSoft));
    }));
    v.push_back(overlay("scr_send", "ТАБЛИЦА РЕКОРДОВ", [](cairo_t* cr) {
        centred(cr, "Отправить результат в таблицу рекордов в интернете?", 78, 16);
    }));
    v.push_back(button2("b_yes1", "ДА", 16));
    v.push_back(button2("b_no1", "НЕТ", 16));
    v.push_back(button2("bro_next", "ДАЛЕЕ ►"));

    // The bike: tile 3 upright, 4..6 leaning into a left turn, 0..2 into a right turn.
    for (int weapon = -1; weapon < 4; ++weapon) {
        // Weapon -1 becomes biker1 and weapon 3 becomes biker5.
        std::string name = "biker" + std::to_string(weapon + 2);
        // The lean runs from -1 for tile 0 over 0 for tile 3 to 1 for tile 6. Dividing by 3.0
        // matters, as integer division would lose the steps between.
        v.push_back({name, 60, 85, 7, [weapon](cairo_t* cr, int t) { draw_biker(cr, 60, 85, (t - 3) / 3.0, weapon); }});
    }
    v.push_back({"biker_fall", 60, 85, 10, [](cairo_t* cr, int t) { biker_fall(cr, 60, 85, t); }});

    for (int kind = 0; kind < 5; ++kind) {
        // The size is looked up once and used both for the tile and for the drawing, so the two
        // cannot drift apart.
        CarSize s = car_size(kind);
        v.push_back({"car" + std::to_string(kind + 1), s.w, s.h, 5,
                     [kind, s](cairo_t* cr, int t) { draw_car(cr, kind, t, s.w, s.h); }});
    }
    v.push_back({"trucks", kTruckSize.w, kTruckSize.h, 4,
                 [](cairo_t* cr, int t) { draw_truck(cr, t, kTruckSize.w, kTruckSize.h); }});
    v.push_back({"policecar", kPoliceSize.w, kPoliceSize.h, 2,
                 [](cairo_t* cr, int t) { draw_police(cr, t, kPoliceSize.w, kPoliceSize.h); }});
    v.push_back({"plamya1", 64, 64, 9, [](cairo_t* cr, int t) { draw_flame(cr, 64, t); }});
    v.push_back({"policelights", 36, 36, 2,
                 [](cairo_t* cr, int t) { draw_light_glow(cr, 36, t == 0 ? hex(0xff2a1a) : hex(0x2a5aff)); }});

    // Hidden helpers: only their sizes matter.
    v.push_back({"arrows", 12, 6, 3, [](cairo_t* cr, int t) {
                     polygon(cr, {{0, 2}, {8, 2}, {8, 0}, {12, 3}, {8, 6}, {8, 4}, {0, 4}});
                     source(cr, t == 0 ? hex(0x30d040) : t == 1 ? hex(0x3080ff) : hex(0xff4030));
                     cairo_fill(cr);
                 }});
    v.push_back({"groundpoint", 4, 4, 1, [](cairo_t* cr, int) {
                     ellipse(cr, 2, 2, 2, 2);
                     source(cr, hex(0xff30ff));
                     cairo_fill(cr);
                 }});
    v.push_back({"enemyline", 16, 4, 1, [](cairo_t* cr, int) {
                     cairo_rectangle(cr, 0, 0, 16, 4);
                     source(cr, hex(0xffff30), 0.8);
                     cairo_fill(cr);
                 }});
    v.push_back({"fline", 520, 16, 1, [](cairo_t* cr, int) { fline(cr, 520, 16); }});
    v.push_back({"zapravka", 600, 260, 1, [](cairo_t* cr, int) { draw_station(cr, 600, 260); }});

    for (int set = 0; set < 2; ++set)
        for (int z = 0; z < 3; ++z) {
            // The suffix of the name follows the set: trees3_2 is z 2 of set 1, with tiles of 110
            // pixels.
            int size = set == 0 ? 150 : 110;
            v.push_back({"trees" + std::to_string(z + 1) + "_" + std::to_string(set + 1), size, size, 6,
                         [=](cairo_t* cr, int t) { draw_trees(cr, size, z, set, t); }});
        }

    // The index into this table is also the type given to road_piece and draw_road, so the names
    // must stay in the order of those types.
    static const char* roads[7] = {"r_str", "r_str2", "r_str3", "r_str1-2", "r_str2-1", "r_str1-3", "r_str3-1"};
    for (int type = 0; type < 7; ++type)
        v.push_back({roads[type], road_piece(type).width, static_cast<int>(kPieceHeight), 1,
                     [type](cairo_t* cr, int) { draw_road(cr, type); }});
    v.push_back({"wall1", 16, 150, 1, [](cairo_t* cr, int) { draw_wall(cr, 16, 150); }});
    v.push_back({"wall2", 16, 200, 1, [](cairo_t* cr, int) { draw_wall(cr, 16, 200); }});
    v.push_back({"razdel", 126, 100, 2, [](cairo_t* cr, int t) { draw_divider_end(cr, 126, 100, t == 0); }});
    for (int z = 0; z < 3; ++z)
        v.push_back({"back" + std::to_string(z + 1), 800, 300, 1, [z](cairo_t* cr, int) { draw_terrain(cr, 800, 300, z); }});

    // Obstacles
    v.push_back({"luga", 46, 38, 1, [](cairo_t* cr, int) { draw_puddle(cr, 46, 38); }});
    v.push_back({"kolodec1", 36, 36, 1, [](cairo_t* cr, int) { draw_manhole(cr, 36, 36, false); }});
    v.push_back({"kolodec2", 36, 36, 1, [](cairo_t* cr, int) { draw_manhole(cr, 36, 36, true); }});
    v.push_back({"bomb", 30, 30, 1, [](cairo_t* cr, int) { draw_bomb(cr, 30, 30); }});
    v.push_back({"shipi", 44, 40, 1, [](cairo_t* cr, int) { draw_spikes(cr, 44, 40); }});
    v.push_back({"barier", 62, 34, 5, [](cairo_t* cr, int t) { draw_barrier(cr, 62, 34, t); }});
    v.push_back({"boxes", 36, 36, 5, [](cairo_t* cr, int t) { draw_crate(cr, 36, 36, t, false); }});
    v.push_back({"boxes2", 42, 42, 5, [](cairo_t* cr, int t) { draw_crate(cr, 42, 42, t, true); }});
    v.push_back({"mark", 18, 18, 6, [](cairo_t* cr, int t) { draw_cone(cr, 18, 18, t); }});
    v.push_back({"can1", 28, 28, 6, [](cairo_t* cr, int t) { draw_barrel(cr, 28, 28, t, false); }});
    v.push_back({"can2", 28, 28, 6, [](cairo_t* cr, int t) { draw_barrel(cr, 28, 28, t, true); }});

    // Pickup icons, eight turns of a full spin.
    const std::pair<const char*, Pickup> pickups[] = {
        {"money", Pickup::Money},   {"shotgun", Pickup::Shotgun}, {"rifle", Pickup::Rifle}, {"bazooka", Pickup::Bazooka},
        {"repair", Pickup::Repair}, {"life", Pickup::Life},       {"oil", Pickup::Oil},     {"shield", Pickup::Shield}};
    // kind comes from a structured binding, which standard C++ lets a lambda capture from C++20
    // on.
    for (auto [name, kind] : pickups)
        v.push_back({name, 42, 42, 8, [kind](cairo_t* cr, int t) { pickup_icon(cr, 21, 21, 42, kind, t / 8.0); }});

    // Projectiles, pointing down.
    v.push_back({"pula1", 4, 8, 1, [](cairo_t* cr, int) { draw_bullet(cr, 4, 8, hex(0xfffbe0), hex(0xffb030)); }});
    v.push_back({"pula1_2", 3, 6, 1, [](cairo_t* cr, int) { draw_bullet(cr, 3, 6, hex(0xfffbe0), hex(0xffe060)); }});
    v.push_back({"pula1_3", 6, 12, 1, [](cairo_t* cr, int) { draw_rocket(cr, 6, 12, hex(0xb8bcc2), hex(0xe0281a)); }});
    v.push_back({"pula2", 4, 8, 1, [](cairo_t* cr, int) { draw_bullet(cr, 4, 8, hex(0xffe0e0), hex(0xff3020)); }});
    v.push_back({"pula2_2", 5, 9, 1, [](cairo_t* cr, int) { draw_bullet(cr, 5, 9, hex(0xffe8ff), hex(0xd030ff)); }});
    v.push_back({"pula2_3", 6, 12, 1, [](cairo_t* cr, int) { draw_rocket(cr, 6, 12, hex(0x5a6040), hex(0xf0c020)); }});

    // Effects
    v.push_back({"dim", 40, 40, 5, [](cairo_t* cr, int t) {
                     Saved keep(cr);
                     // The puff grows from 0.55 of its size in tile 0 to full size in tile 4,
                     // while its strength argument falls from 1.0 to 0.4.
                     double s = 0.55 + 0.45 * t / 4.0;
                     // Moving the centre to the origin and back makes the puff grow from the
                     // middle of the tile.
                     cairo_translate(cr, 20, 20);
                     cairo_scale(cr, s, s);
                     cairo_translate(cr, -20, -20);
                     // The puff is drawn unscaled into an image of its own and then painted as a
                     // whole through the scale above. The inner block ends its context before the
                     // surface is used as a source.
                     Image puff(40, 40);
                     {
                         Ctx c(puff);
                         draw_puff(c, 40, hex(0xc8b494), 1.0 - 0.15 * t, 60 + t);
                     }
                     cairo_set_source_surface(cr, puff.surface(), 0, 0);
                     cairo_paint(cr);
                 }});
    for (int k = 0; k < 3; ++k) {
        int size = k == 0 ? 48 : k == 1 ? 80 : 112;
        v.push_back({"explose" + std::to_string(k + 1), size, size, 10,
                     [size, k](cairo_t* cr, int t) { draw_explosion(cr, size, t, 700 + k); }});
    }
    v.push_back({"smoke", 32, 32, 1, [](cairo_t* cr, int) { draw_puff(cr, 32, hex(0xf4f4f4), 0.9, 80); }});
    v.push_back({"firesmoke", 40, 40, 1, [](cairo_t* cr, int) { draw_puff(cr, 40, hex(0x3a3836), 1.0, 81); }});
    const int flash_sizes[4][2] = {{14, 20}, {18, 24}, {22, 28}, {30, 36}};
    for (int k = 0; k < 4; ++k) {
        // Plain copies for the callback: flash_sizes is a local array and would be gone by the
        // time a tile is drawn.
        int w = flash_sizes[k][0], h = flash_sizes[k][1];
        v.push_back({"fire" + std::to_string(k + 1), w, h, 3, [w, h](cairo_t* cr, int t) { draw_muzzle_flash(cr, w, h, t); }});
    }

    // Dashboard
    v.push_back({"speeder", 349, 129, 1, [](cairo_t* cr, int) { speeder(cr); }});
    v.push_back({"speeder_under", 240, 129, 1, [](cairo_t* cr, int) { speeder_under(cr); }});
    v.push_back({"healthbar", kBarW, kBarH, 1,
                 [](cairo_t* cr, int) { bar(cr, hex(0xb8ff9a), hex(0x3ac83a), hex(0x1a6a1a)); }});
    v.push_back({"fuelbar", kBarW, kBarH, 1,
                 [](cairo_t* cr, int) { bar(cr, hex(0xfff0a0), hex(0xffb020), hex(0xb85a08)); }});
    v.push_back({"speedarrow", kNeedleW, kNeedleH, 1, [](cairo_t* cr, int) { needle(cr); }});
    v.push_back({"backlight", 22, 14, 1, [](cairo_t* cr, int) {
                     rounded_rect(cr, 1, 1, 20, 12, 3);
                     radial(cr, 11, 7, 1, 12, {{0, hex(0xffe0a0)}, {0.5, hex(0xff7a1a)}, {1, hex(0xc83008)}});
                     cairo_fill(cr);
                     TextStyle st = ink(9, hex(0x3a0a04));
                     text(cr, "R", 11, 7, Align::Center, st);
                 }});
    v.push_back({"fuellamp", 12, 12, 1, [](cairo_t* cr, int) {
                     radial(cr, 6, 6, 0.5, 6, {{0, hex(0xfff0a0)}, {0.6, hex(0xffa010)}, {1, hex(0xd84a08)}});
                     ellipse(cr, 6, 6, 5.5, 5.5);
                     cairo_fill(cr);
                     // A small box with a hook-shaped line on its right, made of two overlapping
                     // strips. The dark source set for the box stays in force for the second fill.
                     rounded_rect(cr, 3.6, 3.2, 3.4, 5.6, 0.6);
                     source(cr, hex(0x3a1604));
                     cairo_fill(cr);
                     cairo_rectangle(cr, 7, 4.2, 1.4, 0.8);
                     cairo_rectangle(cr, 7.8, 4.2, 0.8, 3.5);
                     cairo_fill(cr);
                 }});
    // The tile number is passed on as the weapon number, so the order of the four tiles is that of
    // the cases in weapon_glyph.
    v.push_back({"panelweapones", 60, 20, 4, [](cairo_t* cr, int t) {
                     weapon_glyph(cr, 30, 10, 56, 18, t, hex(0xd8dce4), hex(0x05060a));
                 }});
    v.push_back({"panelshield", 22, 24, 1, [](cairo_t* cr, int) {
                     radial(cr, 11, 12, 2, 12, {{0, hex(0x9ad0ff), 0.9}, {1, hex(0x2a6aff), 0}});
                     cairo_paint(cr);
                     Saved keep(cr);
                     cairo_translate(cr, 11, 12);
                     // At radius 13 the shield is about 18 pixels high and fits the 24 pixel tile.
                     // The blue given here is the middle of its gradient.
                     pickup_symbol(cr, Pickup::Shield, 13, hex(0x4a8aff));
                 }});
    v.push_back({"r_s_g", 400, 120, 3, [](cairo_t* cr, int t) { start_caption(cr, t); }});
    return v;
}

} // namespace gen
