// Drawing helpers on top of cairo shared by every picture of the game.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace gen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v)
{
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t);
// k > 0 moves toward white, k < 0 toward black.
Rgb shade(Rgb c, double k);
void source(cairo_t* cr, Rgb c, double alpha = 1.0);

// Deterministic generator, so every build makes the same pictures and sounds.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { next(); }
    uint32_t next();
    double uni();                        // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int below(int n);                    // 0 .. n-1
    double normal();                     // mean 0, deviation 1

private:
    uint64_t s_;
};

// An ARGB32 image owned by value.
class Image {
public:
    Image() = default;
    Image(int w, int h);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& o) noexcept;
    Image& operator=(Image&& o) noexcept;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_surface_t* surface() const { return s_; }
    // Premultiplied native-endian pixels; call flush() before and mark_dirty() after touching them.
    uint32_t* row(int y);
    void flush();
    void mark_dirty();

private:
    cairo_surface_t* s_ = nullptr;
    int w_ = 0, h_ = 0;
};

// A cairo context that is destroyed with its scope.
class Ctx {
public:
    explicit Ctx(Image& img) : cr_(cairo_create(img.surface())) {}
    explicit Ctx(cairo_surface_t* s) : cr_(cairo_create(s)) {}
    ~Ctx() { cairo_destroy(cr_); }
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
    operator cairo_t*() const { return cr_; }

private:
    cairo_t* cr_;
};

// Saves on construction, restores on destruction.
struct Saved {
    explicit Saved(cairo_t* c) : cr(c) { cairo_save(cr); }
    ~Saved() { cairo_restore(cr); }
    cairo_t* cr;
};

struct Stop {
    double at;
    Rgb c;
    double a = 1.0;
};

// Gradients are set as the source and released at once (the context keeps its own reference).
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             std::initializer_list<Stop> stops);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts);
void star(cairo_t* cr, double cx, double cy, int points, double r_out, double r_in, double rot = 0);

// Text through cairo's toy API; fontconfig picks the face.
struct Font {
    const char* family = "DejaVu Sans";
    double size = 16;
    bool bold = true;
    bool italic = false;
};
inline constexpr const char* kSans = "DejaVu Sans";
inline constexpr const char* kCondensed = "DejaVu Sans Condensed";
inline constexpr const char* kArial = "Liberation Sans";

void set_font(cairo_t* cr, const Font& f);
double text_width(cairo_t* cr, const Font& f, const std::string& s);

enum class Align { Left, Center, Right };

struct TextStyle {
    Font font;
    Rgb fill{1, 1, 1};
    double fill_alpha = 1.0;
    // A vertical gradient from fill to fill2 when set.
    bool gradient = false;
    Rgb fill2{1, 1, 1};
    double outline = 0;  // stroke width, drawn under the fill
    Rgb outline_color{0, 0, 0};
    double shadow = 0;   // offset of a soft dark copy, down-right
    double shadow_alpha = 0.5;
};

// Draws one line of text with its visual middle (between baseline and cap height) at y.
void text(cairo_t* cr, const std::string& s, double x, double y, Align align, const TextStyle& st);

// Box blur (three passes approach a Gaussian) of the whole image, radius in px.
void blur(Image& img, int radius);

// Paints a blurred, offset, dark copy of a shape; the shape callback fills paths with any source.
void drop_shadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, double dx,
                 double dy, int radius, double alpha, Rgb color = {0, 0, 0});
// A soft halo around a shape.
void glow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, int radius, Rgb color,
          double alpha);

// Value noise in [0, 1]; with periods > 0 it wraps after that many lattice cells.
double noise(double x, double y, uint32_t seed, int period_x = 0, int period_y = 0);
// Fractal sum of octaves, in [0, 1]; periods are those of the first octave.
double fbm(double x, double y, int octaves, uint32_t seed, int period_x = 0, int period_y = 0);

// Per-pixel fill: f(x, y) returns straight RGBA in 0..1 for every pixel.
struct Rgba {
    double r, g, b, a;
};
void fill_pixels(cairo_surface_t* s, const std::function<Rgba(int x, int y)>& f);
inline void fill_pixels(Image& img, const std::function<Rgba(int x, int y)>& f) { fill_pixels(img.surface(), f); }
// Scales the colour of every pixel by f(x, y) (1 = unchanged), keeping its alpha.
void modulate_pixels(cairo_surface_t* s, const std::function<double(int x, int y)>& f);

// The light falls from the upper left on everything.
inline constexpr double kLightX = -0.6;
inline constexpr double kLightY = -0.8;

std::vector<uint8_t> encode_png(cairo_surface_t* s);

} // namespace gen
