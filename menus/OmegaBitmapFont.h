#pragma once
// The GUI's text renderer: glyphs as textured quads from one texture, taken
// from a grid picture of an image list or rendered from a system font.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/OmegaGUI.h"
#include "platform/OmegaScreen.h"

class TOmegaImageList;

enum TBitmapFontPositionMode { pmTopLeft, pmCenter };

struct TGlyphCoord { float U1 = 0, V1 = 0, U2 = 0, V2 = 0; };
struct TGlyphSize { int W = 0, H = 0; };

// The game's character map (code page 1251 bytes).
const std::string& DefaultCharacterMap();

// One pixel of the system font's raster (white on black, 0xAARRGGBB) as a
// glyph texel: white, its alpha the blue byte in 16 levels (0 below 16).
uint32_t GlyphTexelFromRaster(uint32_t rasterPixel);

class TOmegaBitmapFont : public TGUIFont {
public:
    TOmegaBitmapFont();
    ~TOmegaBitmapFont() override;

    // Texts are code page 1251 bytes.
    void SetCharacters(const std::string& map);
    const std::string& Characters() const { return FCharacters; }
    void SetOmegaImageList(TOmegaImageList* list);
    void SetOmegaImageIndex(int n);
    void SetRed(int v); void SetGreen(int v); void SetBlue(int v); void SetAlpha(int v);
    void SetOmegaScreen(TOmegaScreen* screen) { OmegaScreen = screen; }

    void CreateFromFont(const std::string& name, const std::string& characters, int size, int flags);
    void TextOut(int x, int y, const std::string& text, int blendMode = -1);
    void TextOutColor(int x, int y, const std::string& text, uint32_t color,
                      float scaleX, float scaleY, float rotation, int blendMode = -1);
    void TextOutEx(int x, int y, const std::string& text, const uint32_t corners[4],
                   float scaleX, float scaleY, float rotation, int blendMode = -1);
    // The quads TextOutEx draws, one per glyph, without drawing them.
    void LayoutTextEx(int x, int y, const std::string& text, const uint32_t corners[4],
                      float scaleX, float scaleY, float rotation,
                      const std::function<void(const TQuadVertex* quad)>& emit) const;
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    void Initialize();
    void Finalize();

    // TGUIFont: captions, field texts and the caret in one colour; a scroll
    // bar's value in the font's own colours.
    void GUITextOut(int x, int y, const std::string& cp1251, uint32_t argb) override;
    uint32_t GUIColor() override { return CornerColors[0]; }
    void GUITextOutPlain(int x, int y, const std::string& cp1251) override;
    int GUITextWidth(const std::string& cp1251) override;
    int GUITextHeight(const std::string& cp1251) override;
    bool GUIHasChar(unsigned char cp1251) override;

    // Fields
    TOmegaScreen* OmegaScreen = nullptr;
    int TextureWidth = 0, TextureHeight = 0;
    std::array<TGlyphCoord, 256> GlyphCoords{};
    std::array<TGlyphSize, 256> GlyphSizes{};
    float CenterX = 0, CenterY = 0;
    float TextureScale = 1.0f;
    TOmegaImageList* OmegaImageList = nullptr;
    int OmegaImageIndex = 0;
    bool OwnTexture = false;
    std::unique_ptr<TTexture> Texture;
    std::array<int, 256> GlyphIndex{};
    int CellWidth = 0, CellHeight = 0;
    int Red = 255, Green = 255, Blue = 255, Alpha = 255;
    float ScaleX = 1.0f, ScaleY = 1.0f, Rotation = 0, CharRotation = 0;
    std::string FontName;
    int Spacing = 0;
    std::array<uint32_t, 4> CornerColors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    TBitmapFontPositionMode PositionMode = pmTopLeft;
    int LineSpace = 10;

private:
    std::string FCharacters;
};
