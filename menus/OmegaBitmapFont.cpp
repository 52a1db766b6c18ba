/*
 * Draws code page 1251 text as textured quads, with glyphs from a grid picture or from a texture
 * rendered out of a system font. Both sources fill the same tables: GlyphIndex turns a byte into a
 * slot, and the slot gives a size and texture coordinates. For a picture the slot is the byte's
 * place in the character map; for a built font it is the byte itself. The drawing calls meet in
 * TextOutEx, which picks the texture by OwnTexture and leaves the walk over the text to
 * LayoutTextEx.
 */
#include "menus/OmegaBitmapFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/OmegaFont.h"
#include "platform/OmegaImageList.h"
#include "platform/Text.h"

namespace {

uint32_t Argb(int a, int r, int g, int b)
{
    return (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) |
           uint32_t(b & 0xFF);
}

// The Windows MulDiv: a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1 instead of a division fault. Otherwise the work is done on absolute
    // values in 64 bits and the sign is put back last: 3 / 2 becomes (3 + 1) / 2 = 2, and -3 / 2
    // becomes -2.
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const long long ap = p < 0 ? -p : p, ac = c < 0 ? -static_cast<long long>(c) : c;
    const long long q = (ap + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

void Rotate(TQuadVertex& v, float cx, float cy, float degrees)
{
    // Y grows downwards, so positive degrees turn clockwise on the screen: the point one to the
    // right of the centre goes below it at 90.
    if (degrees == 0) return;
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = v.X - cx, dy = v.Y - cy;
    v.X = static_cast<float>(cx + dx * c - dy * s);
    v.Y = static_cast<float>(cy + dx * s + dy * c);
}

} // namespace

const std::string& DefaultCharacterMap()
{
    // The order is the order of the cells in the grid picture, so moving a letter here shifts the
    // glyphs. Slots 0 to 32 are codes 32 to 64, the 33 Cyrillic capitals take 33 to 65, and '['
    // follows at 66. Latin letters are not in the map; with a picture font they get no slot and
    // are skipped.
    static const std::string map = [] {
        std::string m;
        for (int c = 32; c <= 64; ++c) m += static_cast<char>(c);
        m += text::Utf8ToCp1251("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
        for (int c = 91; c <= 96; ++c) m += static_cast<char>(c);
        m += text::Utf8ToCp1251("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
        for (int c = 123; c <= 126; ++c) m += static_cast<char>(c);
        return m;
    }();
    return map;
}

uint32_t GlyphTexelFromRaster(uint32_t rasterPixel)
{
    // Sixteen alpha levels, as a 4-bit alpha texture holds: the glyph edges keep their coarse steps.
    const uint32_t a = (rasterPixel & 0xFF) >> 4;
    if (a == 0) return 0;
    // Times 17 spreads the levels 0 to 15 over 0 to 255: a blue byte of 200 gives level 12 and
    // alpha 204.
    return ((a * 17) << 24) | 0x00FFFFFF;
}

TOmegaBitmapFont::TOmegaBitmapFont() = default;
TOmegaBitmapFont::~TOmegaBitmapFont() = default;

// ---- Properties ----

void TOmegaBitmapFont::SetCharacters(const std::string& map)
{
    const std::string& m = map.empty() ? DefaultCharacterMap() : map;
    FCharacters = m;
    GlyphIndex.fill(-1);
    // Walking backwards lets the first occurrence of a character win.
    for (size_t i = m.size(); i >= 1; --i)
        GlyphIndex[static_cast<unsigned char>(m[i - 1])] = static_cast<int>(i - 1);
    // A map without a space borrows slot 0, so a space still has a width to advance by;
    // LayoutTextEx never draws it.
    if (GlyphIndex[32] < 0) GlyphIndex[32] = 0;
}

void TOmegaBitmapFont::SetOmegaImageList(TOmegaImageList* list)
{
    if (list == OmegaImageList) return;
    OmegaImageList = list;
    // The index may have been set before there was a list, so the glyph tables are computed now.
    if (list) SetOmegaImageIndex(OmegaImageIndex);
}

void TOmegaBitmapFont::SetOmegaImageIndex(int n)
{
    if (n < 0) return;
    // The index is kept even without a list; SetOmegaImageList comes back here with it. A missing
    // item leaves the tables as they were.
    OmegaImageIndex = n;
    if (!OmegaImageList) return;
    TImageListItem* item = OmegaImageList->Item(n);
    if (!item) return;

    OwnTexture = false;
    FontName = item->Name;
    TextureScale = 1.0f;
    Texture.reset();

    const int cw = item->TileWidth, ch = item->TileHeight;
    CellWidth = cw;
    CellHeight = ch;
    // Coordinates are fractions of the texture, whose size is asked for separately from the
    // picture's; the columns and rows below come from the picture. The lower bound of 1 keeps the
    // divisions valid.
    const float tw = static_cast<float>(std::max(1, item->TextureWidth()));
    const float th = static_cast<float>(std::max(1, item->TextureHeight()));
    const int pw = item->Width, ph = item->Height;
    const int cols = cw > 0 ? pw / cw : 0;
    const int rows = ch > 0 ? ph / ch : 0;
    for (int i = 0; i < 256; ++i) {
        GlyphSizes[i] = {cw, ch};
        const int k = std::min(rows * cols, i);
        int left = 0, top = 0;
        if (cols > 0) {
            // With 10 columns of 16 x 16 cells, slot 23 is column 3, row 2: left 48, top 32.
            left = (k % cols) * cw;
            top = (k / cols) * ch;
        }
        GlyphCoords[i] = {left / tw, top / th, (left + cw) / tw, (top + ch) / th};
    }
}

// Each of the four setters repaints all corners from the stored components, so separate corner
// colours set earlier are lost. TextOut and GUIColor read CornerColors, not the components.
void TOmegaBitmapFont::SetRed(int v) { Red = v; CornerColors.fill(Argb(Alpha, Red, Green, Blue)); }
void TOmegaBitmapFont::SetGreen(int v) { Green = v; CornerColors.fill(Argb(Alpha, Red, Green, Blue)); }
void TOmegaBitmapFont::SetBlue(int v) { Blue = v; CornerColors.fill(Argb(Alpha, Red, Green, Blue)); }
void TOmegaBitmapFont::SetAlpha(int v) { Alpha = v; CornerColors.fill(Argb(Alpha, Red, Green, Blue)); }

// ---- Building from a system font ----

void TOmegaBitmapFont::CreateFromFont(const std::string& name, const std::string& characters,
                                      int size, int flags)
{
    if (OwnTexture) Texture.reset();
    FontName = name;
    TextureScale = 1.0f;

    // Bits 1, 2, 4 and 8 add styles, while 16 switches antialiasing off. Bit 32 sizes the texture
    // from the number of characters and gives every glyph the same extent.
    const bool bold = flags & 1, italic = flags & 2, underline = flags & 4, strikeOut = flags & 8;
    const bool antialias = !(flags & 16), fitted = flags & 32;

    int side;
    if (fitted) {
        // Reserves two squares of size + 1 for each character and takes the next power of two: 109
        // characters at size 12 need 36842 pixels, a side of 192, so 256.
        const double cells = static_cast<double>(characters.size()) * 2.0 * (size + 1.0) * (size + 1.0);
        const long long need = text::RoundHalfEven(std::sqrt(cells));
        side = 1;
        while (side < need) side *= 2;
    } else {
        side = size > 40 ? 1024 : size > 20 ? 512 : 256;
    }
    TextureWidth = TextureHeight = side;

    const bool device = OmegaScreen && OmegaScreen->Initialized();
    if (device) {
        const int m = OmegaScreen->MaxTextureSize();
        if (m > 0 && m < side) {
            TextureScale = static_cast<float>(m) / side;
            TextureWidth = TextureHeight = m;
        }
    }

    const int w = TextureWidth, h = TextureHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);

    // Points become pixels at 72 points to the inch: size 12 at 96 pixels per inch is 16.
    const int height =
        MulDiv(size, static_cast<int>(std::trunc(TSystemFontRaster::PixelsPerInchY() * TextureScale)), 72);
    TSystemFontRaster raster;
    if (!raster.Create(name, height, bold, italic, underline, strikeOut, antialias)) {
        // The texture is there but holds no glyphs; the glyph tables stay as they were.
        if (device) Texture = OmegaScreen->CreateTexture(w, h, pixels.data());
        return;
    }

    int cx = 0, cy = 0;
    // In fitted mode the extent of "W" stays in cx and cy for the whole loop; otherwise each glyph
    // is measured again.
    raster.Extent(fitted ? "W" : "a", cx, cy);
    CellWidth = cx;
    CellHeight = cy;

    int x = 0, y = 0;
    const size_t count = characters.size() % 256;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(characters[i]);
        const std::string glyph(1, static_cast<char>(c));
        if (!fitted) {
            raster.Extent(glyph, cx, cy);
            if (italic) {
                cx += 1;
                cy += 2;
            }
        }
        // Two spare pixels follow each glyph, so neighbours don't touch. In a texture 256 wide, a
        // glyph of 15 at x = 240 would need 257 and starts a new row.
        if (x + cx + 2 > TextureWidth) {
            x = 0;
            y = y + cy + 2;
        }
        raster.DrawText(pixels.data(), w, h, x, y, glyph);
        GlyphSizes[c] = {cx, cy};
        // The right edge takes in one pixel beyond the extent. An italic glyph has already had 1
        // added to cx, so its edge ends at x plus the measured width.
        const int r = (italic && !fitted) ? x - 1 + cx : x + 1 + cx;
        GlyphCoords[c] = {static_cast<float>(x) / w, static_cast<float>(y) / h,
                          static_cast<float>(r) / w, static_cast<float>(y + 1 + cy) / h};
        x = x + cx + 2;
    }

    for (uint32_t& p : pixels) p = GlyphTexelFromRaster(p);
    if (device) Texture = OmegaScreen->CreateTexture(w, h, pixels.data());
    OwnTexture = true;

    // Must come before the loop below, as it fills GlyphIndex with map positions. It is still
    // needed for FCharacters, which GUIHasChar searches.
    SetCharacters(characters);
    // A built font's glyph slots are the character codes themselves.
    for (int c = 0; c < 256; ++c) GlyphIndex[c] = c;
}

// ---- Drawing ----

void TOmegaBitmapFont::LayoutTextEx(int x, int y, const std::string& text, const uint32_t corners[4],
                                    float scaleX, float scaleY, float rotation,
                                    const std::function<void(const TQuadVertex* quad)>& emit) const
{
    int px, py;
    if (PositionMode == pmCenter) {
        // Centring counts cells, not measured glyphs: five characters with a cell width of 10
        // start 25 pixels left of x. The text rises by a quarter of the cell height.
        px = x - static_cast<int>(text::RoundHalfEven(text.size() * 0.5 * CellWidth));
        py = y - static_cast<int>(text::RoundHalfEven(CellHeight * 0.25));
    } else {
        px = x;
        py = y;
    }
    // The pivot hangs on the x and y arguments, not on the centred start, so scaling and rotation
    // keep the caller's point as their anchor.
    const float pivotX = x + CenterX, pivotY = y + CenterY;
    const float sx = scaleX * TextureScale, sy = scaleY * TextureScale;

    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const int g = GlyphIndex[c];
        // Handled before the slot test, because a carriage return normally has no slot in a
        // picture font. A cell height of 16 and a LineSpace of 10 move the line down by 26.
        if (c == 13) {
            py = py + CellHeight + LineSpace;
            px = x;   // the X argument, also when centred
        }
        // A byte without a slot neither draws nor moves the pen.
        if (g < 0) continue;
        const int w = GlyphSizes[g].W, h = GlyphSizes[g].H;
        if (c != ' ' && w > 0 && h > 0) {   // an empty glyph draws nothing anyway
            const TGlyphCoord& t = GlyphCoords[g];
            TQuadVertex q[4];
            q[0] = {float(px), float(py), corners[0], t.U1, t.V1};
            q[1] = {float(px + w), float(py), corners[1], t.U2, t.V1};
            q[2] = {float(px + w), float(py + h), corners[2], t.U2, t.V2};
            q[3] = {float(px), float(py + h), corners[3], t.U1, t.V2};
            for (TQuadVertex& v : q) {
                // The order matters: the glyph turns about its own centre, then is scaled from the
                // pivot, then turns with the whole text. With unequal scales, another order would
                // skew the result.
                Rotate(v, px + w / 2.0f, py + h / 2.0f, CharRotation);
                v.X = pivotX + (v.X - pivotX) * sx;
                v.Y = pivotY + (v.Y - pivotY) * sy;
                Rotate(v, pivotX, pivotY, rotation);
            }
            emit(q);
        }
        // The pen moves in unscaled pixels; the scaling about the pivot already spreads the
        // positions.
        px = px + w + Spacing;
    }
}

void TOmegaBitmapFont::TextOutEx(int x, int y, const std::string& text, const uint32_t corners[4],
                                 float scaleX, float scaleY, float rotation, int blendMode)
{
    if (!OmegaScreen) return;
    SDL_Texture* texture = nullptr;
    if (OwnTexture) {
        if (Texture) texture = Texture->Handle;
    } else if (OmegaImageList) {
        if (TImageListItem* item = OmegaImageList->Item(OmegaImageIndex)) texture = item->Texture();
    }
    // -1 leaves the screen's blend mode alone. Another value is set even when there is no texture
    // to draw, and stays set afterwards.
    if (blendMode != -1) OmegaScreen->SetBlendMode(blendMode);
    if (!texture) return;
    LayoutTextEx(x, y, text, corners, scaleX, scaleY, rotation,
                 [&](const TQuadVertex* quad) { OmegaScreen->DrawQuad(texture, quad); });
}

void TOmegaBitmapFont::TextOut(int x, int y, const std::string& text, int blendMode)
{
    TextOutEx(x, y, text, CornerColors.data(), ScaleX, ScaleY, Rotation, blendMode);
}

void TOmegaBitmapFont::TextOutColor(int x, int y, const std::string& text, uint32_t color,
                                    float scaleX, float scaleY, float rotation, int blendMode)
{
    const uint32_t corners[4] = {color, color, color, color};
    TextOutEx(x, y, text, corners, scaleX, scaleY, rotation, blendMode);
}

int TOmegaBitmapFont::TextWidth(const std::string& text)
{
    long long sum = 0;
    for (const char ch : text) {
        const int g = GlyphIndex[static_cast<unsigned char>(ch)];
        // Each glyph is rounded on its own: three glyphs 7 wide at ScaleX 1.2 give 8 + 8 + 8 = 24,
        // not 25. A zero sum is returned as 1.
        if (g >= 0) sum += text::RoundHalfEven(GlyphSizes[g].W * static_cast<double>(ScaleX));
    }
    return sum == 0 ? 1 : static_cast<int>(sum);
}

int TOmegaBitmapFont::TextHeight(const std::string& /*text*/)
{
    // The height of one line whatever the text holds; line breaks don't add to it.
    const long long h = text::RoundHalfEven(CellHeight * static_cast<double>(ScaleY));
    return h == 0 ? 1 : static_cast<int>(h);
}

// ---- Device life ----

void TOmegaBitmapFont::Initialize()
{
    if (!OmegaScreen) return;
    if (!OmegaScreen->Initialized()) return;
    // Starts again from the picture. SetCharacters then brings back map positions in place of the
    // slots a built font leaves, and only a font without an image list is built from Arial.
    OwnTexture = false;
    SetOmegaImageIndex(OmegaImageIndex);
    SetCharacters(FCharacters);
    if (!OmegaImageList) CreateFromFont("Arial", DefaultCharacterMap(), 12, 1);
}

void TOmegaBitmapFont::Finalize()
{
    // Our textures survive a device reset; nothing to let go.
}

// ---- TGUIFont ----

void TOmegaBitmapFont::GUITextOut(int x, int y, const std::string& cp1251, uint32_t argb)
{
    // Scale and rotation are fixed here, while GUITextOutPlain follows the font's own ScaleX,
    // ScaleY and Rotation.
    TextOutColor(x, y, cp1251, argb, 1.0f, 1.0f, 0.0f, 0);
}

void TOmegaBitmapFont::GUITextOutPlain(int x, int y, const std::string& cp1251)
{
    TextOut(x, y, cp1251, 0);
}

int TOmegaBitmapFont::GUITextWidth(const std::string& cp1251)
{
    return TextWidth(cp1251);
}

int TOmegaBitmapFont::GUITextHeight(const std::string& cp1251)
{
    return TextHeight(cp1251);
}

bool TOmegaBitmapFont::GUIHasChar(unsigned char cp1251)
{
    // Asks the map, not GlyphIndex: in a built font each byte has a slot, even one that was never
    // rendered.
    return FCharacters.find(static_cast<char>(cp1251)) != std::string::npos;
}
