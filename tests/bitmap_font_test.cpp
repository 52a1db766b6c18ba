// The GUI's bitmap font: character maps, texture sizes, layout, measures and
// the glyph texels built from a system font.
#include "menus/OmegaBitmapFont.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Forms.h"
#include "platform/OmegaImageList.h"
#include "platform/OmegaScreen.h"
#include "platform/Text.h"

namespace {

// The literals here are UTF-8, where a Cyrillic letter takes two bytes. The font works with one
// byte per character, so map positions and lengths are right only after this conversion.
std::string Cp(const char* utf8) { return text::Utf8ToCp1251(utf8); }

// Looks at the first character only and gives its slot, or -1 when the map lacks it. The cast
// matters for Cyrillic letters, whose codes are above 127 and would be negative indices as signed
// chars.
int Slot(const TOmegaBitmapFont& f, const std::string& cp1251Char)
{
    return f.GlyphIndex[static_cast<unsigned char>(cp1251Char[0])];
}

} // namespace

TEST(BitmapFontMap, DefaultMapHoldsEveryLetterOnceAndNoLatin)
{
    const std::string& m = DefaultCharacterMap();
    // Fatal, because the slices below assume this length: 33 + 33 + 6 + 33 + 4 = 109, which covers
    // the map without a gap.
    ASSERT_EQ(m.size(), 109u);
    EXPECT_EQ(std::set<char>(m.begin(), m.end()).size(), m.size());
    for (char c : m) EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    EXPECT_EQ(m.substr(0, 33), std::string(" !\"#$%&'()*+,-./0123456789:;<=>?@"));
    // The letters are not in alphabetical or code order, so a letter's slot has to be looked up
    // and cannot be worked out from its code.
    EXPECT_EQ(m.substr(33, 33), Cp("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ"));
    EXPECT_EQ(m.substr(66, 6), std::string("[\\]^_`"));
    EXPECT_EQ(m.substr(72, 33), Cp("йфячыцувсмакепитрнгоьблшщдюжзёъхэ"));
    EXPECT_EQ(m.substr(105), std::string("{|}~"));
}

TEST(BitmapFontMap, CharactersSetterRules)
{
    struct Case {
        const char* Name;
        std::string Map;
        std::string Probe;
        int Slot;
    };
    // In "xyzx" the second x, at position 3, does not replace slot 0. In the default map the 33
    // signs and digits put the first capital at slot 33, and the last small letter is at 72 + 32 =
    // 104.
    const std::vector<Case> cases = {
        {"position in the map", "abc", "c", 2},
        {"duplicate keeps the first", "xyzx", "x", 0},
        {"duplicate later char", "ab b", "b", 1},
        {"no space maps space to slot 0", "abc", " ", 0},
        {"space keeps its own slot", "ab c", " ", 2},
        {"unmapped char has none", "abc", "d", -1},
        {"empty map is the default map", "", Cp("Я"), 33},
        {"default map: small letters", "", Cp("э"), 104},
        {"default map: no Latin", "", "a", -1},
    };
    for (const Case& c : cases) {
        // A new font for each case keeps one map's slots from showing through in the next.
        TOmegaBitmapFont f;
        f.SetCharacters(c.Map);
        EXPECT_EQ(Slot(f, c.Probe), c.Slot) << c.Name;
    }
    TOmegaBitmapFont f;
    f.SetCharacters("");
    // The default map is really stored: reading it back gives the full text, not the empty string
    // that was set.
    EXPECT_EQ(f.Characters(), DefaultCharacterMap());
}

TEST(BitmapFontMap, FreshFontMapsEveryCodeToSlotZero)
{
    TOmegaBitmapFont f;
    // Slot 0 for all codes differs from the state after SetCharacters, where a character outside
    // the map gets -1.
    for (int c = 0; c < 256; ++c) ASSERT_EQ(f.GlyphIndex[c], 0) << c;
    EXPECT_EQ(f.LineSpace, 10);
    EXPECT_EQ(f.CornerColors[0], 0xFFFFFFFFu);
}

TEST(BitmapFontTexture, SideBySizeAndFitting)
{
    // No screen here: the side is worked out, nothing is uploaded.
    struct Case {
        int Size, Flags;
        size_t Count;
        int Side;
    };
    // The pairs 20 and 21, and 40 and 41, sit on either side of a step: with all 109 characters
    // one more point of size doubles the side, from 256 to 512 and from 512 to 1024.
    const Case cases[] = {
        {28, 32, 109, 512},   // Round(sqrt(109 * 2 * 29^2)) = 428
        {20, 0, 109, 256},  {21, 0, 109, 512},  {40, 0, 109, 512},  {41, 0, 109, 1024},
        {14, 0, 109, 256},  {28, 0, 109, 512},  // the options field and the profile fields
        {0, 32, 0, 1},      // nothing to fit
        {1, 32, 1, 4},      // Round(sqrt(8)) = 3 -> 4
        {1, 32, 8, 8},      // sqrt(64) = 8 exactly
    };
    for (const Case& c : cases) {
        TOmegaBitmapFont f;
        // A count of 0 passes an empty text. Here that means no glyphs and a side of 1, unlike in
        // SetCharacters, where empty stands for the default map.
        const std::string chars = DefaultCharacterMap().substr(0, c.Count);
        f.CreateFromFont("Verdana", chars, c.Size, c.Flags);
        EXPECT_EQ(f.TextureWidth, c.Side) << "size " << c.Size << " flags " << c.Flags;
        EXPECT_EQ(f.TextureHeight, f.TextureWidth);
        EXPECT_FLOAT_EQ(f.TextureScale, 1.0f);
    }
}

TEST(BitmapFontTexture, GlyphTexelsKeepSixteenAlphaLevels)
{
    struct Case {
        uint32_t Raster, Texel;
    };
    // The upper four bits of blue are the level, and the alpha byte repeats that digit: level 7
    // becomes 0x77, so 15 reaches a full 0xFF. From level 1 up the colour is plain white, and
    // level 0 clears all four bytes.
    const Case cases[] = {
        {0xFF000000, 0x00000000}, // black: transparent
        {0xFF00000F, 0x00000000}, // blue below 16: transparent
        {0xFF000010, 0x11FFFFFF}, // level 1
        {0xFF00007F, 0x77FFFFFF}, // 0x7F >> 4 = 7
        {0xFF000080, 0x88FFFFFF},
        {0xFFFFFFFF, 0xFFFFFFFF}, // white: level 15, opaque white
        {0xFFFFFF00, 0x00000000}, // only the blue byte counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphTexelFromRaster(c.Raster), c.Texel) << std::hex << c.Raster;
}

namespace {

// A font laid out by hand: glyphs of known sizes, no texture needed for layout.
struct HandFont {
    TOmegaBitmapFont F;
    HandFont(int cellW, int cellH)
    {
        // The four characters take slots 0 to 3, and the loop below gives them widths of 7, 8, 9
        // and 10. Unequal widths make a wrong slot show up in the positions.
        F.SetCharacters(" abc");
        F.CellWidth = cellW;
        F.CellHeight = cellH;
        for (int i = 0; i < 4; ++i) F.GlyphSizes[i] = {7 + i, 12};
    }
    // Keeps the first corner of each quad the layout emits, so the result has one entry per drawn
    // glyph and none for characters that draw nothing.
    std::vector<TQuadVertex> TopLefts(int x, int y, const std::string& text)
    {
        std::vector<TQuadVertex> out;
        const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
        F.LayoutTextEx(x, y, text, white, 1, 1, 0, [&](const TQuadVertex* q) { out.push_back(q[0]); });
        return out;
    }
};

} // namespace

TEST(BitmapFontLayout, CentredStartAndLineBreak)
{
    HandFont h(5, 10);
    h.F.PositionMode = pmCenter;
    // 3 * 0.5 * 5 = 7.5 rounds to 8; 10 * 0.25 = 2.5 rounds to 2 (halves to even).
    auto q = h.TopLefts(100, 50, "abc");
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[0].X, 92);
    // The vertical shift uses the cell height of 10, not the glyphs' 12: 50 - 2 = 48.
    EXPECT_FLOAT_EQ(q[0].Y, 48);
    EXPECT_FLOAT_EQ(q[1].X, 92 + 8);   // 'a' is 8 wide (slot 1)
    EXPECT_FLOAT_EQ(q[2].X, 92 + 8 + 9);

    // After #13 the next line starts at X itself, CellHeight + LineSpace lower.
    q = h.TopLefts(100, 50, "a\rb");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].X, 100);
    EXPECT_FLOAT_EQ(q[1].Y, 48 + 10 + 10);
}

TEST(BitmapFontLayout, SpacesAdvanceUnmappedCharactersDoNot)
{
    HandFont h(5, 10);
    h.F.Spacing = 2;
    auto q = h.TopLefts(10, 20, "a b");
    ASSERT_EQ(q.size(), 2u);                   // the space draws nothing
    EXPECT_FLOAT_EQ(q[0].X, 10);
    // The space moves the pen by its own glyph width of 7 plus the spacing of 2, so b starts at
    // 29.
    EXPECT_FLOAT_EQ(q[1].X, 10 + 8 + 2 + 7 + 2);
    q = h.TopLefts(10, 20, "aZb");             // Z is not in the map: no advance
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].X, 10 + 8 + 2);
}

TEST(BitmapFontLayout, ScalesAboutTheTextOriginPlusCentre)
{
    HandFont h(5, 10);
    h.F.CenterX = 10;
    std::vector<TQuadVertex> quad;
    const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
    h.F.LayoutTextEx(100, 50, "b", white, 2, 3, 0, [&](const TQuadVertex* q) { quad.assign(q, q + 4); });
    ASSERT_EQ(quad.size(), 4u);
    // Pivot (110, 50): (100, 50) -> (90, 50); (109, 62) -> (108, 86).
    EXPECT_FLOAT_EQ(quad[0].X, 90);
    EXPECT_FLOAT_EQ(quad[0].Y, 50);
    // The far corner is scaled about the same pivot: 110 + (109 - 110) * 2 = 108 and 50 + (62 -
    // 50) * 3 = 86.
    EXPECT_FLOAT_EQ(quad[2].X, 108);
    EXPECT_FLOAT_EQ(quad[2].Y, 86);
}

TEST(BitmapFontMeasure, WidthAndHeight)
{
    HandFont h(5, 10);
    // The measure has a floor of 1, so text that draws nothing still does not measure 0.
    EXPECT_EQ(h.F.TextWidth(""), 1);
    EXPECT_EQ(h.F.TextWidth("XYZ"), 1);          // nothing mapped
    EXPECT_EQ(h.F.TextWidth("ab"), 8 + 9);
    EXPECT_EQ(h.F.TextWidth("a\rb"), 8 + 9);     // line breaks and spacing not counted
    h.F.ScaleX = 1.5f;
    EXPECT_EQ(h.F.TextWidth("c"), 15);           // 10 * 1.5
    h.F.GlyphSizes[1] = {3, 12};
    EXPECT_EQ(h.F.TextWidth("a"), 4);            // 4.5 rounds to even
    // Height comes from the cell, 10, although the glyph is 12 high.
    EXPECT_EQ(h.F.TextHeight(" "), 10);
    h.F.ScaleY = 0.25f;
    EXPECT_EQ(h.F.TextHeight(" "), 2);           // 2.5 rounds to even
    h.F.ScaleY = 0.0f;
    // A scale of zero also ends at the floor of 1.
    EXPECT_EQ(h.F.TextHeight(" "), 1);
}

TEST(BitmapFontBuild, VerdanaBuildHoldsTheWholeMap)
{
    for (int size : {14, 28}) {
        TOmegaBitmapFont f;
        f.CreateFromFont("Verdana", DefaultCharacterMap(), size, 0);
        ASSERT_TRUE(f.OwnTexture) << "no system font could be loaded";
        EXPECT_EQ(f.FontName, "Verdana");
        EXPECT_EQ(f.Characters(), DefaultCharacterMap());
        EXPECT_GT(f.CellHeight, size);           // 96 dpi: the cell is taller than the point size
        // A font built from a system font uses the character code itself as the slot, so the glyph
        // arrays below are indexed by code and not by position in the map.
        for (int c = 0; c < 256; ++c) ASSERT_EQ(f.GlyphIndex[c], c);
        for (char ch : DefaultCharacterMap()) {
            const unsigned char c = static_cast<unsigned char>(ch);
            EXPECT_GT(f.GlyphSizes[c].W, 0) << int(c);
            // Every glyph lies inside the texture: the chosen side holds the map.
            EXPECT_LE(f.GlyphCoords[c].U2, 1.0f) << int(c);
            EXPECT_LE(f.GlyphCoords[c].V2, 1.0f) << int(c) << " size " << size;
        }
        // Latin letters cannot be typed; the map's characters can.
        EXPECT_FALSE(f.GUIHasChar('a'));
        EXPECT_TRUE(f.GUIHasChar(' '));
        EXPECT_TRUE(f.GUIHasChar(static_cast<unsigned char>(Cp("ё")[0])));
        EXPECT_GT(f.TextWidth(Cp("Привет")), f.TextWidth(Cp("П")));
    }
}

namespace {

// A 30 x 20 white picture: a grid of 3 x 2 cells of 10 x 10.
const unsigned char kGridPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x1e, 0x00, 0x00, 0x00, 0x14, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9a, 0xab, 0x8d,
    0xc4, 0x00, 0x00, 0x00, 0x22, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0x3f, 0x40, 0x80,
    0x61, 0xd4, 0xe2, 0x51, 0x8b, 0x47, 0x2d, 0x1e, 0xb5, 0x78, 0xd4, 0xe2, 0x51, 0x8b, 0x47, 0x2d,
    0x1e, 0xb5, 0x78, 0xe4, 0x58, 0x0c, 0x00, 0x0f, 0xee, 0x57, 0x28, 0xe5, 0x71, 0x9e, 0x06, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Builds a picture list in memory with one picture: its name after a 16-bit length, the cell size
// of 10 x 10, and the PNG after a 32-bit length. Numbers are written lowest byte first.
std::string GridList()
{
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 0xFF); s += char(v >> 8); };
    auto u32 = [&](std::string& s, unsigned v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
    std::string s = "KOIL";
    u32(s, 1);
    u32(s, 1);
    u16(s, 4);
    s += "grid";
    u16(s, 10);
    u16(s, 10);
    u32(s, sizeof kGridPng);
    // The length is passed because the picture contains zero bytes, at which a plain C string
    // would end.
    s.append(reinterpret_cast<const char*>(kGridPng), sizeof kGridPng);
    return s;
}

} // namespace

TEST(BitmapFontGrid, CellsFromThePictureAndBelowTheLastRow)
{
    TOmegaImageList list;
    ASSERT_TRUE(list.LoadFromMemory(GridList(), "grid.oil")) << list.LastError;
    TOmegaBitmapFont f;
    f.SetOmegaImageList(&list);   // re-applies index 0
    EXPECT_EQ(f.FontName, "grid");
    EXPECT_FALSE(f.OwnTexture);
    EXPECT_EQ(f.CellWidth, 10);
    EXPECT_EQ(f.CellHeight, 10);
    struct Case {
        int Slot;
        float U1, V1, U2, V2;
    };
    // Coordinates are fractions of the 30 x 20 picture, and slots run along the rows. Slot 4 is
    // column 1 of row 1, so U goes from 10/30 to 20/30 and V from 0.5 to 1. Slot 255 shares the
    // cell of slot 6, so V does not keep growing past the grid.
    const Case cases[] = {
        {0, 0, 0, 10 / 30.f, 0.5f},
        {2, 20 / 30.f, 0, 1, 0.5f},
        {4, 10 / 30.f, 0.5f, 20 / 30.f, 1},
        {6, 0, 1, 10 / 30.f, 1.5f},     // past the grid: column 0 below the last row
        {255, 0, 1, 10 / 30.f, 1.5f},
    };
    for (const Case& c : cases) {
        const TGlyphCoord& g = f.GlyphCoords[c.Slot];
        EXPECT_FLOAT_EQ(g.U1, c.U1) << c.Slot;
        EXPECT_FLOAT_EQ(g.V1, c.V1) << c.Slot;
        EXPECT_FLOAT_EQ(g.U2, c.U2) << c.Slot;
        EXPECT_FLOAT_EQ(g.V2, c.V2) << c.Slot;
        EXPECT_EQ(f.GlyphSizes[c.Slot].W, 10);
    }

    // A grid font measures unmapped characters as nothing.
    f.SetCharacters("");
    // The default map has no Latin letters, so "abc" measures as the floor of 1, while two
    // Cyrillic letters take two cells of 10.
    EXPECT_EQ(f.TextWidth("abc"), 1);
    EXPECT_EQ(f.TextWidth(Cp("Яя")), 20);

    // An index the list does not hold is only stored; a negative one not even that.
    f.CellWidth = 99;
    f.SetOmegaImageIndex(5);
    EXPECT_EQ(f.OmegaImageIndex, 5);
    EXPECT_EQ(f.CellWidth, 99);
    f.SetOmegaImageIndex(-1);
    EXPECT_EQ(f.OmegaImageIndex, 5);
}

TEST(BitmapFontDraw, DarkBlueTextReachesTheFrame)
{
    TForm form;
    TOmegaScreen screen;
    ASSERT_TRUE(screen.Initialize(form)) << screen.LastError;
    TOmegaBitmapFont f;
    // The screen is attached before the font is built, so that the glyph texture can be uploaded;
    // the later check of Texture depends on it.
    f.SetOmegaScreen(&screen);
    f.CreateFromFont("Verdana", DefaultCharacterMap(), 28, 0);
    f.SetRed(21);
    f.SetGreen(16);
    f.SetBlue(137);
    ASSERT_TRUE(f.Texture);

    const std::string line = Cp("Привет, Юлмо! 0123");
    // On white, blue is not above red or green, so the background cannot pass for ink.
    screen.Clear(255, 255, 255);
    screen.BeginScene();
    f.TextOut(20, 20, line);
    screen.EndScene();
    screen.SaveLastFrame(::testing::TempDir() + "bitmap_font_frame.png");

    // The drawn text is held to the measured width, so this also tests that TextOut and TextWidth
    // agree.
    const int right = 20 + f.TextWidth(line);
    const int bottom = 20 + f.TextHeight(" ") + 4;
    int inked = 0, strays = 0;
    // The scan goes about 10 px beyond the text on each side so that ink outside the expected box
    // is seen and counted as stray.
    for (int y = 10; y < bottom + 10; ++y)
        for (int x = 10; x < right + 20; ++x) {
            const uint32_t p = screen.LastFramePixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The solid colour has blue 116 above red and 121 above green. A half-covered edge
            // pixel over white has only 58 over red, so faint edges count neither as ink nor as
            // strays.
            const bool ink = b > r + 60 && b > g + 60;
            if (!ink) continue;
            if (x < 20 || x > right + 2 || y < 20 || y > bottom) ++strays;
            else ++inked;
        }
    EXPECT_GT(inked, 300);
    EXPECT_EQ(strays, 0);
    // Dark blue where a glyph is solid: the colour of the font, not white.
    bool solid = false;
    // One exact match is enough and ends both loops. The colour 21, 16, 137 is 15, 10, 89 in
    // hexadecimal with full alpha in front, and it appears unblended only where a glyph covers the
    // pixel fully.
    for (int y = 20; y < bottom && !solid; ++y)
        for (int x = 20; x < right && !solid; ++x)
            solid = screen.LastFramePixel(x, y) == 0xFF151089u;
    EXPECT_TRUE(solid);
}
