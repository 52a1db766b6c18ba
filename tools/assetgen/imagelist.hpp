// The pictures of one image list and how they are written out.
#pragma once

#include "gfx.hpp"

#include <functional>
#include <string>
#include <vector>

namespace gen {

// One item: `tiles` cells of tw x th, each drawn by `draw` into a fresh tw x th image.
struct Picture {
    std::string name;
    int tw = 0, th = 0, tiles = 1;
    std::function<void(cairo_t*, int tile)> draw;
    int columns = 0;  // tiles a row; 0 lays them out by themselves
};

struct Built {
    std::string name;
    int tw = 0, th = 0, tiles = 0, cols = 0, rows = 0;
    Image sheet;
    std::vector<uint8_t> png;
};

// Renders and encodes every picture (in parallel); the order is kept.
std::vector<Built> build(const std::vector<Picture>& pics);

// The container the platform layer reads (see platform/ImageListFormat.md).
void write_image_list(const std::string& path, const std::vector<Built>& items);

// A labelled overview of every item with its tiles, for looking at.
void write_contact_sheet(const std::string& path, const std::string& title, const std::vector<Built>& items);

// "list name tiles width height" per item.
void append_listing(std::string& out, const std::string& list, const std::vector<Built>& items);

void write_file(const std::string& path, const void* data, size_t size);
inline void write_file(const std::string& path, const std::string& s) { write_file(path, s.data(), s.size()); }

} // namespace gen
