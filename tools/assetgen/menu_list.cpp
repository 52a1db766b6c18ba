// The menu pictures ("data1"): font grid, backdrops, pointer, dialogs and buttons.
#include "art.hpp"

#include <cmath>

namespace gen {

namespace {

// Dialog panels sit at (166, 164) on the screen; positions the program uses
// are given in screen pixels and turned into panel pixels here.
constexpr double kPanelX = 166, kPanelY = 164;
// With its corner at (166, 164), a panel of this size is centred on an 800 x 600 screen: 166 + 468
// + 166 = 800 and 164 + 272 + 164 = 600. Change the size and the corner together, or px() and py()
// no longer match where the panel stands.
constexpr int kPanelW = 468, kPanelH = 272;
// Used for whatever must line up with something placed in screen pixels. For example px(280) = 114
// and py(260) = 96, so the screen point (280, 260) is (114, 96) inside the panel.
constexpr double px(double screen_x) { return screen_x - kPanelX; }
constexpr double py(double screen_y) { return screen_y - kPanelY; }

// The game's character map: 32..64, the capitals, 91..96, the small letters, 123..126.
std::vector<std::string> character_map()
{
    // The position in this vector becomes the tile number in the font picture, so the order is the
    // contract. Code 32 is tile 0, the capitals take 33 to 65, code 91 is tile 66, the small
    // letters 72 to 104, and code 123 is tile 105, which makes 109 entries in all.
    std::vector<std::string> out;
    for (int c = 32; c <= 64; ++c)
        out.push_back(std::string(1, static_cast<char>(c)));
    auto utf8_letters = [&](const char* s) {
        for (const char* p = s; *p;) {
            // Cyrillic letters take two bytes in UTF-8 and their lead byte is 0xC0 or above; ASCII
            // takes one. A character of three or more bytes would be cut into wrong pieces, so the
            // strings passed in must stay within those two kinds.
            int len = (static_cast<unsigned char>(*p) >= 0xC0) ? 2 : 1;
            out.push_back(std::string(p, len));
            p += len;
        }
    };
    // The capitals and the small letters below do not follow the same order (the first starts with
    // Я, the second with й), so a small letter cannot be found at a fixed distance from its
    // capital. Sorting either string would move tiles.
    utf8_letters("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
    for (int c = 91; c <= 96; ++c)
        out.push_back(std::string(1, static_cast<char>(c)));
    utf8_letters("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
    for (int c = 123; c <= 126; ++c)
        out.push_back(std::string(1, static_cast<char>(c)));
    return out;
}

constexpr int kGlyphW = 16, kGlyphH = 20, kGlyphCols = 16;

// Lays the character map out as a grid of 16 x 20 cells, one character per tile, in the order of
// character_map().
Picture font_grid()
{
    auto chars = character_map();
    // Rounds up to whole rows: 109 characters give (109 + 15) / 16 = 7 rows, so the picture has
    // 112 tiles.
    int rows = (static_cast<int>(chars.size()) + kGlyphCols - 1) / kGlyphCols;
    // The characters are captured by value because the drawing runs later, in build(), when the
    // local vector is gone.
    return {"font", kGlyphW, kGlyphH, kGlyphCols * rows, [chars](cairo_t* cr, int i) {
                // The last row is not full: tiles 109 to 111 have no character and are left as the
                // empty image they start as.
                if (i >= static_cast<int>(chars.size()))
                    return;
                // White glyphs: the font tints them when it draws.
                Font f{kSans, 13, true};
                // The font has to be set before the extents are measured, since cairo measures
                // with the font that is current at that moment.
                set_font(cr, f);
                cairo_text_extents_t e;
                cairo_text_extents(cr, chars[i].c_str(), &e);
                // Centres by the advance width and rounds to a whole pixel, so an advance of 9
                // starts the glyph at round(3.5) = 4. The baseline is fixed at 15 for the whole
                // grid, which keeps letters of different height on one line.
                cairo_move_to(cr, std::round((kGlyphW - e.x_advance) / 2), 15);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_show_text(cr, chars[i].c_str());
            },
            kGlyphCols};
}

// ---- backdrops ---------------------------------------------------------------------

void ridge(cairo_t* cr, int w, double base, double amp, double scale, uint32_t seed, int octaves = 4)
{
    // Builds a closed silhouette and leaves the painting to the caller, who sets the colour and
    // fills. The outline starts in the lower left corner at y 600, follows the noise in steps of 4
    // px and closes along the bottom. At w = 800 the last step lands exactly on the right edge; a
    // width that is no multiple of 4 would end in a slanted piece.
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= w; x += 4) {
        double n = fbm(x / scale, 0.5, octaves, seed);
        cairo_line_to(cr, x, base - amp * n);
    }
    cairo_line_to(cr, w, 600);
    cairo_close_path(cr);
}

} // namespace

// Paints from back to front: sky, stars, sun or moon, mountains, ground, road, haze. Each layer
// relies on covering the lower parts of the ones before it, so the order matters. Variant 0 is
// dusk and other values give night.
void menu_backdrop(cairo_t* cr, int w, int h, int variant)
{
    // The horizon, the sun's place and the foot of the mountains are fixed numbers made for an 800
    // x 600 picture. The w and h arguments stretch the sky, ground and road but do not move those.
    const double horizon = 336;
    const bool dusk = variant == 0;
    // Sky
    if (dusk)
        linear(cr, 0, 0, 0, horizon,
               {{0, hex(0x0d1238)}, {0.35, hex(0x2b2466)}, {0.7, hex(0x9a3f73)}, {1, hex(0xff9a4a)}});
    else
        linear(cr, 0, 0, 0, horizon,
               {{0, hex(0x070b22)}, {0.45, hex(0x142a62)}, {0.8, hex(0x2f5f9c)}, {1, hex(0x79b4d6)}});
    // Reaches 2 px below the horizon so that no gap can show at the joint; the ground is painted
    // over the surplus later.
    cairo_rectangle(cr, 0, 0, w, horizon + 2);
    cairo_fill(cr);

    // Stars
    Rng rng(dusk ? 11 : 12);
    for (int i = 0; i < 140; ++i) {
        double x = rng.range(0, w), y = rng.range(0, horizon * 0.6);
        // Stars fade toward the horizon: the second factor is 1 at the top, one half at y 100.8
        // and 0 at y 201.6, where the star field ends.
        double a = rng.range(0.25, 0.9) * (1 - y / (horizon * 0.6));
        ellipse(cr, x, y, rng.range(0.5, 1.3), rng.range(0.5, 1.3));
        source(cr, {1, 1, 1}, a);
        cairo_fill(cr);
    }

    // Sun (dusk) or moon (night), low on the horizon.
    const double sx = 560, sy = horizon - 78;
    if (dusk) {
        radial(cr, sx, sy, 0, 240, {{0, hex(0xffd27a), 0.55}, {1, hex(0xff7a4a), 0}});
        cairo_paint(cr);
        // Stripes cut out of the lower half give the sun its arcade look.
        cairo_push_group(cr);
        // The sun is drawn in a group of its own because the stripes erase what lies under them.
        // Done directly on the picture, they would cut holes through the sky as well. The disc
        // spans y 138 to 378, and the part below 336 disappears under the ground.
        ellipse(cr, sx, sy, 120, 120);
        linear(cr, 0, sy - 120, 0, sy + 120, {{0, hex(0xfff3a0)}, {0.5, hex(0xffb040)}, {1, hex(0xff4f6a)}});
        cairo_fill(cr);
        // This operator removes the destination wherever the source is opaque, so the colour set
        // below matters just for its alpha of 1. The stripes start 13 px apart and grow from 2 to
        // 11 px in height toward the bottom.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        for (int k = 0; k < 7; ++k)
            cairo_rectangle(cr, sx - 130, sy + 10 + k * 13, 260, 2 + k * 1.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        // Popping the group also restores the state saved when it was pushed, so the normal
        // operator is back in force for the paint that follows.
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else {
        // The moon stands at y 120 and ignores sy, which is the sun's height. Painting the whole
        // surface with the glow is fine because its alpha reaches 0 at radius 200 and stays 0
        // beyond.
        radial(cr, sx, 120, 0, 200, {{0, hex(0xcfe6ff), 0.35}, {1, hex(0x79b4d6), 0}});
        cairo_paint(cr);
        ellipse(cr, sx, 120, 46, 46);
        radial2(cr, sx - 14, 106, 4, sx, 120, 46, {{0, hex(0xffffff)}, {1, hex(0xc9dcf0)}});
        cairo_fill(cr);
    }

    // Mountains, far and near.
    ridge(cr, w, horizon + 2, 120, 180, dusk ? 21 : 31);
    source(cr, dusk ? hex(0x5b3277) : hex(0x23406e));
    cairo_fill(cr);
    // The near range comes second so that it covers the far one. It is lower (70 against 120), has
    // narrower hills (110 against 180) and takes one octave more for finer detail. Each range has
    // its own seed, otherwise their outlines would be related.
    ridge(cr, w, horizon + 2, 70, 110, dusk ? 22 : 32, 5);
    source(cr, dusk ? hex(0x34204f) : hex(0x152a4c));
    cairo_fill(cr);

    // Ground
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    // The list type is spelled out because a bare braced list cannot be an operand of the
    // conditional operator.
    linear(cr, 0, horizon, 0, h,
           dusk ? std::initializer_list<Stop>{{0, hex(0x2a1a3c)}, {1, hex(0x120c1e)}}
                : std::initializer_list<Stop>{{0, hex(0x14243e)}, {1, hex(0x080e1c)}});
    cairo_fill(cr);

    // The road runs to the sun.
    const double vx = sx - 40;
    // The road is 12 px wide at the horizon, around x 520, and spans x 140 to 920 at the bottom of
    // an 800 px picture, so its right side runs out of view. The edge lines and the dashes below
    // repeat these numbers and have to be changed with them.
    polygon(cr, {{vx - 6, horizon}, {vx + 6, horizon}, {w + 120.0, double(h)}, {140.0, double(h)}});
    linear(cr, 0, horizon, 0, h, {{0, hex(0x3a3550)}, {1, hex(0x1e1c2a)}});
    cairo_fill(cr);
    // Edge lines
    cairo_set_line_width(cr, 3);
    for (double ex : {140.0 + 10, w + 110.0}) {
        // Picks the side by comparing the bottom end with the vanishing point at x 520: the line
        // ending at x 150 starts at 515, the one ending at 910 starts at 525. Both thus stay
        // inside the asphalt at either end.
        cairo_move_to(cr, vx + (ex > vx ? 5 : -5), horizon);
        cairo_line_to(cr, ex, h);
        linear(cr, 0, horizon, 0, h, {{0, hex(0xffffff), 0.1}, {1, hex(0xffffff), 0.75}});
        cairo_stroke(cr);
    }
    // Centre dashes in perspective.
    for (int k = 0; k < 14; ++k) {
        // Raising to the power 2.2 crowds the dashes together near the horizon, and the half step
        // leaves a gap after each. With h = 600, dash 7 has t from about 0.22 to 0.25 and covers y
        // 393 to 403, while dash 13 covers y 560 to 580.
        double t0 = std::pow(k / 14.0, 2.2), t1 = std::pow((k + 0.5) / 14.0, 2.2);
        auto at = [&](double t) {
            double y = horizon + (h - horizon) * t;
            // The middle of the road moves sideways on its way down: from x 520 at t = 0 to 530,
            // halfway between 140 and 920, at t = 1.
            double cx = vx + ((140 + w + 120) / 2.0 - vx) * t;
            return std::pair{cx, y};
        };
        auto [x0, y0] = at(t0);
        auto [x1, y1] = at(t1);
        double wd0 = 1 + 10 * t0, wd1 = 1 + 10 * t1;
        polygon(cr, {{x0 - wd0, y0}, {x0 + wd0, y0}, {x1 + wd1, y1}, {x1 - wd1, y1}});
        source(cr, pal::kLineYellow, 0.85);
        cairo_fill(cr);
    }
    // Warm haze along the horizon.
    linear(cr, 0, horizon - 30, 0, horizon + 40,
           {{0, dusk ? hex(0xff9a4a) : hex(0x79b4d6), 0}, {0.5, dusk ? hex(0xff9a4a) : hex(0x79b4d6), 0.35},
            {1, dusk ? hex(0xff9a4a) : hex(0x79b4d6), 0}});
    // The band is exactly as high as the gradient, y 306 to 376. Both ends of the gradient have
    // alpha 0, so the rectangle shows no edge of its own.
    cairo_rectangle(cr, 0, horizon - 30, w, 70);
    cairo_fill(cr);
}

namespace {

// A rider seen from behind, riding toward the sun, which lights the rim of the silhouette.
void rider_from_behind(cairo_t* cr, double cx, double by, double s)
{
    // The origin is moved to the point where the rear tyre meets the road, (cx, by), and y grows
    // downward, so all the parts above have negative y. The figure is about 222 units tall up to
    // the top of the helmet, which s scales.
    Saved keep(cr);
    cairo_translate(cr, cx, by);
    cairo_scale(cr, s, s);
    // Gathers the whole silhouette into one path without painting it. It is called twice below
    // because stroking uses the path up.
    auto body = [](cairo_t* c) {
        rounded_rect(c, -15, -78, 30, 78, 13);                                       // rear tyre
        polygon(c, {{-24, -100}, {24, -100}, {16, -70}, {-16, -70}});              // tail
        rounded_rect(c, -40, -84, 14, 22, 6);                                        // exhausts
        rounded_rect(c, 26, -84, 14, 22, 6);
        // Rider's back: hips on the seat, shoulders wide, leaning forward.
        cairo_move_to(c, -28, -98);
        cairo_curve_to(c, -36, -120, -52, -150, -50, -172);
        cairo_curve_to(c, -44, -186, 44, -186, 50, -172);
        cairo_curve_to(c, 52, -150, 36, -120, 28, -98);
        cairo_close_path(c);
        ellipse(c, 0, -196, 25, 26);                                                  // helmet
        // Arms out to the grips, elbows bent.
        polygon(c, {{-46, -174}, {-70, -158}, {-74, -146}, {-62, -142}, {-44, -156}});
        polygon(c, {{46, -174}, {70, -158}, {74, -146}, {62, -142}, {44, -156}});
        rounded_rect(c, -84, -150, 168, 7, 3);                                        // bars
        ellipse(c, -86, -174, 8, 5);                                                  // mirrors
        ellipse(c, 86, -174, 8, 5);
        cairo_rectangle(c, -87, -172, 2.5, 22);
        cairo_rectangle(c, 84.5, -172, 2.5, 22);
    };
    // The rim comes first, as a stroke 5 units wide centred on the outlines. The dark fill then
    // covers its inner half and leaves about 2.5 units of light outside. In the other order the
    // light lines would run across the rider.
    body(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, hex(0xffa24a), 0.9);
    cairo_stroke(cr);
    body(cr);
    linear(cr, 0, -230, 0, 0, {{0, hex(0x1c1632)}, {1, hex(0x0a0814)}});
    cairo_fill(cr);
    // Back of the jacket: a stripe and the helmet's shine.
    polygon(cr, {{-6, -176}, {6, -176}, {4, -104}, {-4, -104}});
    source(cr, hex(0xff8a1e), 0.55);
    cairo_fill(cr);
    ellipse(cr, 8, -206, 10, 7);
    source(cr, hex(0xffc08a), 0.3);
    cairo_fill(cr);
    // Exhaust tips catch the light.
    for (double x : {-33.0, 33.0}) {
        ellipse(cr, x, -66, 5, 3.5);
        source(cr, hex(0x6a6478));
        cairo_fill(cr);
    }
    // Tail lamp and the plate under it.
    radial(cr, 0, -88, 0, 30, {{0, hex(0xff4030), 0.95}, {0.35, hex(0xff2a20), 0.55}, {1, hex(0xff2a20), 0}});
    // Paints the lamp's glow over the motorcycle; its alpha falls to 0 at 30 units, so the rest of
    // the picture stays as it is. The lamp itself follows, on top of the glow.
    cairo_paint(cr);
    rounded_rect(cr, -13, -94, 26, 8, 3);
    source(cr, hex(0xffd0c0));
    cairo_fill(cr);
    rounded_rect(cr, -11, -78, 22, 9, 1.5);
    source(cr, hex(0x8a8698));
    cairo_fill(cr);
}

// Draws the same word twice at the same place. All widths are fractions of the size, so the title
// keeps its proportions at the two sizes used, 70 and 86.
void title_text(cairo_t* cr, double cx, double cy, double size)
{
    TextStyle st;
    st.font = {kSans, size, true, true};
    st.gradient = true;
    st.fill = hex(0xfffbe0);
    st.fill2 = hex(0xff7a1a);
    st.outline = size * 0.09;
    st.outline_color = hex(0x1a0a2a);
    st.shadow = size * 0.06;
    st.shadow_alpha = 0.6;
    // A light outer rim first, then the letters.
    TextStyle rim = st;
    // The rim starts as a copy of the main style and differs in its flat colour, wider outline and
    // missing shadow. At size 70 the outline is 9.8 against 6.3, and the difference is what
    // remains visible around the letters. The shadow is left to the second pass so that it is not
    // drawn twice.
    rim.gradient = false;
    rim.fill = hex(0xffe7a0);
    rim.outline = size * 0.14;
    rim.outline_color = hex(0xffe7a0);
    rim.shadow = 0;
    text(cr, "KESTRUN", cx, cy, Align::Center, rim);
    text(cr, "KESTRUN", cx, cy, Align::Center, st);
}

// The streaks end together at x1 and fade out toward the left. Each is 40 to 100 percent of the
// span long: between 330 and 470 that is 56 to 140 px. The seed is an argument so that each place
// gets its own pattern.
void speed_streaks(cairo_t* cr, double x0, double x1, double cy, double spread, uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        double y = cy + rng.range(-spread, spread);
        double len = rng.range(0.4, 1.0) * (x1 - x0);
        double th = rng.range(1.5, 4);
        rounded_rect(cr, x1 - len, y, len, th, th / 2);
        linear(cr, x1 - len, 0, x1, 0, {{0, hex(0xffc060), 0}, {1, hex(0xffe0a0), 0.8}});
        cairo_fill(cr);
    }
}

void main_art(cairo_t* cr, int variant)
{
    // The tile number is turned round here: tile 0 of this picture is the night scene and tile 1
    // the dusk one, while "undermenu" has dusk as tile 0. Code that pairs the two pictures has to
    // allow for that.
    menu_backdrop(cr, 800, 600, variant == 1 ? 0 : 1);
    rider_from_behind(cr, 548, 566, 0.98);

    // A dark band behind the buttons, its edge following their arc.
    const std::vector<std::pair<double, double>> edge = {{400, 132}, {400, 192}, {292, 246}, {244, 304},
                                                         {292, 362}, {400, 416}, {400, 476}};
    // Adds the curve to the current path, so the caller must already stand on the first point. It
    // serves twice, once as the right side of the filled band and once as the open gold line,
    // which is why the two fit exactly.
    auto edge_path = [&](cairo_t* c) {
        // Catmull-Rom through the points.
        for (size_t i = 0; i + 1 < edge.size(); ++i) {
            // The end points stand in for their missing neighbours. In the first segment p0 and p1
            // are both (400, 132), which gives the control points (400, 142) and (418, 173). The
            // curve therefore swings a little to the right of x 400 before it turns in.
            auto p0 = edge[i ? i - 1 : 0], p1 = edge[i], p2 = edge[i + 1], p3 = edge[std::min(i + 2, edge.size() - 1)];
            cairo_curve_to(c, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                           p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                           p2.second);
        }
    };
    cairo_move_to(cr, 0, 132);
    cairo_line_to(cr, edge[0].first, edge[0].second);
    edge_path(cr);
    cairo_line_to(cr, 0, 476);
    cairo_close_path(cr);
    linear(cr, 0, 0, 430, 0, {{0, hex(0x070a1c), 0.8}, {0.6, hex(0x0b1030), 0.6}, {1, hex(0x0b1030), 0.3}});
    cairo_fill(cr);
    // The path has to be started again because the fill consumed it, and this time it is left
    // open: closing it would put a gold line along the top, left and bottom of the band too.
    cairo_move_to(cr, edge[0].first, edge[0].second);
    edge_path(cr);
    cairo_set_line_width(cr, 2);
    source(cr, pal::kGold, 0.7);
    cairo_stroke(cr);

    // Title
    speed_streaks(cr, 330, 470, 62, 26, 5);
    title_text(cr, 580, 60, 70);
    TextStyle sub;
    sub.font = {kSans, 20, true};
    sub.fill = hex(0xffe9b0);
    sub.outline = 2;
    sub.outline_color = hex(0x1a0a2a);
    sub.shadow = 1.5;
    text(cr, "М О Т О Г О Н К И", 590, 112, Align::Center, sub);

    // The plate the greeting is written on (centred on x 675, top at y 527).
    drop_shadow(cr, 800, 600, [](cairo_t* c) { rounded_rect(c, 588, 519, 174, 27, 8); cairo_fill(c); }, 2, 3, 4,
                0.6);
    // Repeats the rectangle given to the shadow, which must be drawn first so that the plate lies
    // on it. The two sets of numbers belong together.
    rounded_rect(cr, 588, 519, 174, 27, 8);
    linear(cr, 0, 519, 0, 546, {{0, hex(0xfffaf0)}, {1, hex(0xe9dcc0)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    source(cr, pal::kGold);
    cairo_stroke(cr);
}

// ---- small things ------------------------------------------------------------------

void arrow_shape(cairo_t* cr)
{
    // Just the path, with the tip at (1, 1); callers fill, clip or stroke it. The shape ends at x
    // 20 and y 29, which leaves room for the shadow within a 32 x 32 tile.
    polygon(cr, {{1, 1}, {1, 25}, {7.5, 19.5}, {12, 29}, {16.5, 27}, {12.2, 17.8}, {20, 17.5}});
}

void pointer_tile(cairo_t* cr, int frame)
{
    drop_shadow(cr, 32, 32, [](cairo_t* c) { arrow_shape(c); cairo_fill(c); }, 2, 2, 2, 0.5);
    arrow_shape(cr);
    linear(cr, 0, 0, 18, 28, {{0, hex(0xfff3b0)}, {0.5, pal::kGold}, {1, pal::kOrangeDeep}});
    cairo_fill_preserve(cr);
    // A shine runs down the arrow, one step a tile.
    {
        Saved keep(cr);
        // The clip keeps the shine within the arrow. It is lifted when the block ends, so the
        // block's braces are needed.
        cairo_clip_preserve(cr);
        double t = frame / 6.0;
        // The shine is a slanted band, 6 px wide at each height, whose right side satisfies x + y
        // = d. The value d goes from -8 in tile 0 to about 28.7 in tile 5. In tiles 0 and 1 it is
        // still negative and the band misses the arrow, so the movement begins with a short rest.
        double d = -8 + 44 * t;
        cairo_new_path(cr);
        polygon(cr, {{d - 6, 0}, {d, 0}, {d - 30, 30}, {d - 36, 30}});
        source(cr, {1, 1, 1}, 0.75);
        cairo_fill(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    source(cr, hex(0x2a1204));
    cairo_stroke(cr);
}

// Has the same signature as arrow_shape() and likewise leaves an unpainted closed path, which lets
// the "ec" picture choose between the two by pointer.
void hand_shape(cairo_t* cr)
{
    // Index finger up, the hot spot at its tip.
    cairo_move_to(cr, 9, 3);
    cairo_curve_to(cr, 9, 0.5, 13, 0.5, 13, 3);
    cairo_line_to(cr, 13, 13);
    cairo_curve_to(cr, 13, 11, 17, 11, 17, 13.5);
    cairo_curve_to(cr, 17, 12, 21, 12, 21, 14.5);
    cairo_curve_to(cr, 21, 13, 25, 13, 25, 15.5);
    cairo_line_to(cr, 25, 22);
    cairo_curve_to(cr, 25, 27, 22, 30, 18, 30);
    cairo_line_to(cr, 13, 30);
    cairo_curve_to(cr, 10, 30, 8, 28, 6, 25);
    cairo_line_to(cr, 2.5, 18.5);
    cairo_curve_to(cr, 1.5, 16.5, 4.5, 14.5, 6.5, 16.5);
    cairo_line_to(cr, 9, 19);
    cairo_close_path(cr);
}

// Expects a square image of side s: the glow reaches alpha 0 exactly at the middle of each edge,
// so it is not cut off there.
void sparkle(cairo_t* cr, double s, Rgb tint)
{
    double c = s / 2;
    radial(cr, c, c, 0, c, {{0, {1, 1, 1}, 0.95}, {0.25, tint, 0.55}, {1, tint, 0}});
    cairo_paint(cr);
    for (double rot : {0.0, M_PI / 4}) {
        // The upright star reaches the edge and the one turned by 45 degrees is shorter. For s =
        // 32 the arms are 16 and 9.6 px long. Comparing with 0 is exact because the angle comes
        // straight from the literal in the list.
        double len = rot == 0 ? c : c * 0.6;
        star(cr, c, c, 4, len, len * 0.12, rot);
        radial(cr, c, c, 0, len, {{0, {1, 1, 1}, 1}, {1, {1, 1, 1}, 0}});
        cairo_fill(cr);
    }
}

// Tile 0 is the normal look and tile 1 the highlighted one. The lambda copies the label and sizes,
// since it is called long after the arguments have gone; capturing them by reference would leave
// it with dangling references.
Picture button2(const std::string& name, int w, int h, const std::string& label, double size = 14)
{
    return {name, w, h, 2,
            [=](cairo_t* cr, int t) { dialog_button(cr, w, h, label, t == 0 ? Look::Normal : Look::Hover, size); }};
}

// As button2(), with a third tile for the unavailable look and no choice of text size.
Picture button3(const std::string& name, int w, int h, const std::string& label)
{
    return {name, w, h, 3, [=](cairo_t* cr, int t) {
                dialog_button(cr, w, h, label, t == 0 ? Look::Normal : t == 1 ? Look::Hover : Look::Disabled);
            }};
}

Picture menu_button2(const std::string& name, const std::string& label)
{
    return {name, 198, 42, 2,
            [=](cairo_t* cr, int t) { menu_button(cr, 198, 42, label, t == 0 ? Look::Normal : Look::Hover); }};
}

// A dialog panel with extra content drawn in panel coordinates.
Picture panel(const std::string& name, const std::string& caption, std::function<void(cairo_t*)> content)
{
    // The frame and caption go first and the content is painted on top. The content gets the
    // context without any shift, so its (0, 0) is the panel's upper left corner.
    return {name, kPanelW, kPanelH, 1, [=](cairo_t* cr, int) {
                dialog_panel(cr, kPanelW, kPanelH, caption);
                content(cr);
            }};
}

TextStyle body(double size = 15, Rgb c = pal::kInk)
{
    TextStyle st;
    st.font = {kSans, size, true};
    st.fill = c;
    return st;
}

void question(cairo_t* cr, const std::string& s, double y)
{
    // The text wraps within the inner area less 20 px on each side, so a long question grows
    // downward from y.
    paragraph(cr, s, kPanelInner.x + 20, y, kPanelInner.w - 40, {kSans, 17, true}, pal::kInk, 1.3, Align::Center);
}

// A round emblem with an exclamation or question mark, for the questions.
void sign(cairo_t* cr, double cx, double cy, double r, const char* mark, Rgb c)
{
    // Everything but the line widths follows from the radius and the one colour: lighter toward
    // the upper left, darker at the rim, darkest for the outlines. With r = 24 the mark is drawn
    // at size 31.2.
    ellipse(cr, cx, cy, r, r);
    radial2(cr, cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r, {{0, shade(c, 0.45)}, {1, shade(c, -0.25)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    source(cr, shade(c, -0.6));
    cairo_stroke(cr);
    TextStyle st = body(r * 1.3, {1, 1, 1});
    st.outline = 1.5;
    st.outline_color = shade(c, -0.6);
    text(cr, mark, cx, cy, Align::Center, st);
}

// The points are multiples of r around the centre, so the shape scales as a whole; just the thin
// outline keeps its width of 1.5. The visor is laid over the finished shell, and the stripe comes
// last.
void helmet_icon(cairo_t* cr, double cx, double cy, double r)
{
    // A full-face helmet from the side, visor to the right.
    cairo_move_to(cr, cx - r, cy + 0.35 * r);
    cairo_curve_to(cr, cx - 1.05 * r, cy - 0.95 * r, cx + 0.55 * r, cy - 1.15 * r, cx + 0.98 * r, cy - 0.05 * r);
    cairo_line_to(cr, cx + 0.92 * r, cy + 0.62 * r);
    cairo_curve_to(cr, cx + 0.4 * r, cy + 0.82 * r, cx - 0.55 * r, cy + 0.78 * r, cx - r, cy + 0.35 * r);
    cairo_close_path(cr);
    radial2(cr, cx - 0.3 * r, cy - 0.45 * r, r * 0.1, cx, cy, r * 1.2, {{0, hex(0xff9a6a)}, {1, hex(0xb8281e)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    source(cr, hex(0x3a0c08));
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 0.02 * r, cy - 0.42 * r);
    cairo_curve_to(cr, cx + 0.4 * r, cy - 0.5 * r, cx + 0.8 * r, cy - 0.35 * r, cx + 0.96 * r, cy - 0.02 * r);
    cairo_line_to(cr, cx + 0.94 * r, cy + 0.25 * r);
    cairo_curve_to(cr, cx + 0.6 * r, cy + 0.12 * r, cx + 0.2 * r, cy + 0.12 * r, cx - 0.02 * r, cy + 0.14 * r);
    cairo_close_path(cr);
    linear(cr, 0, cy - 0.45 * r, 0, cy + 0.25 * r, {{0, hex(0x9fd8ff)}, {1, hex(0x1e3a6a)}});
    cairo_fill(cr);
    // Stripe round the shell
    cairo_move_to(cr, cx - 0.95 * r, cy + 0.05 * r);
    cairo_curve_to(cr, cx - 0.9 * r, cy - 0.5 * r, cx - 0.45 * r, cy - 0.8 * r, cx, cy - 0.85 * r);
    cairo_set_line_width(cr, r * 0.14);
    source(cr, {1, 1, 1}, 0.8);
    cairo_stroke(cr);
}

// ---- help pages ---------------------------------------------------------------------

void help_dots(cairo_t* cr, int page)
{
    // Four dots 18 px apart span 54 px, so starting 27 px left of the middle centres them: x 207,
    // 225, 243 and 261. The page counts from 0 to 3, and the number of dots has to follow the
    // number of help panels.
    for (int i = 0; i < 4; ++i) {
        double x = kPanelW / 2.0 - 27 + i * 18, y = 251;
        ellipse(cr, x, y, 4.2, 4.2);
        source(cr, i == page ? pal::kGold : hex(0x6a7090));
        cairo_fill(cr);
    }
}

void help_controls(cairo_t* cr)
{
    struct Row {
        std::vector<std::pair<std::string, double>> keys;
        const char* what;
    };
    const Row rows[] = {
        {{{"↑", 28}}, "газ"},
        {{{"↓", 28}}, "тормоз, задний ход"},
        {{{"←", 28}, {"→", 28}}, "поворот"},
        {{{"Пробел", 66}}, "ручной тормоз"},
        {{{"Ctrl", 44}}, "огонь"},
        {{{"F1", 30}, {"P", 28}}, "пауза"},
        {{{"H", 28}}, "сигнал"},
        {{{"Esc", 40}}, "меню гонки"},
    };
    for (int i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        // The first four rows fill the left column and the others the right one. Row 6, for
        // example, stands at x 244, y 56 + 2 * 35 = 126. The loop's 8 must agree with the table.
        double col = i < 4 ? 26 : 244, y = 56 + (i % 4) * 35;
        double x = col;
        for (auto& [label, w] : r.keys) {
            key_cap(cr, x, y, w, 26, label);
            x += w + 4;
        }
        TextStyle st = body(13);
        st.font.family = kCondensed;
        // The explanation starts at a fixed distance so that the texts line up whatever keys
        // precede them. The widest entry is the 66 px key, and the pairs take at most 62 px with
        // their gap, so 78 clears them all.
        text(cr, r.what, col + 78, y + 12, Align::Left, st);
    }
}

void help_goal(cairo_t* cr)
{
    paragraph(cr,
              "Доберитесь до заправки, пока не кончилось топливо. На панели: стрелка — скорость, "
              "полоски — топливо и прочность мотоцикла.",
              28, 54, 412, {kSans, 12.5, true}, pal::kInk, 1.3);
    // Who shares the road, turned to drive to the right and scaled down.
    auto lying = [&](double x, double y, double w, double scale, const std::function<void(cairo_t*)>& f) {
        // Turns a picture by a quarter so that its upper left corner after turning is (x, y).
        // Steps apply to the drawing in reverse order: centre it across its width, rotate, scale,
        // then move. A local point (a, b) lands at (x + scale * b, y + scale * (w - a)), so the
        // top of the picture ends up on the left.
        Saved keep(cr);
        cairo_translate(cr, x, y + w * scale / 2);
        cairo_scale(cr, scale, scale);
        cairo_rotate(cr, -M_PI / 2);
        cairo_translate(cr, -w / 2, 0);
        f(cr);
    };
    // The same 2 goes to car_size() and draw_car(), so that the box used for turning fits the car
    // that is drawn.
    auto s3 = car_size(2);
    lying(30, 106, s3.w, 0.8, [&](cairo_t* c) { draw_car(c, 2, 4, s3.w, s3.h); });
    lying(30, 150, kPoliceSize.w, 0.8, [](cairo_t* c) { draw_police(c, 0, kPoliceSize.w, kPoliceSize.h); });
    paragraph(cr, "Сбивайте машины выстрелами — за каждую дают очки. Полиция и машины с пушками стреляют в ответ!",
              124, 112, 316, {kSans, 11.5, true}, pal::kInk, 1.25);
    paragraph(cr, "Подбитый грузовик отдаёт вам свой приз.", 124, 166, 316, {kSans, 11.5, true}, pal::kRedAccent,
              1.25);
}

void help_pickups(cairo_t* cr)
{
    struct P {
        Pickup k;
        const char* name;
        const char* note;
    };
    const P ps[] = {
        {Pickup::Money, "Деньги", "+100 очков"}, {Pickup::Shotgun, "Дробовик", "веер дроби"},
        {Pickup::Rifle, "Винтовка", "быстрый огонь"}, {Pickup::Bazooka, "Базука", "ракеты"},
        {Pickup::Repair, "Ремонт", "+30 прочности"}, {Pickup::Life, "Жизнь", "ещё одна"},
        {Pickup::Oil, "Канистра", "+10 секунд"}, {Pickup::Shield, "Щит", "неуязвимость"},
    };
    text(cr, "Призы везут грузовики — подбейте грузовик!", kPanelW / 2.0, 60, Align::Center, body(12.5));
    for (int i = 0; i < 8; ++i) {
        // Four columns of 108 px and two rows of 60 px. Item 5 is in column 1 of row 1, at (130,
        // 136). The last column ends at x 454, still inside the 468 px panel.
        double x = 22 + (i % 4) * 108, y = 76 + (i / 4) * 60;
        pickup_icon(cr, x + 22, y + 22, 42, ps[i].k, 0);
        text(cr, ps[i].name, x + 46, y + 14, Align::Left, body(12));
        TextStyle note = body(10, pal::kInkSoft);
        note.font.family = kCondensed;
        text(cr, ps[i].note, x + 46, y + 30, Align::Left, note);
    }
}

void help_obstacles(cairo_t* cr)
{
    struct O {
        const char* name;
        const char* note;
        std::function<void(cairo_t*)> draw;
        int w, h;
    };
    // The size appears twice in each entry, inside the lambda and as w and h. Both must agree,
    // because the loop uses w and h to scale and centre what the lambda draws.
    const O os[] = {
        {"Лужа", "занос", [](cairo_t* c) { draw_puddle(c, 46, 38); }, 46, 38},
        {"Люк", "занос", [](cairo_t* c) { draw_manhole(c, 36, 36, true); }, 36, 36},
        {"Бомба", "взрыв!", [](cairo_t* c) { draw_bomb(c, 30, 30); }, 30, 30},
        {"Шипы", "прокол", [](cairo_t* c) { draw_spikes(c, 44, 40); }, 44, 40},
        {"Барьер", "ломается", [](cairo_t* c) { draw_barrier(c, 62, 34, 0); }, 62, 34},
        {"Ящики", "толкаются", [](cairo_t* c) { draw_crate(c, 36, 36, 0, false); }, 36, 36},
        {"Бочки", "толкаются", [](cairo_t* c) { draw_barrel(c, 28, 28, 0, false); }, 28, 28},
        {"Конусы", "падают", [](cairo_t* c) { draw_cone(c, 18, 18, 0); }, 18, 18},
    };
    for (int i = 0; i < 8; ++i) {
        double x = 22 + (i % 4) * 108, y = 54 + (i / 4) * 50;
        {
            // Limits the shift and scale to the picture; the texts below are placed in unscaled
            // panel coordinates.
            Saved keep(cr);
            // Shrinks to fit 42 x 40 but does not enlarge. The 62 x 34 barrier gets 42 / 62 = 0.68
            // and comes out about 42 x 23, while the 18 x 18 cone keeps its size. The shift on the
            // next line centres the result on (x + 21, y + 21).
            double k = std::min({1.0, 42.0 / os[i].w, 40.0 / os[i].h});
            cairo_translate(cr, x + 21 - os[i].w * k / 2, y + 21 - os[i].h * k / 2);
            cairo_scale(cr, k, k);
            os[i].draw(cr);
        }
        text(cr, os[i].name, x + 46, y + 14, Align::Left, body(12));
        TextStyle note = body(10, pal::kInkSoft);
        note.font.family = kCondensed;
        text(cr, os[i].note, x + 46, y + 30, Align::Left, note);
    }
    paragraph(cr, "Стены и разделители дороги — это авария! Аварию можно пережить, пока есть жизни.", 28, 156, 412,
              {kSans, 12, true}, pal::kRedAccent, 1.25, Align::Center);
}

} // namespace

// Nothing is drawn here: the function just lists names, sizes and drawing functions, which build()
// calls later and in parallel. The drawing functions therefore have to own what they capture and
// must not share changing state. The order of the list is the order in the output.
std::vector<Picture> menu_pictures()
{
    std::vector<Picture> v;
    v.push_back(font_grid());

    v.push_back({"mainback", 800, 600, 2, [](cairo_t* cr, int t) { main_art(cr, t); }});
    v.push_back({"undermenu", 800, 600, 2, [](cairo_t* cr, int t) {
                     menu_backdrop(cr, 800, 600, t == 0 ? 0 : 1);
                     // Quieter behind the dialogs.
                     source(cr, {0, 0, 0.05}, 0.25);
                     // Lays a quarter of very dark blue over the whole finished backdrop, so it
                     // has to stay the last step.
                     cairo_paint(cr);
                 }});

    // The 6 tiles match the division by 6 in pointer_tile(); a different count needs both changed,
    // or the shine stops early or runs out of the arrow.
    v.push_back({"mousecursor", 32, 32, 6, [](cairo_t* cr, int t) { pointer_tile(cr, t); }});
    v.push_back({"ec", 32, 32, 2, [](cairo_t* cr, int t) {
                     auto shape = t == 0 ? arrow_shape : hand_shape;
                     drop_shadow(cr, 32, 32, [&](cairo_t* c) { shape(c); cairo_fill(c); }, 2, 2, 2, 0.5);
                     // The shadow call works on its own path, so the shape is set again here. It
                     // is then kept through the fill for the outline at the end.
                     shape(cr);
                     source(cr, {1, 1, 1});
                     cairo_fill_preserve(cr);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_set_line_width(cr, 1.5);
                     source(cr, {0, 0, 0});
                     cairo_stroke(cr);
                 }});

    v.push_back({"logo_loading", 480, 220, 1, [](cairo_t* cr, int) {
                     speed_streaks(cr, 10, 170, 96, 34, 9);
                     title_text(cr, 250, 92, 86);
                     // Ribbon
                     polygon(cr, {{110, 150}, {390, 150}, {376, 184}, {96, 184}});
                     linear(cr, 0, 150, 0, 184, {{0, pal::kOrange}, {1, pal::kOrangeDeep}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 2);
                     source(cr, hex(0x3a1604));
                     cairo_stroke(cr);
                     TextStyle st = body(19, {1, 1, 1});
                     st.outline = 1.8;
                     st.outline_color = hex(0x3a1604);
                     // The ribbon is slanted, so its middle is not that of the picture: the four
                     // corners average to x 243 and y 167.
                     text(cr, "М О Т О Г О Н К И", 243, 167, Align::Center, st);
                 }});
    v.push_back({"logo_wait", 320, 110, 1, [](cairo_t* cr, int) {
                     rounded_rect(cr, 2, 2, 316, 106, 16);
                     linear(cr, 0, 0, 0, 110, {{0, hex(0x2b3a78)}, {1, hex(0x0f1532)}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 3);
                     source(cr, pal::kGold);
                     cairo_stroke(cr);
                     // A wheel as the waiting sign.
                     double cx = 58, cy = 55;
                     ellipse(cr, cx, cy, 30, 30);
                     source(cr, hex(0x111111));
                     cairo_fill(cr);
                     ellipse(cr, cx, cy, 20, 20);
                     source(cr, hex(0xc9ced8));
                     cairo_fill(cr);
                     for (int k = 0; k < 6; ++k) {
                         double a = k * M_PI / 3;
                         // Each spoke starts anew at the hub, otherwise the spokes' ends would be
                         // joined by lines. All six are stroked at once, end 1 px inside the rim's
                         // inner radius of 20, and the hub drawn afterwards hides where they meet.
                         cairo_move_to(cr, cx, cy);
                         cairo_line_to(cr, cx + 19 * std::cos(a), cy + 19 * std::sin(a));
                     }
                     cairo_set_line_width(cr, 3);
                     source(cr, hex(0x555a66));
                     cairo_stroke(cr);
                     ellipse(cr, cx, cy, 5, 5);
                     source(cr, pal::kOrange);
                     cairo_fill(cr);
                     TextStyle st = body(22, {1, 1, 1});
                     st.outline = 2;
                     st.outline_color = hex(0x0a0f26);
                     text(cr, "Подождите...", 194, 55, Align::Center, st);
                 }});
    v.push_back({"loading", 198, 66, 1, [](cairo_t* cr, int) {
                     rounded_rect(cr, 2, 2, 194, 62, 12);
                     linear(cr, 0, 0, 0, 66, {{0, hex(0x2b3a78), 0.92}, {1, hex(0x0f1532), 0.92}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 2.5);
                     source(cr, pal::kGold);
                     cairo_stroke(cr);
                     TextStyle st = body(20, {1, 1, 1});
                     st.outline = 2;
                     st.outline_color = hex(0x0a0f26);
                     text(cr, "Загрузка...", 99, 26, Align::Center, st);
                     rounded_rect(cr, 24, 44, 150, 8, 4);
                     source(cr, hex(0x0a0f26));
                     cairo_fill(cr);
                     // The bar is part of a still picture: 100 px of the 150 px trough are always
                     // filled, and it does not show real progress.
                     rounded_rect(cr, 25, 45, 100, 6, 3);
                     linear(cr, 25, 0, 125, 0, {{0, pal::kOrangeDeep}, {1, pal::kGold}});
                     cairo_fill(cr);
                 }});

    v.push_back({"light1", 32, 32, 1, [](cairo_t* cr, int) { sparkle(cr, 32, hex(0xffe7a0)); }});
    v.push_back({"light2", 24, 24, 1, [](cairo_t* cr, int) { sparkle(cr, 24, hex(0xa0d8ff)); }});
    v.push_back({"chooseline", 266, 13, 1, [](cairo_t* cr, int) {
                     rounded_rect(cr, 0.5, 0.5, 265, 12, 6);
                     linear(cr, 0, 0, 266, 0,
                            {{0, pal::kGold, 0.2}, {0.15, pal::kGold, 0.85}, {0.85, pal::kGold, 0.85}, {1, pal::kGold, 0.2}});
                     cairo_fill(cr);
                     rounded_rect(cr, 4, 1.5, 258, 4, 2);
                     source(cr, {1, 1, 1}, 0.5);
                     cairo_fill(cr);
                 }});

    // Dialog panels
    v.push_back(panel("scr_add", "НОВЫЙ ИГРОК", [](cairo_t* cr) {
        text(cr, "Введите своё имя:", px(280), 76, Align::Left, body(16));
        helmet_icon(cr, 62, 121, 30);
        // With the offsets, the field begins at (112, 94) and measures 324 x 54. That leaves a
        // margin of 2 px around a 320 x 50 picture placed at the screen point (280, 260), and 320
        // x 50 is the size of "e_name".
        inset_field(cr, px(280) - 2, py(260) - 2, 324, 54, 10);
        text(cr, "и нажмите «Добавить»", px(280), 162, Align::Left, body(11, pal::kInkSoft));
    }));
    v.push_back(panel("scr_help", "ПОМОЩЬ: УПРАВЛЕНИЕ", [](cairo_t* cr) { help_controls(cr); help_dots(cr, 0); }));
    v.push_back(panel("scr_help2", "ПОМОЩЬ: ГОНКА", [](cairo_t* cr) { help_goal(cr); help_dots(cr, 1); }));
    v.push_back(panel("scr_help3", "ПОМОЩЬ: ПРИЗЫ", [](cairo_t* cr) { help_pickups(cr); help_dots(cr, 2); }));
    v.push_back(panel("scr_help4", "ПОМОЩЬ: ПРЕПЯТСТВИЯ", [](cairo_t* cr) { help_obstacles(cr); help_dots(cr, 3); }));
    // Written out in full because panel() has no way to pass on the extra caption values that this
    // dialog gives to dialog_panel().
    v.push_back({"scr_opt", kPanelW, kPanelH, 1, [](cairo_t* cr, int) {
                     // The first toggle sits at y 200, so the caption is smaller and higher.
                     dialog_panel(cr, kPanelW, kPanelH, "НАСТРОЙКИ", 34, 17, 16);
                     struct Row {
                         const char* label;
                         double y, to_x;
                     };
                     // Both numbers are screen pixels: y is the middle of the row and to_x is
                     // where its dotted line should stop. A 28 px high switch with its top at y
                     // 200 has its middle at 214, the value of the first row.
                     const Row rows[] = {{"Полный экран", 214, 548},
                                         {"Музыка", 250, 548},
                                         {"Громкость звуков", 305, 429},
                                         {"Подпись к рекорду", 343, 390}};
                     for (const Row& r : rows) {
                         double y = py(r.y);
                         text(cr, r.label, 36, y, Align::Left, body(14));
                         // Measures with the same font settings as body(14), so the dots start 8
                         // px after the drawn label; changing one without the other would shift
                         // them. They stop 4 px before to_x, and a label too long for its row
                         // simply gets no dots.
                         double from = 36 + text_width(cr, {kSans, 14, true}, r.label) + 8;
                         for (double x = from; x < px(r.to_x) - 4; x += 6) {
                             ellipse(cr, x, y + 1, 1.1, 1.1);
                             source(cr, pal::kInkSoft, 0.6);
                             cairo_fill(cr);
                         }
                     }
                 }});
    v.push_back(panel("scr_hiscr", "ТАБЛИЦА РЕКОРДОВ", [](cairo_t* cr) {
        // Column headers over the rows the program writes (centred on x 243, 378, 540 from y 242).
        TextStyle head = body(12, pal::kRedAccent);
        text(cr, "Место", px(243), py(231), Align::Center, head);
        text(cr, "Имя", px(378), py(231), Align::Center, head);
        text(cr, "Очки", px(540), py(231), Align::Center, head);
        for (int i = 0; i < 10; ++i) {
            // The stripes are 11 px high and touch, running from y 77 to 187 in the panel. Even
            // rows are tinted more strongly than odd ones, which keeps the lines of small text
            // apart.
            double y = py(242 + 11 * i) - 1;
            cairo_rectangle(cr, px(205), y, px(590) - px(205), 11);
            source(cr, i % 2 ? hex(0xffffff) : hex(0xe9ddc0), i % 2 ? 0.55 : 0.8);
            cairo_fill(cr);
        }
        // Encloses the ten stripes, 10 * 11 = 110 px. The half pixel puts the 1 px line in the
        // middle of a pixel row; on whole coordinates it would be smeared over two.
        cairo_rectangle(cr, px(205) + 0.5, py(241) + 0.5, px(590) - px(205) - 1, 110);
        cairo_set_line_width(cr, 1);
        source(cr, pal::kInkSoft, 0.6);
        cairo_stroke(cr);
    }));
    v.push_back(panel("scr_clearhiscr", "ТАБЛИЦА РЕКОРДОВ", [](cairo_t* cr) {
        sign(cr, kPanelW / 2.0, 90, 24, "?", pal::kOrange);
        question(cr, "Очистить таблицу рекордов?", 124);
    }));
    v.push_back(panel("scr_ExitTheGame", "ВЫХОД", [](cairo_t* cr) {
        sign(cr, kPanelW / 2.0, 90, 24, "?", pal::kOrange);
        question(cr, "Вы действительно хотите выйти из игры?", 122);
    }));
    // The field spans screen y 216 to 358. Ten rows from y 222 end at 352, so they have 6 px to
    // spare above and below, and the field's middle, (255 + 529) / 2, is x 392.
    v.push_back(panel("scr_change", "ИГРОКИ", [](cairo_t* cr) {
        // The list the program writes: rows 13 px apart from y 222, centred on x 392.
        inset_field(cr, px(255), py(216), px(529) - px(255), 142, 8);
        helmet_icon(cr, 46, 90, 24);
    }));
    v.push_back(panel("scr_delete", "УДАЛЕНИЕ ИГРОКА", [](cairo_t* cr) {
        text(cr, "Удалить этого игрока?", kPanelW / 2.0, 68, Align::Center, body(16));
        // The name is written here, centred on x 400 at y 254.
        inset_field(cr, 44, py(250), kPanelW - 88, 52, 10);
    }));

    // Main menu
    v.push_back(menu_button2("b_stgame", "НОВАЯ ИГРА"));
    v.push_back(menu_button2("b_opt", "НАСТРОЙКИ"));
    v.push_back(menu_button2("b_help", "ПОМОЩЬ"));
    v.push_back(menu_button2("b_hiscr", "РЕКОРДЫ"));
    v.push_back(menu_button2("b_visit", "ДРУГИЕ ИГРЫ"));
    v.push_back(menu_button2("b_exit", "ВЫХОД"));
    // The two tiles share their geometry and differ in the glow, the border colour and the colour
    // of the lower text, so the button does not jump when highlighted. The glow must precede the
    // plate, which covers its middle.
    v.push_back({"b_logo", 180, 64, 2, [](cairo_t* cr, int t) {
                     bool hov = t == 1;
                     if (hov)
                         glow(cr, 180, 64, [](cairo_t* c) { rounded_rect(c, 6, 6, 168, 52, 14); cairo_fill(c); }, 6,
                              hex(0xffe08a), 0.9);
                     rounded_rect(cr, 4, 4, 172, 56, 14);
                     linear(cr, 0, 4, 0, 60, {{0, hex(0x2b3a78), 0.9}, {1, hex(0x0f1532), 0.9}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 2);
                     source(cr, hov ? hex(0xfff0b0) : pal::kGold);
                     cairo_stroke(cr);
                     // Emblem: a wheel with a wing.
                     double cx = 34, cy = 32;
                     ellipse(cr, cx, cy, 19, 19);
                     radial2(cr, cx - 6, cy - 6, 1, cx, cy, 19, {{0, hex(0xffe9a0)}, {1, pal::kOrangeDeep}});
                     cairo_fill(cr);
                     ellipse(cr, cx, cy, 11, 11);
                     source(cr, hex(0x0f1532));
                     cairo_fill(cr);
                     TextStyle k = body(15, pal::kGold);
                     text(cr, "K", cx, cy, Align::Center, k);
                     TextStyle a = body(17, {1, 1, 1});
                     a.font.italic = true;
                     a.outline = 1.5;
                     a.outline_color = hex(0x0a0f26);
                     text(cr, "KESTRUN", 114, 25, Align::Center, a);
                     text(cr, "наш сайт", 114, 44, Align::Center, body(12, hov ? hex(0xfff0b0) : pal::kGold));
                 }});
    v.push_back(button2("b_presshere", 134, 24, "Сменить игрока", 12));

    // Dialog buttons
    v.push_back(button2("b_back", 100, 32, "В МЕНЮ"));
    v.push_back(button2("b_next", 100, 32, "ДАЛЕЕ ►"));
    v.push_back(button2("b_prev", 100, 32, "◄ НАЗАД"));
    v.push_back(button2("b_yes", 100, 32, "ДА", 16));
    v.push_back(button2("b_no", 100, 32, "НЕТ", 16));
    v.push_back(button2("b_apply", 104, 32, "ПРИНЯТЬ"));
    v.push_back(button2("b_cancel", 104, 32, "ОТМЕНА"));
    v.push_back(button2("b_viewwhiscr", 196, 17, "Рекорды в интернете", 11));
    v.push_back(button2("b_clrhiscr", 150, 18, "Очистить таблицу", 11));

    // Options
    for (bool on : {true, false}) {
        // The flag is captured by value because it belongs to the loop and is gone when the tile
        // is drawn. Both switches have the same size, so one can replace the other in place.
        v.push_back({on ? "b_on" : "b_off", 64, 28, 2, [on](cairo_t* cr, int t) {
                         // Tile 1 is the look the screen shows; tile 0 is a touch brighter.
                         double lift = t == 0 ? 0.12 : 0;
                         rounded_rect(cr, 1.5, 1.5, 61, 25, 12.5);
                         Rgb c = on ? hex(0x3aa845) : hex(0x9a9aa4);
                         linear(cr, 0, 0, 0, 28, {{0, shade(shade(c, -0.35), lift)}, {1, shade(c, lift)}});
                         cairo_fill_preserve(cr);
                         cairo_set_line_width(cr, 1.5);
                         source(cr, hex(0x1a2040));
                         cairo_stroke(cr);
                         // The two knob positions mirror each other in the 64 px width: 64 - 15 =
                         // 49. The label takes the free side, and the longer word gets a smaller
                         // size to fit there.
                         double kx = on ? 49 : 15;
                         ellipse(cr, kx, 14, 10, 10);
                         radial2(cr, kx - 3, 10, 1, kx, 14, 10, {{0, hex(0xffffff)}, {1, hex(0xc0c4d0)}});
                         cairo_fill_preserve(cr);
                         cairo_set_line_width(cr, 1);
                         source(cr, hex(0x1a2040));
                         cairo_stroke(cr);
                         TextStyle st = body(11, {1, 1, 1});
                         st.outline = 1.2;
                         st.outline_color = shade(c, -0.6);
                         st.font.size = on ? 11 : 9.5;
                         text(cr, on ? "ВКЛ" : "ВЫКЛ", on ? 22 : 43, 14, Align::Center, st);
                     }});
    }
    // The number before the look is the arrow's direction. The four arrow buttons use 0 for up, 1
    // for right, 2 for down and 3 for left, clockwise from the top.
    v.push_back({"b_menuleft", 18, 20, 2, [](cairo_t* cr, int t) { arrow_button(cr, 18, 20, 3, t ? Look::Hover : Look::Normal); }});
    v.push_back({"b_menuright", 18, 20, 2, [](cairo_t* cr, int t) { arrow_button(cr, 18, 20, 1, t ? Look::Hover : Look::Normal); }});
    // The full bar is tile 0 and the track tile 1. The bar is 1 px smaller than the track on each
    // side, so the track's edge stays visible when the two are laid over each other.
    v.push_back({"opt_bar", 120, 20, 2, [](cairo_t* cr, int t) {
                     if (t == 1) {
                         // The empty track.
                         rounded_rect(cr, 0.5, 2.5, 119, 15, 7);
                         linear(cr, 0, 2, 0, 18, {{0, hex(0x1a2040)}, {1, hex(0x3a4584)}});
                         cairo_fill(cr);
                         for (int k = 1; k < 5; ++k) {
                             // Marks at x 24, 48, 72 and 96 divide the 120 px track into five
                             // equal parts. The loop leaves out 0 and 5, which would fall on the
                             // ends.
                             cairo_rectangle(cr, k * 24 - 0.5, 6, 1, 8);
                             source(cr, {1, 1, 1}, 0.3);
                             cairo_fill(cr);
                         }
                     } else {
                         rounded_rect(cr, 1.5, 3.5, 117, 13, 6);
                         linear(cr, 0, 3, 0, 17, {{0, hex(0xfff08a)}, {0.5, hex(0xffb52e)}, {1, hex(0xd9530c)}});
                         cairo_fill(cr);
                         rounded_rect(cr, 4, 4.5, 112, 4, 2);
                         source(cr, {1, 1, 1}, 0.5);
                         cairo_fill(cr);
                     }
                 }});
    v.push_back({"Edit", 178, 26, 1, [](cairo_t* cr, int) { inset_field(cr, 0, 0, 178, 26, 6); }});
    v.push_back({"e_name", 320, 50, 1, [](cairo_t* cr, int) { inset_field(cr, 0, 0, 320, 50, 9); }});

    // Profile buttons: normal, highlighted, unavailable.
    v.push_back(button3("b_add", 98, 32, "ДОБАВИТЬ"));
    // Uses the same three tiles as button3(): normal, highlighted and unavailable. It is written
    // out because button3() draws a text label where an arrow is needed.
    v.push_back({"b_up", 40, 40, 3, [](cairo_t* cr, int t) {
                     arrow_button(cr, 40, 40, 0, t == 0 ? Look::Normal : t == 1 ? Look::Hover : Look::Disabled);
                 }});
    v.push_back({"b_down", 40, 40, 3, [](cairo_t* cr, int t) {
                     arrow_button(cr, 40, 40, 2, t == 0 ? Look::Normal : t == 1 ? Look::Hover : Look::Disabled);
                 }});
    v.push_back(button3("b_delete", 98, 32, "УДАЛИТЬ"));
    v.push_back(button3("b_back2", 98, 32, "В МЕНЮ"));
    v.push_back(button3("b_select", 98, 32, "ВЫБРАТЬ"));
    return v;
}

} // namespace gen
