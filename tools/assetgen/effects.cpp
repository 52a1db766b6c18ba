// Fire, smoke, dust, explosions, muzzle flashes and projectiles.
#include "effects.hpp"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Draws the effect pictures straight onto a cairo surface, one frame per call. Explosion, flame
// and puff compute each pixel from layered noise, and the first two turn a heat value into colour
// through a shared ramp. Flash, bullet, rocket and glow are built from shapes and gradients, where
// the order of painting decides what covers what. Sizes are in pixels, and the caller picks the
// frame and, for explosions and puffs, the noise seed.
struct Ramp {
    double at;
    double r, g, b, a;
};

// Colour of fire by heat 0..1: smoke, red, orange, yellow, white.
Rgba fire_colour(double heat)
{
    // Stops must rise strictly in `at`, because neighbours are divided by their gap. The coldest
    // has alpha 0, so cold areas vanish.
    static const Ramp ramp[] = {{0.0, 0.16, 0.14, 0.14, 0.0}, {0.18, 0.22, 0.18, 0.17, 0.55},
                                {0.35, 0.62, 0.12, 0.04, 0.85}, {0.55, 0.96, 0.42, 0.06, 0.95},
                                {0.75, 1.0, 0.78, 0.22, 1.0},  {1.0, 1.0, 0.98, 0.85, 1.0}};
    // Callers do overshoot: the heart of a fresh explosion goes above 1, the rim of a flame below
    // 0.
    heat = std::clamp(heat, 0.0, 1.0);
    for (size_t i = 1; i < std::size(ramp); ++i)
        if (heat <= ramp[i].at) {
            // Heat 0.45 lies halfway between the stops at 0.35 and 0.55 and gives red 0.79, green
            // 0.27, blue 0.05, alpha 0.9.
            const Ramp &a = ramp[i - 1], &b = ramp[i];
            double t = (heat - a.at) / (b.at - a.at);
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        }
    return {1, 1, 1, 1};
}

} // namespace

void draw_explosion(cairo_t* cr, int size, int frame, uint32_t seed)
{
    // Frames 0 to 9 map to 0..1; beyond 9 the power below would get a negative base and yield NaN.
    const double t = frame / 9.0;
    const double c = size / 2.0;
    // Grows fast, then slows: 0.32 of the half size at frame 0, about 0.66 at frame 3, 0.94 at
    // frame 9.
    const double radius = c * (0.32 + 0.62 * (1 - (1 - t) * (1 - t)));
    const double heat = std::pow(1 - t, 0.8);
    fill_pixels(cairo_get_target(cr), [&](int x, int y) -> Rgba {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double d = std::hypot(dx, dy) / radius;
        // The angle enters the noise as cosine and sine, so no seam shows where atan2 jumps from
        // pi to -pi.
        double ang = std::atan2(dy, dx);
        // Billows: noise around the rim, finer inside.
        double billow = fbm(std::cos(ang) * 2.2 + 5, std::sin(ang) * 2.2 + 5 + t * 1.5, 3, seed, 0, 0);
        double inner = fbm(dx / (size * 0.12) + 11, dy / (size * 0.12) + t * 2, 3, seed + 7);
        // Noise above 0.5 pushes the rim outwards: a billow of 0.8 with a neutral inner value
        // moves it from 1 to 1.105.
        double dd = d - 0.35 * (billow - 0.5) - 0.2 * (inner - 0.5);
        if (dd >= 1)
            return {0, 0, 0, 0};
        double body = 1 - dd;
        Rgba col = fire_colour(heat * (0.35 + 0.95 * body) + 0.12 * (inner - 0.5));
        // Late frames leave a thinning ring of smoke.
        double fade = std::clamp(1.4 - t * 1.3, 0.0, 1.0);
        // Full opacity from a depth of 0.25 inwards, which softens the rim.
        double edge = std::clamp(body * 4, 0.0, 1.0);
        // From frame 5 on the middle drops to 40 percent of its alpha, while the part beyond a
        // distance of about 0.48 keeps it.
        if (t > 0.5) {
            double ring = std::clamp((dd - 0.15) * 3, 0.0, 1.0);
            col.a *= 0.4 + 0.6 * ring;
        }
        col.a *= edge * fade;
        return col;
    });
    // Sparks flying out in the first frames.
    if (frame < 6) {
        // Seeded alike for each frame, so a spark keeps its direction and speed and only moves
        // outwards with t.
        Rng rng(seed + 99);
        for (int k = 0; k < 10; ++k) {
            // Both numbers are drawn before the border check, so a skipped spark does not shift
            // the ones after it.
            double a = rng.range(0, 2 * M_PI), sp = rng.range(0.55, 1.0);
            double d = c * (0.3 + 0.75 * t) * sp;
            double x = c + d * std::cos(a), y = c + d * std::sin(a);
            if (x < 2 || y < 2 || x > size - 2 || y > size - 2)
                continue;
            ellipse(cr, x, y, 1.3, 1.3);
            source(cr, hex(0xfff2a0), 1 - t);
            cairo_fill(cr);
        }
    }
}

void draw_flame(cairo_t* cr, int size, int frame)
{
    // Nine frames on a closed path through the noise, so the loop has no seam.
    const double phi = 2 * M_PI * frame / 9.0;
    const double c = size / 2.0;
    fill_pixels(cairo_get_target(cr), [&](int x, int y) -> Rgba {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        // Reaches 1 two pixels inside the border; size must be above 4.
        double r = std::hypot(dx, dy) / (c - 2);
        if (r >= 1)
            return {0, 0, 0, 0};
        // Both noise layers are sampled along circles, the second a quarter turn ahead, so frame 9
        // would equal frame 0.
        double n = fbm(dx / 9.0 + 2.5 * std::cos(phi), dy / 9.0 + 2.5 * std::sin(phi), 3, 4242);
        double m = fbm(dx / 5.0 - 1.5 * std::sin(phi), dy / 5.0 + 1.5 * std::cos(phi), 2, 4343);
        // With both noises at 0.5 the centre gets about 1.0 and half way out about 0.44.
        double heat = (1 - r) * 1.25 * (0.45 + 0.9 * n) + 0.15 * (m - 0.5) - 0.12;
        Rgba col = fire_colour(heat);
        // Fades the outer third and anything cooler than a third; the clamp also keeps negative
        // heat from making negative alpha.
        col.a *= std::clamp((1 - r) * 3, 0.0, 1.0) * std::clamp(heat * 3, 0.0, 1.0);
        return col;
    });
}

void draw_puff(cairo_t* cr, int size, Rgb colour, double density, uint32_t seed)
{
    const double c = size / 2.0;
    fill_pixels(cairo_get_target(cr), [&](int x, int y) -> Rgba {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double r = std::hypot(dx, dy) / (c - 1);
        if (r >= 1)
            return {0, 0, 0, 0};
        double n = fbm(dx / (size * 0.22) + 3, dy / (size * 0.22) + 3, 3, seed);
        // A dome that falls to zero at the rim: with noise 0.5 and density 1, 0.9 in the middle
        // and 0.675 half way out.
        double a = (1 - r * r) * (0.55 + 0.7 * n) * density;
        double lit = 1 + 0.18 * (-(dx * 0.6 + dy * 0.8) / c);  // lighter on the upper left
        // Taking off 0.05 drops the faintest pixels altogether.
        return {colour.r * lit, colour.g * lit, colour.b * lit, std::clamp(a - 0.05, 0.0, 1.0)};
    });
}

void draw_muzzle_flash(cairo_t* cr, int w, int h, int frame)
{
    // Pointing up; the muzzle sits at the picture's centre.
    const double k = frame == 0 ? 1.0 : frame == 1 ? 0.72 : 0.42;
    const double alpha = frame == 2 ? 0.6 : 1.0;
    const double cx = w / 2.0, base = h * 0.62;
    double len = (h * 0.6) * k, wid = w * 0.42 * k;
    radial(cr, cx, base - len * 0.35, 0, std::max(w, h) * 0.55 * k,
           {{0, hex(0xfff2b0), 0.9 * alpha}, {0.5, hex(0xffa030), 0.45 * alpha}, {1, hex(0xff6010), 0}});
    cairo_paint(cr);
    // Flame tongue forward and two side jets.
    cairo_move_to(cr, cx, base - len - h * 0.05);
    cairo_curve_to(cr, cx + wid * 0.6, base - len * 0.5, cx + wid * 0.5, base, cx, base + h * 0.08 * k);
    cairo_curve_to(cr, cx - wid * 0.5, base, cx - wid * 0.6, base - len * 0.5, cx, base - len - h * 0.05);
    linear(cr, 0, base - len, 0, base, {{0, hex(0xffd040), 0.0}, {0.35, hex(0xffe070), alpha}, {1, hex(0xffffff), alpha}});
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        polygon(cr, {{cx, base - 1}, {cx + side * wid * 1.1, base - len * 0.25}, {cx + side * wid * 0.2, base - len * 0.2}});
        source(cr, hex(0xffd060), 0.8 * alpha);
        cairo_fill(cr);
    }
    // Painted last, so the white core covers the roots of the tongue and the jets.
    ellipse(cr, cx, base - 1, wid * 0.35, wid * 0.3);
    source(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

void draw_bullet(cairo_t* cr, int w, int h, Rgb core, Rgb glow_colour)
{
    // Pointing down: the head at the bottom, a fading trail above it.
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    linear(cr, 0, 0, 0, h, {{0, glow_colour, 0.0}, {0.55, glow_colour, 0.8}, {1, glow_colour, 1}});
    cairo_fill(cr);
    // Spans 0.44 to 0.96 of the height, so the core stays inside the glow, near the head.
    ellipse(cr, w / 2.0, h * 0.7, w * 0.3, h * 0.26);
    source(cr, core);
    cairo_fill(cr);
}

void draw_rocket(cairo_t* cr, int w, int h, Rgb body, Rgb nose)
{
    // Pointing down: the nose at the bottom, fins and the exhaust at the top.
    double cx = w / 2.0;
    // The fins come first so that the body covers their middle.
    polygon(cr, {{0.5, 3.5}, {cx, 1.5}, {w - 0.5, 3.5}, {w - 0.5, 6}, {0.5, 6}});
    source(cr, shade(body, -0.4));
    cairo_fill(cr);
    rounded_rect(cr, cx - w * 0.3, 2, w * 0.6, h - 5, 1);
    linear(cr, cx - w * 0.3, 0, cx + w * 0.3, 0, {{0, shade(body, 0.4)}, {1, shade(body, -0.4)}});
    cairo_fill(cr);
    // Starts half a pixel above the end of the body, so no gap shows between them.
    polygon(cr, {{cx - w * 0.3, h - 3.5}, {cx + w * 0.3, h - 3.5}, {cx, h - 0.3}});
    source(cr, nose);
    cairo_fill(cr);
    ellipse(cr, cx, 1.2, w * 0.25, 1.2);
    source(cr, hex(0xffd060));
    cairo_fill(cr);
}

void draw_light_glow(cairo_t* cr, int size, Rgb c)
{
    double m = size / 2.0;
    // Alpha reaches 0 at half the size, so painting the whole surface shows no square edge.
    radial(cr, m, m, 0, m, {{0, {1, 1, 1}, 1}, {0.18, shade(c, 0.5), 0.95}, {0.45, c, 0.55}, {1, c, 0}});
    cairo_paint(cr);
}

} // namespace gen
