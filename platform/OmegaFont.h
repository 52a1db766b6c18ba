#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TOmegaScreen;

// A screen text font by face, size (points at 96 dpi), bold and colour; faces
// are resolved through fontconfig ("Arial", "Verdana", "Tahoma" map to an
// installed face that has Cyrillic). Texts are UTF-8.
class TOmegaFont {
public:
    explicit TOmegaFont(TOmegaScreen& screen);
    ~TOmegaFont();
    TOmegaFont(const TOmegaFont&) = delete;
    TOmegaFont& operator=(const TOmegaFont&) = delete;

    void SetFont(const std::string& face, int size, bool bold);
    void SetColor(int r, int g, int b, int a = 255);
    // Face, size, bold and colour at once, as the screens set them.
    void Set(const std::string& face, int size, bool bold, int r, int g, int b);
    std::string Face = "Arial";
    int Size = 12;
    bool Bold = false;
    int Red = 255, Green = 255, Blue = 255, Alpha = 255;

    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);

    TOmegaScreen& Screen;
private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// A system font rendered into memory, the way the bitmap font builds its
// glyph texture: white text on black, 32-bit pixels (0xAARRGGBB, blue in the
// low byte), top-down.
class TSystemFontRaster {
public:
    TSystemFontRaster();
    ~TSystemFontRaster();
    // pixelHeight: the glyph cell height in pixels. False when no face loads.
    bool Create(const std::string& face, int pixelHeight, bool bold, bool italic,
                bool underline, bool strikeOut, bool antialias);
    // Extent of one code page 1251 text (width, height in px).
    void Extent(const std::string& cp1251, int& cx, int& cy);
    // Draws a text with an opaque black background into a w x h pixel buffer.
    void DrawText(uint32_t* pixels, int w, int h, int x, int y, const std::string& cp1251);
    // Logical pixels per inch of the "display" the font is made for.
    static int PixelsPerInchY() { return 96; }
private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Resolves a face name to a font file through fontconfig (empty when none).
std::string ResolveFontFile(const std::string& face, bool bold, bool italic);
