// The road, its furniture and the scenery beside it.
#include "world.hpp"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Clamps first, so callers may pass any ratio. The curve is symmetric, with smooth(0.5) = 0.5, and
// its slope runs from 0.5 at the ends to 1.25 in the middle; for example smooth(0.25) = 0.125 +
// 0.078 = 0.203.
double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Half linear, half smoothstep: the edge follows the straight walls but eases in and out.
    return 0.5 * t + 0.5 * t * t * (3 - 2 * t);
}

// Does not clamp t: a value outside 0 to 1 extrapolates past a or b.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Turns a signed distance in pixels, positive inside a shape, into coverage. A pixel centre
// exactly on the edge gives 0.5, and the ramp runs from -0.5 to +0.5, which antialiases every road
// edge and line below.
inline double cover(double d) { return std::clamp(d + 0.5, 0.0, 1.0); }

} // namespace

// In each row the third number is twice the larger of the first two, so 277 and 275 go with 554.
// Keep that relation when changing a row.
RoadPiece road_piece(int type)
{
    static const RoadPiece pieces[7] = {{142, 142, 284}, {275, 275, 550}, {347, 347, 694}, {277, 275, 554},
                                        {275, 277, 554}, {349, 347, 698}, {347, 349, 698}};
    // An index outside 0 to 6 takes the nearest row here, while the switches below send unknown
    // types to their default case. The functions agree on a shape only for types 0 to 6.
    return pieces[std::clamp(type, 0, 6)];
}

double road_axis(int type, double y)
{
    RoadPiece p = road_piece(type);
    // y grows downward, so y = kPieceHeight gives the bottom value and y = 0 the top one. The axis
    // moves in a straight line between them, without the easing that the width gets.
    return lerp(p.bottom, p.top, (kPieceHeight - y) / kPieceHeight);
}

// Half the road's width at row y, measured from road_axis. Types 0 to 2 are constant; 3 and 5
// widen going up and 4 and 6 narrow going up, each with a straight stretch before or after the
// ramp.
double road_half_width(int type, double y)
{
    double yr = kPieceHeight - y;  // height above the piece's bottom edge
    switch (type) {
    case 0: return 142;
    case 1: return 275;
    case 2: return 347;
    // The ramp fills the lowest 150 rows and the rest stays at 275. At yr = 75 smooth gives 0.5,
    // so the half width is 142 + 133 * 0.5 = 208.5.
    case 3: return yr <= 150 ? lerp(142, 275, smooth(yr / 150)) : 275;
    case 4: return yr <= 150 ? 275 : lerp(275, 142, smooth((yr - 150) / 150));
    case 5: return yr <= 170 ? lerp(142, 347, smooth(yr / 170)) : 347;
    // Starts narrowing at yr = 135 and reaches 142 at yr = 300. Halfway, at yr = 217.5, it is
    // 244.5.
    default: return yr <= 135 ? 347 : lerp(347, 142, smooth((yr - 135) / 165));
    }
}

// Half the width of the central strip at row y, where 0 means there is no strip. draw_road cuts
// this strip out of the asphalt and also uses the zero to choose the centre markings.
double median_half_width(int type, double y)
{
    const double r = kMedianHalf;
    switch (type) {
    case 2: return r;
    case 5: {
        // The strip opens above the divider's rounded nose (its centre 12 px below the top).
        double c = kNoseRow;
        if (y <= c)
            return r;
        double t = (y - c) / r;
        // A circle of radius r closes the strip: at t = 0.6 the half width is 0.8 r, and from t =
        // 1 it is 0. The t < 1 test also keeps the square root's argument positive.
        return t < 1 ? r * std::sqrt(1 - t * t) : 0;
    }
    case 6: {
        double c = kTailRow;
        // Mirror image of type 5: the strip is full from this row downward and rounds off to
        // nothing over the r rows above it.
        if (y >= c)
            return r;
        double t = (c - y) / r;
        return t < 1 ? r * std::sqrt(1 - t * t) : 0;
    }
    default: return 0;
    }
}

namespace {

// Gives the same pixel the same value on each run. The work is done in unsigned arithmetic, where
// overflow wraps, so negative coordinates are fine too.
uint32_t hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    // The shifts carry high bits down into the low ones, which is where the callers take their
    // grain and speck bits from.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Coverage of a dash len long that starts at each multiple of period. Called with pixel centres, a
// 60/30 pattern gives 1 for m = 0.5 to 29.5 and 0 from 30.5 on, so 30 rows are painted and 30 left
// bare.
double dashed(double y, double period, double len)
{
    double m = std::fmod(y, period);
    // fmod keeps the sign of y, so a negative row has to be moved up by one period to land in 0 to
    // period.
    if (m < 0)
        m += period;
    // Soft ends over one pixel.
    return std::clamp(std::min(m, len - m) + 0.5, 0.0, 1.0);
}

} // namespace

// Computes each pixel from its distance to the axis: first the opacity, then the asphalt tone,
// then the markings, each blended over what came before. Because the geometry comes from the three
// functions above, a change of shape there moves kerbs, lines and wear along with it.
void draw_road(cairo_t* cr, int type)
{
    fill_pixels(cairo_get_target(cr), [&](int x, int y) -> Rgba {
        double fy = y + 0.5;
        // Sampled at the pixel centre. u is signed and drives the texture; au drops the sign, so
        // kerbs, lines and wheel tracks come out mirrored on both sides of the axis.
        double u = x + 0.5 - road_axis(type, fy);
        double au = std::abs(u);
        double hw = road_half_width(type, fy);
        double m = median_half_width(type, fy);
        // Opaque between the strip and the outer edge. Without the m > 0 test, cover(au) would be
        // only 0.5 at the axis of a road that has no strip, leaving a translucent seam down its
        // middle.
        double a = cover(hw - au) * (m > 0 ? cover(au - m) : 1.0);
        if (a <= 0)
            return {0, 0, 0, 0};
        // Texture in road-relative coordinates with the piece height as period: pieces join seamlessly.
        int ui = static_cast<int>(std::floor(u + 2000));
        // Rows beyond one piece height start the texture over. The dash patterns use fy instead,
        // so they carry on across a join only if their periods of 50 and 60 divide the piece
        // height.
        int yi = y % static_cast<int>(kPieceHeight);
        // The offset of 2000 keeps the noise coordinate positive left of the axis. The final 6 is
        // the vertical period in cells of 50 rows, 300 rows in all, and has to follow any change
        // of the piece height.
        double n = fbm((u + 2000) / 50.0, yi / 50.0, 3, 77, 0, 6);
        double grain = (hash(ui, yi, 5) & 0xff) / 255.0;
        double l = 0.30 + 0.06 * n + 0.05 * (grain - 0.5);
        // Worn tracks along the lanes, darker edges.
        const bool narrow = hw < 200, wide = hw >= 300;
        // Two soft grooves 13 px either side of a lane centre c. Each falls to about 37% of its
        // depth some 5.5 px from its middle.
        auto tracks = [&](double c) {
            double d0 = au - (c - 13), d1 = au - (c + 13);
            return std::exp(-d0 * d0 / 30) + std::exp(-d1 * d1 / 30);
        };
        if (narrow)
            l -= 0.025 * tracks(42);
        else if (!wide)
            l -= 0.025 * (tracks(60) + tracks(170));
        else
            l -= 0.025 * (tracks(88) + tracks(167) + tracks(250));
        // Darkest at the very edge, where it takes off 0.05, fading to about 0.018 ten pixels in.
        // The next step does the same along the central strip.
        l -= 0.05 * std::exp(-(hw - au) / 10);
        if (m > 0)
            l -= 0.05 * std::exp(-(au - m) / 10);
        Rgba c{l * 0.98, l, l * 1.04, a};

        auto paint_line = [&](double cov, Rgb col) {
            if (cov <= 0)
                return;
            // Reuses the asphalt's grain, so paint and road share one speckle; brightness varies
            // between 0.88 and 1.
            double wear = 0.88 + 0.12 * grain;
            c.r = lerp(c.r, col.r * wear, cov);
            c.g = lerp(c.g, col.g * wear, cov);
            c.b = lerp(c.b, col.b * wear, cov);
        };
        const Rgb white = pal::kLine, yellow = pal::kLineYellow;
        // Kerb blocks along the outer edge.
        if (au > hw - 7) {
            // Red and pale blocks alternate every 25 rows.
            bool red = dashed(fy, 50, 25) > 0.5;
            paint_line(cover(au - (hw - 7)), red ? hex(0xc8321e) : hex(0xf0eee6));
        }
        // Edge line
        paint_line(cover(2 - std::abs(au - (hw - 14))), white);
        // Three kinds of centre: yellow lines that follow the strip round its curved end, one
        // dashed white line on a narrow road, or a yellow pair 4 px either side of the axis. On a
        // piece that changes width the choice can change from row to row.
        if (m > 0) {
            // Lines along the central strip.
            paint_line(cover(1.5 - std::abs(au - (m + 5))), yellow);
        } else if (narrow) {
            paint_line(cover(2 - au) * dashed(fy, 60, 30), white);
        } else {
            paint_line(cover(1.5 - std::abs(au - 4)), yellow);
        }
        // Lane dividers as far as the width allows.
        const bool three = type == 2 || type == 5 || type == 6;
        // Types whose wide end holds three lanes per side get two dividers a side; the others get
        // at most one.
        if (three) {
            // A divider shows only with more than 50 px left before the edge line, so the one at
            // 126 needs a half width above 190 and the one at 208 needs above 272. The strip test
            // keeps dividers more than 20 px clear of its edge.
            for (double pos : {126.0, 208.0})
                if (hw - 14 - pos > 50 && (m == 0 || pos > m + 20))
                    paint_line(cover(1.5 - std::abs(au - pos)) * dashed(fy, 60, 30), white);
        } else if (hw - 14 - 115 > 60) {
            // Needs a half width above 189, so a narrow road of 142 has no divider and a widening
            // one gains it partway up.
            paint_line(cover(1.5 - std::abs(au - 115)) * dashed(fy, 60, 30), white);
        }
        return c;
    });
}

void draw_wall(cairo_t* cr, int w, int h)
{
    // A concrete barrier seen from above: a bright ridge down the middle, joints and reflectors.
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    linear(cr, 0, 0, w, 0,
           {{0, hex(0x8f9196)}, {0.35, hex(0xe2e2dc)}, {0.5, hex(0xf4f3ee)}, {0.65, hex(0xc6c6c0)}, {1, hex(0x6a6c70)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x3a3c40));
    cairo_stroke(cr);
    // Seeded from the size, so a wall of given dimensions gets the same specks on each run.
    Rng rng(static_cast<uint64_t>(w * 1000 + h));
    for (int k = 0; k < 120; ++k) {
        ellipse(cr, rng.range(2, w - 2), rng.range(2, h - 2), 0.6, 0.6);
        source(cr, {0, 0, 0}, 0.15);
        cairo_fill(cr);
    }
    // Joints fall at 50, 100 and so on, with the reflectors halfway between at 25, 75. The limit h
    // - 5 leaves out a joint that would run into the end outline: at h = 300 the last one is at
    // 250.
    for (double y = 50; y < h - 5; y += 50) {
        cairo_rectangle(cr, 1, y - 0.5, w - 2, 1);
        source(cr, hex(0x4a4c50));
        cairo_fill(cr);
    }
    for (double y = 25; y < h; y += 50) {
        rounded_rect(cr, w / 2.0 - 2, y - 4, 4, 8, 1.5);
        source(cr, hex(0xe82a1a));
        cairo_fill(cr);
        rounded_rect(cr, w / 2.0 - 1, y - 3, 1.4, 3, 0.7);
        source(cr, {1, 1, 1}, 0.7);
        cairo_fill(cr);
    }
}

void draw_divider_end(cairo_t* cr, int w, int h, bool nose)
{
    // A U of kerb around the end of the central strip, with hazard chevrons on its curve.
    const double cx = w / 2.0 + kDividerShift, r = kMedianHalf - 8, c = nose ? 42 : h - 42;
    const double dir = nose ? 1 : -1;  // the closed end points down (nose) or up (tail)
    // cairo_stroke consumes the path, so the U is rebuilt for each of the three strokes. Widths
    // 16, 14 and 4 are stacked from wide to narrow, leaving a 1 px dark border and a bright ridge.
    auto path = [&](cairo_t* k) {
        cairo_move_to(k, cx - r, nose ? 0 : h);
        cairo_line_to(k, cx - r, c);
        // Both arcs go from the left side to the right, but angles grow clockwise on screen
        // because y points down. Sweeping backwards from pi passes pi/2, below the centre;
        // sweeping forwards passes 3 pi/2, above it.
        if (nose)
            cairo_arc_negative(k, cx, c, r, M_PI, 0);
        else
            cairo_arc(k, cx, c, r, M_PI, 0);
        cairo_line_to(k, cx + r, nose ? 0 : h);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    path(cr);
    cairo_set_line_width(cr, 16);
    source(cr, hex(0x3a3c40));
    cairo_stroke(cr);
    path(cr);
    cairo_set_line_width(cr, 14);
    source(cr, hex(0xd8d8d2));
    cairo_stroke(cr);
    path(cr);
    cairo_set_line_width(cr, 4);
    source(cr, hex(0xf6f5f0));
    cairo_stroke(cr);
    // Chevrons on the curved end.
    {
        Saved keep(cr);
        cairo_arc(cr, cx, c, r + 7, 0, 2 * M_PI);
        // Running the inner circle the opposite way cancels the winding inside it, so the clip is
        // a ring 14 px thick that matches the pale kerb stroke.
        cairo_arc_negative(cr, cx, c, r - 7, 2 * M_PI, 0);
        cairo_clip(cr);
        // A second clip intersects with the first, leaving only the half of the ring at the closed
        // end.
        cairo_rectangle(cr, 0, nose ? c : 0, w, nose ? h - c : c);
        cairo_clip(cr);
        // Wedges 0.14 wide at steps of 0.28, so kerb shows between them. They reach 1.68 either
        // side of the middle, a little over a quarter turn, and the clip trims the surplus. An odd
        // negative k gives k % 2 = -1, which still counts as true.
        for (int k = -6; k <= 6; ++k) {
            double a0 = M_PI / 2 + k * 0.28;
            double x0 = cx + (r + 12) * std::cos(a0), y0 = c + dir * (r + 12) * std::sin(a0);
            double x1 = cx + (r + 12) * std::cos(a0 + 0.14), y1 = c + dir * (r + 12) * std::sin(a0 + 0.14);
            polygon(cr, {{cx, c}, {x0, y0}, {x1, y1}});
            source(cr, k % 2 ? hex(0x15151a) : hex(0xf2c218));
            cairo_fill(cr);
        }
    }
}

// ---- terrain and trees ----------------------------------------------------------------------

namespace {

// Colours of one landscape. The ground and leaf pairs are the ends of a blend; speck is for single
// scattered pixels and leaf_dark for crown outlines.
struct Zone {
    Rgb ground0, ground1, speck;
    Rgb leaf0, leaf1, leaf_dark;
};

// Values other than 0 and 1 get the snowy palette, but the drawing code tests for z == 2 exactly,
// so snow has to be requested as 2.
Zone zone(int z)
{
    switch (z) {
    case 0: return {hex(0x4f8a30), hex(0x6aa83c), hex(0xf6f0a0), hex(0x3f8a2a), hex(0x8ccf4a), hex(0x1f4a18)};
    case 1: return {hex(0x7a7430), hex(0xc8a044), hex(0xa83a1a), hex(0xc8581a), hex(0xf6b43a), hex(0x6a2a10)};
    default: return {hex(0xc4d4e6), hex(0xfcfdff), hex(0xaabcd4), hex(0x2f6a4a), hex(0x5a9a6a), hex(0x0f2a22)};
    }
}

} // namespace

// Lays down opaque ground pixel by pixel, then draws small details over it, and on snow adds a
// blurred layer of drifts last.
void draw_terrain(cairo_t* cr, int w, int h, int z)
{
    Zone c = zone(z);
    // Periodic in both directions: tiles sit side by side and one above the other.
    fill_pixels(cairo_get_target(cr), [&](int x, int y) -> Rgba {
        // The last two arguments are the periods in noise cells. Integer division makes them exact
        // only when w and h are multiples of 100: w = 300 gives 3 cells here and 24 in the finer
        // layer, the same as 300 / 12.5.
        double n = fbm(x / 100.0, y / 100.0, 4, 300 + z, w / 100, h / 100);
        double fine = fbm(x / 12.5, y / 12.5, 2, 400 + z, w * 8 / 100, h * 8 / 100);
        // Broad noise picks the ground tone and the finer layer shifts it by up to 0.15. Snow
        // starts higher, so more of it clamps to the bright end.
        double t = std::clamp((z == 2 ? 0.35 + 1.1 * n : 0.15 + 0.9 * n) + 0.3 * (fine - 0.5), 0.0, 1.0);
        Rgb g = mix(c.ground0, c.ground1, t);
        // One hash serves twice: the low 8 bits give the grain and the next 10 decide on a speck,
        // which comes up for about one pixel in 1024.
        uint32_t hs = hash(x, y, 900 + z);
        double grain = ((hs & 0xff) / 255.0 - 0.5) * (z == 2 ? 0.03 : 0.08);
        g = shade(g, grain);
        if (((hs >> 8) & 0x3ff) == 0)
            g = mix(g, c.speck, 0.8);
        return {g.r, g.g, g.b, 1};
    });
    // Scattered detail: flowers, fallen leaves, or drifts and grass poking through the snow.
    Rng rng(500 + z);
    // On snow only every third k draws anything, so 70 rounds give 24 tufts of grass.
    const int count = z == 0 ? 260 : z == 1 ? 420 : 70;
    for (int k = 0; k < count; ++k) {
        // Kept off the edges, where the tiles meet.
        double x = rng.range(40, w - 40), y = rng.range(14, h - 14);
        if (z == 0) {
            ellipse(cr, x, y, 1.6, 1.6);
            source(cr, rng.uni() < 0.5 ? hex(0xfff6a0) : hex(0xf6f6ff), 0.85);
            cairo_fill(cr);
        } else if (z == 1) {
            Saved keep(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(0, M_PI));
            ellipse(cr, 0, 0, rng.range(1.6, 3.2), rng.range(1, 1.8));
            static const uint32_t leaves[] = {0xd8601a, 0x8a2a12, 0xf0b030, 0xb84818};
            source(cr, hex(leaves[rng.below(4)]), 0.85);
            cairo_fill(cr);
        } else if (k % 3) {
            // The position has already been drawn from rng by now, so skipped rounds still use up
            // numbers; moving this test ahead of it would shift all the tufts.
            continue;  // the drifts are drawn soft, below
        } else {
            // Four blades 1.5 px apart, gathered into one path and stroked together.
            for (int g = 0; g < 4; ++g) {
                cairo_move_to(cr, x + g * 1.5, y);
                cairo_line_to(cr, x + g * 1.5 + rng.range(-2, 2), y - rng.range(3, 6));
            }
            cairo_set_line_width(cr, 0.8);
            source(cr, hex(0x6a6048), 0.7);
            cairo_stroke(cr);
        }
    }
    if (z == 2) {
        // Soft drifts: bright on their upper left, shadowed to the lower right.
        Image drifts(w, h);
        {
            Ctx d(drifts);
            Rng dr(600);
            for (int k = 0; k < 46; ++k) {
                // The margins allow for the largest drift and its shadow: 20 - 8 - 3 leaves 9 px
                // at the bottom edge for the blur to fade in before the tile ends.
                double x = dr.range(50, w - 50), y = dr.range(20, h - 20), rx = dr.range(16, 36), ry = dr.range(4, 8);
                // The bluish shadow goes first, 3 px down and right, so that the white ellipse
                // leaves only its lower right rim showing.
                ellipse(d, x + 3, y + 3, rx, ry);
                source(d, hex(0x8aa6c8), 0.5);
                cairo_fill(d);
                ellipse(d, x, y, rx, ry);
                source(d, {1, 1, 1}, 0.9);
                cairo_fill(d);
            }
        }
        // Drifts have their own image so that the blur softens them and not the ground. The
        // drawing context's block has ended by this point, before the pixels are processed.
        blur(drifts, 5);
        cairo_set_source_surface(cr, drifts.surface(), 0, 0);
        cairo_paint(cr);
    }
}

// Picks all crown positions first, because the shared halo must lie under the whole clump, then
// paints the crowns one over another. Layout and painting draw from the same rng, so an extra draw
// early on changes everything after it.
void draw_trees(cairo_t* cr, int size, int z, int set, int tile)
{
    Zone c = zone(z);
    // Seeds stay distinct only while set and tile are each below 10; tile 10 of set 0 would repeat
    // tile 0 of set 1.
    Rng rng(static_cast<uint64_t>(1000 + z * 100 + set * 10 + tile));
    const double mid = size / 2.0;
    struct Crown {
        double x, y, r;
    };
    std::vector<Crown> crowns;
    // Three to five crowns for set 0, two to four for the others, which are also smaller and
    // closer together.
    int count = set == 0 ? 3 + rng.below(3) : 2 + rng.below(3);
    double spread = size * (set == 0 ? 0.22 : 0.2);
    for (int i = 0; i < count; ++i) {
        // The first crown sits in the centre, is 15% larger and is painted first, so the others
        // overlap it.
        double a = rng.range(0, 2 * M_PI), d = i == 0 ? 0 : rng.range(0.4, 1.0) * spread;
        double r = size * (set == 0 ? rng.range(0.2, 0.28) : rng.range(0.17, 0.24));
        if (i == 0)
            r *= 1.15;
        double x = mid + d * std::cos(a), y = mid + d * std::sin(a);
        // Keep every crown inside the tile.
        double lim = mid - r - 3;
        double dd = std::hypot(x - mid, y - mid);
        // Pulls a crown back along its own direction. With size 100, a crown of radius 28 placed
        // 22 from the centre exceeds 50 - 28 - 3 = 19 and is moved in to 19.
        if (dd > lim) {
            x = mid + (x - mid) * lim / dd;
            y = mid + (y - mid) * lim / dd;
        }
        crowns.push_back({x, y, r});
    }
    // A soft dark ground halo under the whole clump reads right at any rotation.
    drop_shadow(cr, size, size, [&](cairo_t* k) {
        for (auto& cw : crowns) {
            ellipse(k, cw.x, cw.y, cw.r * 1.05, cw.r * 1.05);
            cairo_fill(k);
        }
    }, 0, 0, 8, 0.55);

    for (size_t i = 0; i < crowns.size(); ++i) {
        const Crown& cw = crowns[i];
        Rgb leaf = mix(c.leaf0, c.leaf1, rng.range(0.0, 0.5));
        // In autumn about a third of the crowns swap the orange range for yellow.
        if (z == 1 && rng.uni() < 0.35)
            leaf = mix(hex(0xe8c030), hex(0xf6e070), rng.uni());
        if (z == 2) {
            // A pine from above: layered needle stars with snow on the upper side.
            for (int layer = 0; layer < 4; ++layer) {
                // Layers shrink to 1, 0.78, 0.56 and 0.34 of the radius and get lighter as they
                // go. They must be painted largest first or the small upper ones would be hidden.
                double rr = cw.r * (1 - layer * 0.22);
                star(cr, cw.x, cw.y, 9, rr, rr * 0.62, layer * 0.35 + rng.range(0, 0.3));
                Rgb col = shade(leaf, -0.25 + layer * 0.12);
                radial2(cr, cw.x - rr * 0.3, cw.y - rr * 0.3, 1, cw.x, cw.y, rr,
                        {{0, shade(col, 0.25)}, {1, shade(col, -0.35)}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 0.8);
                source(cr, c.leaf_dark, 0.8);
                cairo_stroke(cr);
                // Snow lies on the branch tips, most on the lit side.
                Rng snow(static_cast<uint64_t>(i * 31 + layer));
                // The separate generator is seeded by crown and layer only, so it leaves the main
                // sequence undisturbed. The angles from 0.9 pi to 1.9 pi run from the left over
                // the top to the right, since y points down.
                for (int s = 0; s < 9; ++s) {
                    double a = snow.range(M_PI * 0.9, M_PI * 1.9), d = snow.range(0.45, 0.85) * rr;
                    Saved keep2(cr);
                    cairo_translate(cr, cw.x + d * std::cos(a), cw.y + d * std::sin(a));
                    cairo_rotate(cr, a);
                    ellipse(cr, 0, 0, rr * 0.16, rr * 0.08);
                    source(cr, hex(0xf4f8ff), 0.9);
                    cairo_fill(cr);
                }
            }
            ellipse(cr, cw.x, cw.y, 2, 2);
            source(cr, hex(0x4a3020));
            cairo_fill(cr);
            continue;
        }
        // Broadleaf crown: a lumpy disc of leaf clusters, lit from the upper left.
        const int lumps = 11;
        cairo_new_path(cr);
        // The last round returns to the starting angle but draws a new radius, so it ends near the
        // first point and cairo_close_path bridges the small step.
        for (int k = 0; k <= lumps; ++k) {
            double a0 = 2 * M_PI * k / lumps;
            double rr = cw.r * (0.86 + 0.14 * rng.uni());
            double x = cw.x + rr * std::cos(a0), y = cw.y + rr * std::sin(a0);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else {
                // Half a step back, midway between two rim points. Both control points sit there
                // at 1.12 of the radius, outside the rim points at 0.86 to 1, so each section
                // bulges outward.
                double am = a0 - M_PI / lumps;
                double rb = cw.r * 1.12;
                cairo_curve_to(cr, cw.x + rb * std::cos(am - 0.12), cw.y + rb * std::sin(am - 0.12),
                               cw.x + rb * std::cos(am + 0.12), cw.y + rb * std::sin(am + 0.12), x, y);
            }
        }
        cairo_close_path(cr);
        radial2(cr, cw.x - cw.r * 0.35, cw.y - cw.r * 0.35, cw.r * 0.1, cw.x, cw.y, cw.r * 1.1,
                {{0, shade(leaf, 0.3)}, {0.6, leaf}, {1, shade(leaf, -0.45)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        source(cr, c.leaf_dark, 0.9);
        cairo_stroke(cr);
        // Leaf clusters: small bright and dark blobs.
        for (int k = 0; k < 26; ++k) {
            // The square root spreads the blobs evenly over the area; without it they would crowd
            // the centre. A draw of 0.25 lands at half the maximum distance.
            double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.uni()) * cw.r * 0.85;
            double x = cw.x + d * std::cos(a), y = cw.y + d * std::sin(a);
            // Projection onto the unit direction (-0.6, -0.8), up and to the left. Blobs stay
            // within 0.85 of the radius, so lit lies between -0.85 and 0.85 and changes the shade
            // by at most 0.24.
            double lit = -((x - cw.x) * 0.6 + (y - cw.y) * 0.8) / cw.r;  // toward the light
            double rr = cw.r * rng.range(0.12, 0.22);
            ellipse(cr, x, y, rr, rr);
            source(cr, shade(leaf, 0.28 * lit + rng.range(-0.1, 0.1)), 0.55);
            cairo_fill(cr);
        }
        if (z == 0 && set == 1 && rng.uni() < 0.6) {
            // Berries or blossoms on the bushes.
            for (int k = 0; k < 9; ++k) {
                double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.uni()) * cw.r * 0.75;
                ellipse(cr, cw.x + d * std::cos(a), cw.y + d * std::sin(a), 1.6, 1.6);
                source(cr, hex(0xf04a5a));
                cairo_fill(cr);
            }
        }
    }
}

// ---- the filling station at the finish ------------------------------------------------------

void draw_station(cairo_t* cr, int w, int h)
{
    (void)w;
    // Everything stands left of x 262; the rest of the picture lies over the road and stays clear.
    const double right = 262;
    // The shape given to each shadow repeats the one filled right after it, so change both
    // together. The shadow has to come first or it would darken the object itself.
    drop_shadow(cr, w, h, [&](cairo_t* k) { rounded_rect(k, 2, 8, right - 4, h - 16, 10); cairo_fill(k); }, 3, 4, 8,
                0.5);
    // Forecourt
    rounded_rect(cr, 2, 8, right - 4, h - 16, 10);
    linear(cr, 0, 0, right, 0, {{0, hex(0xb8b4aa)}, {1, hex(0x9a968e)}});
    cairo_fill(cr);
    // Bay markings. The canopy is painted later from x = 106 and hides nearly all of those between
    // y 40 and 220, so mainly the ones above and below it stay visible.
    for (double y = 30; y < h - 20; y += 36) {
        cairo_rectangle(cr, 104, y, 30, 2);
        source(cr, {1, 1, 1}, 0.7);
        cairo_fill(cr);
    }
    // Shop: a flat roof with vents.
    drop_shadow(cr, w, h, [](cairo_t* k) { cairo_rectangle(k, 10, 26, 84, 208); cairo_fill(k); }, 4, 4, 5, 0.5);
    cairo_rectangle(cr, 10, 26, 84, 208);
    linear(cr, 10, 0, 94, 0, {{0, hex(0xe8e4da)}, {1, hex(0xa8a49a)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    source(cr, hex(0x4a4840));
    cairo_stroke(cr);
    for (double y : {60.0, 130.0, 190.0}) {
        rounded_rect(cr, 28, y, 22, 18, 2);
        linear(cr, 28, 0, 50, 0, {{0, hex(0xd0d4da)}, {1, hex(0x70767e)}});
        cairo_fill(cr);
        ellipse(cr, 39, y + 9, 6, 6);
        source(cr, hex(0x3a3e44));
        cairo_fill(cr);
    }
    // Canopy over the pumps: brand stripes and the word that matters.
    drop_shadow(cr, w, h, [](cairo_t* k) { rounded_rect(k, 106, 40, 132, 180, 6); cairo_fill(k); }, 6, 7, 7, 0.55);
    rounded_rect(cr, 106, 40, 132, 180, 6);
    linear(cr, 106, 0, 238, 0, {{0, hex(0xffffff)}, {1, hex(0xd8dce2)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    source(cr, hex(0x3a3e44));
    cairo_stroke(cr);
    for (double y : {48.0, 200.0}) {
        // Inset by 1 px from the canopy's sides, which keeps the stripes off the middle of its
        // outline.
        cairo_rectangle(cr, 107, y, 130, 12);
        source(cr, pal::kOrange);
        cairo_fill(cr);
    }
    TextStyle st;
    st.font = {kSans, 23, true};
    st.fill = pal::kRedAccent;
    st.outline = 2;
    st.outline_color = hex(0x5a0a06);
    // x = 172 is the middle of the canopy, which spans 106 to 238. The second caption reuses st,
    // so whatever is not set again, such as the font face and weight, carries over.
    text(cr, "ФИНИШ", 172, 100, Align::Center, st);
    st.font.size = 15;
    st.fill = hex(0x1e4fb8);
    st.outline = 1.4;
    st.outline_color = hex(0x0a1a40);
    text(cr, "ЗАПРАВКА", 172, 130, Align::Center, st);
    // A pump under the title.
    rounded_rect(cr, 158, 146, 22, 34, 3);
    linear(cr, 158, 0, 180, 0, {{0, hex(0xff6a4a)}, {1, hex(0xb8201a)}});
    cairo_fill(cr);
    rounded_rect(cr, 162, 151, 14, 9, 1.5);
    source(cr, hex(0xe8f4ff));
    cairo_fill(cr);
    // The hose starts on the pump's right side, at 158 + 22 = 180.
    cairo_move_to(cr, 180, 156);
    cairo_curve_to(cr, 190, 156, 190, 176, 184, 178);
    cairo_set_line_width(cr, 2.2);
    source(cr, hex(0x202226));
    cairo_stroke(cr);
    // A chequered strip along the road side.
    for (int row = 0; row < (h - 20) / 8; ++row)
        for (int col = 0; col < 2; ++col) {
            // Two columns of 8 px squares ending at x 262. The row count is rounded down, so up to
            // 7 px may stay unchequered at the lower end.
            cairo_rectangle(cr, right - 16 + col * 8, 10 + row * 8, 8, 8);
            source(cr, (row + col) % 2 ? hex(0x15151a) : hex(0xf6f6f0));
            cairo_fill(cr);
        }
}

// ---- obstacles -----------------------------------------------------------------------------

void draw_puddle(cairo_t* cr, int w, int h)
{
    // The fixed seed makes the outline the same for a given size.
    Rng rng(71);
    cairo_new_path(cr);
    const int n = 12;
    for (int k = 0; k <= n; ++k) {
        double a = 2 * M_PI * k / n;
        // Each corner lies at 80% to 100% of a radius that stops 2 px short of the picture's edge.
        // That leaves room for the outer half of the 4 px rim stroke.
        double rx = (w / 2.0 - 2) * (0.8 + 0.2 * rng.uni()), ry = (h / 2.0 - 2) * (0.8 + 0.2 * rng.uni());
        double x = w / 2.0 + rx * std::cos(a), y = h / 2.0 + ry * std::sin(a);
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Stroke, fill and clip each consume the current path, so this copy supplies it again twice.
    // It belongs to this function and is released at the end.
    cairo_path_t* p = cairo_copy_path(cr);
    // Wet rim, then the water with the sky in it.
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, hex(0x2a2c30), 0.55);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    // Covers the inner half of the rim stroke, leaving a wet border about 2 px wide.
    linear(cr, 0, 0, w, h, {{0, hex(0x9ec4e0)}, {0.5, hex(0x5a86ac)}, {1, hex(0x2a4a6a)}});
    cairo_fill(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    for (int k = 0; k < 3; ++k) {
        ellipse(cr, w * 0.35 + k * 5, h * 0.3 + k * 3, w * 0.18 - k * 2, 1.4);
        source(cr, {1, 1, 1}, 0.55 - k * 0.12);
        cairo_fill(cr);
    }
    // Removes every clip on the context, including one a caller may have set, so call this with no
    // clip that must survive.
    cairo_reset_clip(cr);
    cairo_path_destroy(p);
}

void draw_manhole(cairo_t* cr, int w, int h, bool open)
{
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1;
    ellipse(cr, cx, cy, r, r);
    linear(cr, 0, 0, w, h, {{0, hex(0x9a9ca0)}, {1, hex(0x45474c)}});
    cairo_fill(cr);
    if (open) {
        ellipse(cr, cx, cy, r - 3, r - 3);
        // The open shaft has its gradient centre to the lower right and the closed lid to the
        // upper left, which makes one look hollow and the other raised.
        radial2(cr, cx + 2, cy + 2, 1, cx, cy, r - 3, {{0, hex(0x050505)}, {0.8, hex(0x15161a)}, {1, hex(0x2a2c30)}});
        cairo_fill(cr);
        // Rungs of the ladder going down.
        for (int k = 0; k < 2; ++k) {
            // The second rung is 7 px further down and fades from 0.8 to 0.45, suggesting depth.
            cairo_rectangle(cr, cx - 5, cy - 6 + k * 7, 10, 1.5);
            source(cr, hex(0x6a5a4a), 0.8 - k * 0.35);
            cairo_fill(cr);
        }
        return;
    }
    ellipse(cr, cx, cy, r - 3, r - 3);
    radial2(cr, cx - 4, cy - 4, 1, cx, cy, r, {{0, hex(0x7a7c80)}, {1, hex(0x3a3c40)}});
    cairo_fill(cr);
    Saved keep(cr);
    ellipse(cr, cx, cy, r - 5, r - 5);
    cairo_clip(cr);
    // All the bars go into one path and are filled once. Filling them separately at 0.6 opacity
    // would darken each crossing.
    for (double d = -r; d < r; d += 5) {
        cairo_rectangle(cr, cx + d, cy - r, 2, 2 * r);
        cairo_rectangle(cr, cx - r, cy + d, 2 * r, 2);
    }
    source(cr, hex(0x2a2c30), 0.6);
    cairo_fill(cr);
}

void draw_bomb(cairo_t* cr, int w, int h)
{
    double cx = w / 2.0 - 1, cy = h / 2.0 + 1, r = std::min(w, h) / 2.0 - 4;
    // Fuse and spark toward the upper right.
    cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55);
    cairo_curve_to(cr, cx + r, cy - r * 1.1, cx + r * 1.1, cy - r * 0.9, cx + r * 1.25, cy - r * 1.2);
    cairo_set_line_width(cr, 1.6);
    source(cr, hex(0x8a6a3a));
    cairo_stroke(cr);
    star(cr, cx + r * 1.25, cy - r * 1.2, 6, 3.6, 1.4);
    source(cr, hex(0xffd23a));
    cairo_fill(cr);
    // Painted after the fuse, whose start lies about 0.78 r from the centre, so the body covers
    // its lower end.
    ellipse(cr, cx, cy, r, r);
    radial2(cr, cx - r * 0.4, cy - r * 0.4, 0.5, cx, cy, r, {{0, hex(0x6a6e78)}, {0.4, hex(0x25272c)}, {1, hex(0x08080a)}});
    cairo_fill(cr);
    rounded_rect(cr, cx + r * 0.35, cy - r * 0.75, 5, 4, 1);
    source(cr, hex(0x4a4c52));
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.1, cy + r * 0.2, 2.2, 2.2);
    source(cr, hex(0xff2a1a));
    cairo_fill(cr);
}

void draw_spikes(cairo_t* cr, int w, int h)
{
    rounded_rect(cr, 1, 3, w - 2, h - 6, 4);
    linear(cr, 0, 0, 0, h, {{0, hex(0x3a3c42)}, {1, hex(0x1a1b1e)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0xf2c218));
    cairo_stroke(cr);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // Odd rows are shifted by 3 px to stagger the spikes, and the -1.5 centres the two
            // kinds of row around the same middle.
            double x = 6 + col * (w - 12) / 4.0 + (row % 2) * 3 - 1.5, y = 8 + row * (h - 16) / 3.0;
            polygon(cr, {{x, y - 4}, {x + 3.2, y + 2.5}, {x - 3.2, y + 2.5}});
            linear(cr, x - 3, 0, x + 3, 0, {{0, hex(0xf6f8fa)}, {1, hex(0x70767e)}});
            cairo_fill(cr);
        }
}

void draw_barrier(cairo_t* cr, int w, int h, int stage)
{
    // A striped plank on two trestles with lamps; struck, it breaks in the middle and the halves fly apart.
    double t = stage / 4.0;
    // Draws a plank between x0 and x1, turned about its own middle and moved by dy from the centre
    // line.
    auto plank = [&](double x0, double x1, double dy, double rot) {
        Saved keep(cr);
        double mxc = (x0 + x1) / 2, len = x1 - x0;
        cairo_translate(cr, mxc, h / 2.0 + dy);
        cairo_rotate(cr, rot);
        rounded_rect(cr, -len / 2, -6, len, 12, 2);
        source(cr, hex(0xf6f4ee));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        // Starts up to one full stripe before the left end and runs past the right one, so the
        // slanted stripes cover both ends; the clip trims them to the plank.
        for (double sx = -len / 2 - 14 + std::fmod(x0 - 2, 14.0); sx < len / 2 + 14; sx += 14) {
            polygon(cr, {{sx, 6}, {sx + 7, 6}, {sx + 14, -6}, {sx + 7, -6}});
            source(cr, hex(0xd8281a));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.2);
        source(cr, hex(0x3a1a10));
        cairo_stroke(cr);
    };
    // Trestles, pushed apart as it breaks.
    for (double side : {-1.0, 1.0}) {
        double x = w / 2.0 + side * (w * 0.34 + t * 3), y = h / 2.0 + side * t * 2;
        rounded_rect(cr, x - 2.5, 1, 5, h - 2, 1.5);
        linear(cr, x - 2.5, 0, x + 2.5, 0, {{0, hex(0x8a8c90)}, {1, hex(0x3a3c40)}});
        cairo_fill(cr);
        // The lamps are gone from stage 3 on.
        if (stage < 3) {
            ellipse(cr, x, y, 3.4, 3.4);
            radial(cr, x, y, 0.5, 3.4, {{0, hex(0xfff2a0)}, {1, hex(0xf0a010)}});
            cairo_fill(cr);
        }
    }
    if (stage == 0) {
        plank(3, w - 3, 0, 0);
        return;
    }
    // The break widens from 4 px at stage 1 to 10 px at stage 4, while the left half rises and the
    // right half drops.
    double gap = 2 + t * 8;
    plank(3 + t * 2, w / 2.0 - gap / 2, -t * 5, -t * 0.35);
    plank(w / 2.0 + gap / 2, w - 3 - t * 2, t * 5, t * 0.3);
    Rng rng(40 + stage);
    // Splinters grow from 5 at stage 1 to 11 at stage 4, and their reach from 6 to 12 px each way.
    // Each stage has its own seed, so their positions do not follow on from the stage before.
    for (int k = 0; k < 3 + stage * 2; ++k) {
        double x = w / 2.0 + rng.range(-8, 8) * (0.5 + t), y = h / 2.0 + rng.range(-8, 8) * (0.5 + t);
        Saved keep(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, M_PI));
        cairo_rectangle(cr, -2.5, -0.7, 5, 1.4);
        source(cr, rng.uni() < 0.5 ? hex(0xd8281a) : hex(0xf6f4ee));
        cairo_fill(cr);
    }
}

void draw_crate(cairo_t* cr, int w, int h, int frame, bool stack)
{
    // Draws one crate of side s centred on x, y. The seed fixes the nail marks, so they stay in
    // place on the wood while the crate moves between frames.
    auto crate = [&](double x, double y, double s, double rot, uint64_t seed) {
        Saved keep(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        rounded_rect(cr, -s / 2, -s / 2, s, s, 1.5);
        linear(cr, -s / 2, -s / 2, s / 2, s / 2, {{0, hex(0xd8a864)}, {1, hex(0x8a5a2a)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        source(cr, hex(0x3a2410));
        cairo_stroke(cr);
        // Planks and the cross brace.
        for (int k = 1; k < 4; ++k) {
            cairo_rectangle(cr, -s / 2 + 1, -s / 2 + k * s / 4 - 0.4, s - 2, 0.8);
            source(cr, hex(0x5a3a1a), 0.7);
            cairo_fill(cr);
        }
        cairo_move_to(cr, -s / 2 + 2, -s / 2 + 2);
        cairo_line_to(cr, s / 2 - 2, s / 2 - 2);
        cairo_set_line_width(cr, 3);
        source(cr, hex(0xb07a3a));
        cairo_stroke(cr);
        rounded_rect(cr, -s / 2 + 1.5, -s / 2 + 1.5, s - 3, s - 3, 1);
        cairo_set_line_width(cr, 2.2);
        source(cr, hex(0xb07a3a));
        cairo_stroke(cr);
        Rng rng(seed);
        for (int k = 0; k < 4; ++k) {
            ellipse(cr, rng.range(-s / 2 + 3, s / 2 - 3), rng.range(-s / 2 + 3, s / 2 - 3), 0.8, 0.8);
            source(cr, hex(0x2a1a0a));
            cairo_fill(cr);
        }
    };
    // Sliding, the crates shift and rock a little from frame to frame.
    double wob = std::sin(frame * 1.3) * 0.08, sh = std::sin(frame * 2.1) * 1.2;
    if (!stack) {
        crate(w / 2.0 + sh * 0.4, h / 2.0, w - 6, wob, 3);
        return;
    }
    crate(w * 0.34, h * 0.62, w * 0.5, -0.1 + wob, 4);
    crate(w * 0.68 + sh * 0.3, h * 0.64, w * 0.44, 0.18 - wob, 5);
    // Painted last so that it lies on the other two. It takes the full shift and one and a half
    // times the turn, so the top of the pile rocks the most.
    crate(w * 0.5 + sh, h * 0.32, w * 0.48, 0.05 + wob * 1.5, 6);
}

void draw_cone(cairo_t* cr, int w, int h, int frame)
{
    double cx = w / 2.0, cy = h / 2.0;
    if (frame == 0) {
        // Standing: square base, the cone seen from its tip.
        rounded_rect(cr, 1, 1, w - 2, h - 2, 2.5);
        source(cr, hex(0x2a2a2e));
        cairo_fill(cr);
        ellipse(cr, cx, cy, w * 0.38, h * 0.38);
        radial2(cr, cx - 2, cy - 2, 0.5, cx, cy, w * 0.38, {{0, hex(0xffb060)}, {1, hex(0xe0560c)}});
        cairo_fill(cr);
        ellipse(cr, cx, cy, w * 0.24, h * 0.24);
        cairo_set_line_width(cr, 1.8);
        source(cr, {1, 1, 1});
        cairo_stroke(cr);
        ellipse(cr, cx, cy, 1.5, 1.5);
        source(cr, hex(0x8a2a04));
        cairo_fill(cr);
        return;
    }
    // Knocked over and rolling: a triangle turning a sixth more each frame.
    Saved keep(cr);
    cairo_translate(cr, cx, cy);
    // Frame 6 would be a full turn and look like an unrotated cone. Frame 0 does not come here, as
    // it is the standing cone.
    cairo_rotate(cr, frame * M_PI / 3);
    polygon(cr, {{-w * 0.45, -h * 0.32}, {-w * 0.45, h * 0.32}, {w * 0.45, 0}});
    linear(cr, 0, -h * 0.32, 0, h * 0.32, {{0, hex(0xffb060)}, {1, hex(0xc8460a)}});
    cairo_fill(cr);
    cairo_rectangle(cr, -w * 0.1, -h * 0.2, w * 0.14, h * 0.4);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    // The dark base goes on last, over the broad end of the triangle, and turns with it.
    cairo_rectangle(cr, -w * 0.48, -h * 0.38, w * 0.1, h * 0.76);
    source(cr, hex(0x2a2a2e));
    cairo_fill(cr);
}

void draw_barrel(cairo_t* cr, int w, int h, int frame, bool blue)
{
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1;
    Rgb c = blue ? hex(0x2a6ac8) : hex(0xc8281e);
    ellipse(cr, cx, cy, r, r);
    radial2(cr, cx - r * 0.4, cy - r * 0.4, 1, cx, cy, r, {{0, shade(c, 0.35)}, {1, shade(c, -0.45)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, shade(c, -0.7));
    cairo_stroke(cr);
    for (double rr : {r * 0.78, r * 0.5}) {
        ellipse(cr, cx, cy, rr, rr);
        cairo_set_line_width(cr, 1.1);
        source(cr, shade(c, -0.4), 0.8);
        cairo_stroke(cr);
    }
    // The bungs turn as the barrel spins while it slides.
    double a = frame * M_PI / 3;
    for (double off : {0.0, M_PI}) {
        // At 0.62 r the bungs sit between the two rings at 0.5 r and 0.78 r. The one at offset 0
        // is larger, so the direction of the spin can be read.
        double bx = cx + r * 0.62 * std::cos(a + off), by = cy + r * 0.62 * std::sin(a + off);
        ellipse(cr, bx, by, off == 0 ? 2.6 : 1.8, off == 0 ? 2.6 : 1.8);
        source(cr, hex(0xd8dce2));
        cairo_fill(cr);
    }
    TextStyle st;
    st.font = {kSans, r * 0.7, true};
    st.fill = blue ? hex(0xf2c218) : hex(0xffffff);
    Saved keep(cr);
    // Moving the origin to the centre first lets the label turn in place when drawn at 0, 0.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    text(cr, blue ? "☢" : "!", 0, 0, Align::Center, st);
}

} // namespace gen
