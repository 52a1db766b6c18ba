#pragma once
// Small pictures and image lists that tests write themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testpics {

// A w x h picture of 0xAARRGGBB pixels, rows top-down.
struct TPicture {
    int W = 0, H = 0;
    std::vector<uint32_t> Pixels;
    TPicture(int w, int h, uint32_t fill = 0xFF000000u) : W(w), H(h), Pixels(static_cast<size_t>(w * h), fill) {}
    void Fill(int x, int y, int w, int h, uint32_t argb);
};

// PNG bytes (RGBA, uncompressed deflate) of a picture.
std::string EncodePng(const TPicture& picture);

// One PNG chunk: length, type, body, CRC.
std::string PngChunk(const char* type, const std::string& body);

// The same PNG made exactly `bytes` long by a private chunk before its end
// (decoders skip it); `bytes` must leave room for the chunk's 12 bytes.
std::string PadPng(const std::string& png, size_t bytes);

// A PNG whose header claims w x h pixels but that holds almost no pixel data:
// only a reader that trusts the header before decoding can tell its size.
std::string PngClaiming(int w, int h);

// JPEG bytes of a w x h picture of one grey level: one component, Huffman
// coded, with the frame header `frame` (0xC0 baseline, 0xC1 extended,
// 0xC2 progressive with its one DC scan). `afterStart` goes right after the
// start marker (stray bytes, fill bytes, markers the decoder skips).
std::string EncodeGreyJpeg(int w, int h, uint8_t grey, int frame = 0xC0, const std::string& afterStart = "");

// BMP bytes (24 bits, bottom-up) of a picture.
std::string EncodeBmp(const TPicture& picture);

// One item of an image-list file.
struct TItem {
    std::string Name;
    int TileW = 0, TileH = 0;
    std::string Png;        // the PNG bytes
};

// The bytes of a ".oil" file holding these items.
std::string ImageList(const std::vector<TItem>& items, uint32_t version = 1);

bool WriteFile(const std::string& path, const std::string& bytes);

} // namespace testpics
