/*
 * Wraps cairo for the picture code: colours, gradients, paths, text, blurred shadows, noise,
 * direct pixel access and PNG encoding. Path helpers only add to the current path and gradient
 * helpers only set the source, so the caller decides when to fill or stroke. Code that touches
 * pixels directly flushes the surface first and marks it dirty afterwards, because cairo may
 * otherwise work from stale contents. Pixels are premultiplied, so the blur can average the four
 * channels independently. Random numbers and noise depend only on their seeds and inputs.
 */
#include "gfx.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace gen {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Keep k within -1..1. For example, k = -0.5 on a grey of 0.5 mixes halfway to black and gives
// 0.25.
Rgb shade(Rgb c, double k)
{
    return k >= 0 ? mix(c, {1, 1, 1}, k) : mix(c, {0, 0, 0}, -k);
}

void source(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The state advances by a fixed odd step and the output is bits 16..47 of the mixed copy, so the
// order of calls alone decides each value.
uint32_t Rng::next()
{
    // splitmix64
    s_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

// Dividing by 2^32 keeps the largest result just under 1, which is what keeps below(n) under n.
double Rng::uni() { return next() / 4294967296.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uni(); }
// A non-positive n returns 0 without advancing the generator.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(uni() * n); }

double Rng::normal()
{
    // Box-Muller transform, using two draws per call. uni() can return 0, whose logarithm is
    // infinite; the floor of 1e-12 limits the result to about 7.4 deviations.
    double u1 = std::max(uni(), 1e-12), u2 = uni();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

Image::Image(int w, int h) : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), w_(w), h_(h)
{
    // Cairo reports a failed creation through the surface status, not through a null pointer.
    if (cairo_surface_status(s_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " image");
}

Image::~Image()
{
    if (s_)
        cairo_surface_destroy(s_);
}

// The source gives up its surface, so only one destructor releases it. Its width and height stay
// as they were, so they say nothing about a moved-from image.
Image::Image(Image&& o) noexcept : s_(o.s_), w_(o.w_), h_(o.h_) { o.s_ = nullptr; }

Image& Image::operator=(Image&& o) noexcept
{
    // Without this check, self-assignment would destroy the surface and then drop the pointer.
    if (this != &o) {
        if (s_)
            cairo_surface_destroy(s_);
        s_ = o.s_;
        w_ = o.w_;
        h_ = o.h_;
        o.s_ = nullptr;
    }
    return *this;
}

uint32_t* Image::row(int y)
{
    auto* base = cairo_image_surface_get_data(s_);
    // The stride is in bytes and may exceed width * 4, so the offset is applied to the byte
    // pointer before the cast. y is not range-checked.
    return reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * cairo_image_surface_get_stride(s_));
}

void Image::flush() { cairo_surface_flush(s_); }
void Image::mark_dirty() { cairo_surface_mark_dirty(s_); }

static void add_stops(cairo_pattern_t* p, std::initializer_list<Stop> stops)
{
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops)
{
    radial2(cr, cx, cy, r0, cx, cy, r1, stops);
}

// The gradient runs from the circle at (fx, fy) with radius r0 to the one at (cx, cy) with radius
// r1; separate centres give an off-centre highlight.
void radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             std::initializer_list<Stop> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    add_stops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Limits the radius so that opposite corners cannot overlap: 24 on a 30x20 box becomes 10.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh subpath, otherwise the first arc would be joined by a line to the current
    // point. The straight sides come from the lines cairo adds between successive arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale would make the matrix singular and put the context into an error state.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring keeps the path but drops the scale, so a later stroke has an even width all round.
    cairo_restore(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts)
{
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, int points, double r_out, double r_in, double rot)
{
    // Even vertices lie on r_out and odd ones on r_in, starting straight up when rot is 0. Five
    // points give ten vertices 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = (i % 2) ? r_in : r_out;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void set_font(cairo_t* cr, const Font& f)
{
    cairo_select_font_face(cr, f.family, f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, f.size);
}

double text_width(cairo_t* cr, const Font& f, const std::string& s)
{
    set_font(cr, f);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The advance includes side bearings, so it can differ from the inked width. The font stays
    // selected on cr.
    return e.x_advance;
}

// Takes the glyph outlines once and replays them for shadow, outline and fill, in that order, so
// each layer covers the one before. The caller's font and source are restored, but any path in
// progress is lost, since cairo does not save paths.
void text(cairo_t* cr, const std::string& s, double x, double y, Align align, const TextStyle& st)
{
    Saved keep(cr);
    set_font(cr, st.font);
    cairo_text_extents_t e, cap;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_text_extents(cr, "\xD0\x9D", &cap);  // "Н": the cap height of the face
    double x0 = x;
    if (align == Align::Center)
        x0 = x - e.x_advance / 2;
    else if (align == Align::Right)
        x0 = x - e.x_advance;
    // Bearings above the baseline are negative: a cap height of 20 puts the baseline at y + 10.
    // Measuring a fixed capital instead of s keeps the baseline steady whatever letters the line
    // holds.
    double base = y - cap.y_bearing / 2;

    cairo_new_path(cr);
    cairo_move_to(cr, x0, base);
    cairo_text_path(cr, s.c_str());
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);

    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.shadow > 0) {
        cairo_save(cr);
        cairo_translate(cr, st.shadow, st.shadow);
        cairo_append_path(cr, path);
        if (st.outline > 0) {
            // A stroke is centred on the edge, so half of it falls inside the glyph. Doubling
            // leaves the full outline width visible outside.
            cairo_set_line_width(cr, st.outline * 2);
            source(cr, {0, 0, 0}, st.shadow_alpha);
            cairo_stroke_preserve(cr);
        }
        source(cr, {0, 0, 0}, st.shadow_alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (st.outline > 0) {
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, st.outline * 2);
        source(cr, st.outline_color, st.fill_alpha);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    if (st.gradient) {
        // The gradient covers cap height to baseline; descenders below it take the plain fill2
        // colour.
        double top = base + cap.y_bearing, bottom = base;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        cairo_pattern_add_color_stop_rgba(p, 0, st.fill.r, st.fill.g, st.fill.b, st.fill_alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, st.fill2.r, st.fill2.g, st.fill2.b, st.fill_alpha);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else {
        source(cr, st.fill, st.fill_alpha);
    }
    cairo_fill(cr);
    cairo_path_destroy(path);
}

// One box pass over rows (or columns, through the strides) of premultiplied pixels.
static void box_pass(uint32_t* data, int len, int count, int step, int line_step, int r, std::vector<uint32_t>& tmp)
{
    // The line is copied first because results overwrite the pixels that later windows still need
    // to subtract.
    tmp.resize(len);
    const int win = 2 * r + 1;
    for (int line = 0; line < count; ++line) {
        uint32_t* p = data + static_cast<size_t>(line) * line_step;
        for (int i = 0; i < len; ++i)
            tmp[i] = p[static_cast<size_t>(i) * step];
        // The sums are unsigned, but subtraction still works: wraparound cancels out because each
        // true sum is never negative.
        uint32_t sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the ends count as transparent, so content fades towards the image
            // border.
            if (i < 0 || i >= len)
                return;
            uint32_t v = tmp[i];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * static_cast<int>((v >> (8 * c)) & 0xff);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int i = 0; i < len; ++i) {
            uint32_t out = 0;
            // Rounds to nearest. With r = 1, a channel of 0, 0, 90, 0, 0 becomes 0, 30, 30, 30, 0.
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + win / 2) / win) << (8 * c);
            p[static_cast<size_t>(i) * step] = out;
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

void blur(Image& img, int radius)
{
    if (radius <= 0)
        return;
    img.flush();
    uint32_t* data = img.row(0);
    // Converts the stride from bytes to pixels, the unit box_pass steps in.
    int stride = cairo_image_surface_get_stride(img.surface()) / 4;
    std::vector<uint32_t> tmp;
    // Each pass uses half the radius, so three passes spread further than the radius: 12 gives r =
    // 6 and a reach of 18 px.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        box_pass(data, img.width(), img.height(), 1, stride, r, tmp);
        box_pass(data, img.height(), img.width(), stride, 1, r, tmp);
    }
    img.mark_dirty();
}

void drop_shadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, double dx,
                 double dy, int radius, double alpha, Rgb color)
{
    // The shape is drawn on its own w x h layer and only its alpha is used as the mask. Blur that
    // would pass the layer's edge is cut off, so the shape needs a margin inside it.
    Image tmp(w, h);
    {
        Ctx c(tmp);
        cairo_set_source_rgb(c, 0, 0, 0);
        shape(c);
    }
    blur(tmp, radius);
    Saved keep(cr);
    source(cr, color, alpha);
    cairo_mask_surface(cr, tmp.surface(), dx, dy);
}

void glow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, int radius, Rgb color,
          double alpha)
{
    drop_shadow(cr, w, h, shape, 0, 0, radius, alpha, color);
}

static inline uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x27d4eb2du ^ static_cast<uint32_t>(x) * 0x85ebca6bu ^ static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// C++ remainders keep the sign of v, so p is added before the second remainder: wrap(-1, 4) gives
// 3. A period of 0 or less means no wrapping.
static inline int wrap(int v, int p) { return p > 0 ? ((v % p) + p) % p : v; }

double noise(double x, double y, uint32_t seed, int px, int py)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // Smoothstep weights have zero slope at the lattice points, which hides the cell borders: 0.25
    // becomes about 0.156 and 0.5 stays 0.5.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto v = [&](int i, int j) { return (hash2(wrap(xi + i, px), wrap(yi + j, py), seed) & 0xffffff) / 16777215.0; };
    double a = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    double b = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return a + (b - a) * sy;
}

// Needs at least one octave, since norm is the divisor; three octaves give 1 + 0.5 + 0.25 = 1.75.
double fbm(double x, double y, int octaves, uint32_t seed, int px, int py)
{
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave packs f times as many cells into the same span, so the period grows with it
        // and the sum still tiles. The seed shift keeps octaves from repeating one pattern.
        sum += amp * noise(x * f, y * f, seed + o * 1013, px * static_cast<int>(f), py * static_cast<int>(f));
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return sum / norm;
}

static inline uint8_t to8(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

namespace {
uint32_t* pixel_row(cairo_surface_t* s, int y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
}
} // namespace

void fill_pixels(cairo_surface_t* s, const std::function<Rgba(int, int)>& f)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixel_row(s, y);
        for (int x = 0; x < w; ++x) {
            Rgba c = f(x, y);
            double a = std::clamp(c.a, 0.0, 1.0);
            // Colours are multiplied by alpha before packing: pure red at alpha 0.5 is stored as
            // 0x80800000.
            row[x] = (uint32_t(to8(a)) << 24) | (uint32_t(to8(c.r * a)) << 16) | (uint32_t(to8(c.g * a)) << 8) |
                     uint32_t(to8(c.b * a));
        }
    }
    cairo_surface_mark_dirty(s);
}

void modulate_pixels(cairo_surface_t* s, const std::function<double(int, int)>& f)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixel_row(s, y);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Transparent pixels hold no colour to scale, so f is not called for them.
            if (!a)
                continue;
            double k = f(x, y);
            auto ch = [&](int sh) {
                double v = ((p >> sh) & 0xff) * k;
                // A premultiplied channel may not exceed its alpha. With alpha 128, a channel of
                // 100 scaled by 2 stops at 128 rather than 200.
                return static_cast<uint32_t>(std::clamp(v, 0.0, static_cast<double>(a)) + 0.5);
            };
            row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

std::vector<uint8_t> encode_png(cairo_surface_t* s)
{
    std::vector<uint8_t> out;
    // Cairo hands over the PNG in pieces, and each is appended to out through the closure pointer.
    // The lambda captures nothing, so it can convert to the C callback type.
    auto writer = [](void* closure, const unsigned char* data, unsigned int len) -> cairo_status_t {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + len);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(s, writer, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PNG encoding failed");
    return out;
}

} // namespace gen
