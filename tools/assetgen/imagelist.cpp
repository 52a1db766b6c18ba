/*
 * Renders picture descriptions into tile sheets on several threads, then writes the results in
 * three forms: a packed binary list, text listing lines and a labelled contact sheet. build must
 * run first, as the writers work from its Built items and their encoded PNGs or live surfaces.
 * Tiles fill a sheet row by row, and the contact sheet relies on that same order to cut them out
 * again. Failures surface as exceptions.
 */
#include "imagelist.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace gen {

namespace {

// Wide pictures wrap into rows so that no texture gets too wide.
constexpr int kMaxSheetWidth = 4096;

// A requested column count is taken if it divides the tiles evenly, without a width check.
// Otherwise the largest divisor that fits wins: 60 tiles of 128 px allow at most 32 across, so the
// result is 30 columns in 2 rows. A tile wider than the limit falls through to one column.
int columns_for(const Picture& p)
{
    if (p.columns > 0 && p.tiles % p.columns == 0)
        return p.columns;
    for (int c = p.tiles; c >= 1; --c)
        if (p.tiles % c == 0 && c * p.tw <= kMaxSheetWidth)
            return c;
    return 1;
}

Built render(const Picture& p)
{
    // The upper limit matches the 16-bit size fields in write_image_list.
    if (p.tw <= 0 || p.th <= 0 || p.tiles <= 0 || p.tw > 65535 || p.th > 65535)
        throw std::runtime_error("picture " + p.name + " has no size");
    Built b;
    b.name = p.name;
    b.tw = p.tw;
    b.th = p.th;
    b.tiles = p.tiles;
    b.cols = columns_for(p);
    b.rows = p.tiles / b.cols;
    b.sheet = Image(b.cols * p.tw, b.rows * p.th);
    Ctx sheet(b.sheet);
    for (int i = 0; i < p.tiles; ++i) {
        // A separate image per tile clips the drawing to its bounds and gives each tile a fresh
        // context, so nothing spills into a neighbour.
        Image tile(p.tw, p.th);
        {
            Ctx c(tile);
            p.draw(c, i);
        }
        // With 4 columns, tile 6 lands in column 2 of row 1.
        cairo_set_source_surface(sheet, tile.surface(), (i % b.cols) * p.tw, (i / b.cols) * p.th);
        cairo_paint(sheet);
    }
    cairo_surface_flush(b.sheet.surface());
    b.png = encode_png(b.sheet.surface());
    return b;
}

// Writes the low byte first whatever the host's byte order; put32 builds on this, so 0x12345678
// becomes 78 56 34 12.
void put16(std::string& s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& s, uint32_t v)
{
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

} // namespace

// Results keep the order of pics however the threads finish, because each worker writes only to
// the slot it claimed. Draw callbacks run concurrently, so any state they share must tolerate
// that.
std::vector<Built> build(const std::vector<Picture>& pics)
{
    std::vector<Built> out(pics.size());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        // The atomic increment hands each index to one worker. After a failure, the others finish
        // their current picture and stop.
        for (size_t i; (i = next++) < pics.size() && !failed;) {
            try {
                out[i] = render(pics[i]);
            } catch (...) {
                // Only the thread that flips the flag stores its exception, so failure has a
                // single writer and the first error wins.
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(worker);
    // Joining comes before failure is read: it makes the write visible here, and destroying a
    // thread that is still joinable would terminate the program.
    for (auto& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return out;
}

void write_file(const std::string& path, const void* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    bool ok = std::fwrite(data, 1, size, f) == size;
    // Buffered data may fail to reach the disk only at close, so that result counts too. fclose
    // stands first so that it runs even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

// After the tag, a 1 and the item count, each record holds name length, name, tile width, tile
// height, PNG size and PNG bytes. Names have no terminator and must fit a 16-bit length. The tile
// count is not stored here; append_listing writes it.
void write_image_list(const std::string& path, const std::vector<Built>& items)
{
    std::string s = "KOIL";
    put32(s, 1);
    put32(s, static_cast<uint32_t>(items.size()));
    for (const Built& b : items) {
        put16(s, static_cast<unsigned>(b.name.size()));
        s += b.name;
        put16(s, static_cast<unsigned>(b.tw));
        put16(s, static_cast<unsigned>(b.th));
        put32(s, static_cast<uint32_t>(b.png.size()));
        s.append(reinterpret_cast<const char*>(b.png.data()), b.png.size());
    }
    write_file(path, s);
}

void append_listing(std::string& out, const std::string& list, const std::vector<Built>& items)
{
    for (const Built& b : items)
        out += list + " " + b.name + " " + std::to_string(b.tiles) + " " + std::to_string(b.tw) + " " +
               std::to_string(b.th) + "\n";
}

// Works in two passes, because the image height is known only once every item has been placed.
void write_contact_sheet(const std::string& path, const std::string& title, const std::vector<Built>& items)
{
    constexpr int kWidth = 1800, kPad = 10, kLabel = 16, kMaxTileH = 170;
    struct Cell {
        const Built* b;
        double scale;
        int w, h, x, y;
    };
    std::vector<Cell> cells;
    int x = kPad, y = 40, row_h = 0;
    for (const Built& b : items) {
        double s = std::min(1.0, double(kMaxTileH) / b.th);
        // Small pictures are doubled and tall ones shrunk to 170 px, then the row width may shrink
        // them further: twelve 256x256 tiles drop from 0.664 to about 0.568.
        if (b.th <= 24 && b.tw <= 64)
            s = 2.0;
        int gap = 3;
        s = std::min(s, double(kWidth - 2 * kPad - gap * b.tiles) / (b.tw * b.tiles));
        int tiles_w = static_cast<int>(std::ceil(b.tw * s)) * b.tiles + gap * (b.tiles - 1);
        // Measuring text needs a context, and the real sheet does not exist yet.
        Image probe(1, 1);
        Ctx pc(probe);
        std::string label = b.name + "  " + std::to_string(b.tiles) + " x " + std::to_string(b.tw) + "x" +
                            std::to_string(b.th);
        int label_w = static_cast<int>(text_width(pc, {kSans, 11, true}, label)) + 4;
        int w = std::max(tiles_w, label_w);
        int h = kLabel + static_cast<int>(std::ceil(b.th * s));
        // Wraps only when the row already holds something, so an oversized item does not leave an
        // empty row above it.
        if (x + w > kWidth - kPad && x > kPad) {
            x = kPad;
            y += row_h + kPad;
            row_h = 0;
        }
        cells.push_back({&b, s, w, h, x, y});
        x += w + 2 * kPad;
        row_h = std::max(row_h, h);
    }
    int height = y + row_h + kPad;
    Image img(kWidth, height);
    Ctx cr(img);
    source(cr, hex(0x30343a));
    cairo_paint(cr);
    text(cr, title, kPad, 18, Align::Left, {{kSans, 18, true}, {1, 1, 1}});
    for (const Cell& c : cells) {
        const Built& b = *c.b;
        std::string label = b.name + "  " + std::to_string(b.tiles) + " x " + std::to_string(b.tw) + "x" +
                            std::to_string(b.th);
        text(cr, label, c.x, c.y + 7, Align::Left, {{kSans, 11, true}, hex(0xffe9a8)});
        int tw = static_cast<int>(std::ceil(b.tw * c.scale)), th = static_cast<int>(std::ceil(b.th * c.scale));
        for (int i = 0; i < b.tiles; ++i) {
            double tx = c.x + i * (tw + 3), ty = c.y + kLabel;
            // Checkerboard shows where the picture is transparent.
            Saved keep(cr);
            cairo_rectangle(cr, tx, ty, tw, th);
            cairo_clip(cr);
            // Squares at the right and bottom edges may overrun the tile; the clip trims them.
            for (int cy = 0; cy < th; cy += 8)
                for (int cx = 0; cx < tw; cx += 8) {
                    source(cr, ((cx + cy) / 8) % 2 ? hex(0x8a8f96) : hex(0x6d7178));
                    cairo_rectangle(cr, tx + cx, ty + cy, 8, 8);
                    cairo_fill(cr);
                }
            cairo_translate(cr, tx, ty);
            cairo_scale(cr, c.scale, c.scale);
            // Shifts the sheet so that tile i starts at the origin; the rectangle below then
            // limits painting to that tile.
            cairo_set_source_surface(cr, b.sheet.surface(), -(i % b.cols) * b.tw, -(i / b.cols) * b.th);
            // The filter belongs to the source pattern, so it is set after the source. Nearest
            // keeps doubled pixels crisp.
            cairo_pattern_set_filter(cairo_get_source(cr), c.scale >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, b.tw, b.th);
            cairo_fill(cr);
        }
    }
    cairo_surface_flush(img.surface());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (cairo_surface_write_to_png(img.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

} // namespace gen
