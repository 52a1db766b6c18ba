// Text fonts: faces resolved to installed fonts with Cyrillic letters, the
// screen fonts' measures and drawing, and the system-font raster that the
// bitmap font builds its glyphs from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/OmegaFont.h"
#include "platform/Text.h"
#include "support/PlatformHarness.h"

TEST(FontFaces, GameFacesResolveToInstalledFontsWithCyrillic)
{
    struct Case {
        const char* Face;
        bool Bold;
    } cases[] = {{"Arial", false}, {"Arial", true}, {"Verdana", false}, {"Tahoma", false}, {"No Such Face", false}};
    for (const Case& c : cases) {
        const std::string file = ResolveFontFile(c.Face, c.Bold, false);
        EXPECT_FALSE(file.empty()) << c.Face;
        // The candidates all cover Cyrillic; these are the families installed here.
        EXPECT_TRUE(file.find("Liberation") != std::string::npos || file.find("DejaVu") != std::string::npos ||
                    file.find("Noto") != std::string::npos || file.find("Free") != std::string::npos)
            << c.Face << ": " << file;
    }
    EXPECT_NE(ResolveFontFile("Arial", true, false), ResolveFontFile("Arial", false, false));
    EXPECT_EQ(ResolveFontFile("arial", false, false), ResolveFontFile("Arial", false, false));
}

TEST(SystemFontRaster, ExtentsAreLikeTextExtents)
{
    TSystemFontRaster raster;
    ASSERT_TRUE(raster.Create("Verdana", 37, false, false, false, false, true));
    int wx = 0, wy = 0, ix = 0, iy = 0, cx = 0, cy = 0, ex = 0, ey = 0;
    raster.Extent("W", wx, wy);
    raster.Extent("i", ix, iy);
    raster.Extent(text::Utf8ToCp1251("Щ"), cx, cy);
    raster.Extent("", ex, ey);
    EXPECT_GT(wx, ix);
    EXPECT_GT(cx, 0);
    // The height is the font's line height, whatever the text.
    EXPECT_EQ(wy, iy);
    EXPECT_EQ(wy, cy);
    EXPECT_EQ(ey, wy);
    EXPECT_EQ(ex, 0);
    EXPECT_GE(wy, 37);
    EXPECT_LT(wy, 37 * 2);
    int wwx = 0, wwy = 0;
    raster.Extent("WW", wwx, wwy);
    EXPECT_NEAR(wwx, 2 * wx, 2);

    TSystemFontRaster bold;
    ASSERT_TRUE(bold.Create("Verdana", 37, true, false, false, false, true));
    int bx = 0, by = 0;
    bold.Extent("W", bx, by);
    EXPECT_GT(bx, wx);
}

TEST(SystemFontRaster, DrawsWhiteOnBlackWithCoverageInBlue)
{
    const int w = 64, h = 64;
    for (bool antialias : {true, false}) {
        TSystemFontRaster raster;
        ASSERT_TRUE(raster.Create("Verdana", 30, false, false, false, false, antialias));
        std::vector<uint32_t> pixels(w * h, 0xFF000000u);
        raster.DrawText(pixels.data(), w, h, 10, 10, text::Utf8ToCp1251("Ж"));
        raster.DrawText(pixels.data(), w, h, 50, 50, "W");   // runs off the buffer: clipped
        std::set<uint32_t> blues;
        for (uint32_t p : pixels) {
            ASSERT_EQ(p >> 24, 0xFFu);
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ASSERT_TRUE(r == b && g == b) << std::hex << p;
            blues.insert(b);
        }
        EXPECT_TRUE(blues.count(255)) << "antialias " << antialias;
        if (antialias)
            EXPECT_GT(blues.size(), 10u) << "smooth edges";
        else
            EXPECT_EQ(blues, (std::set<uint32_t>{0, 255}));
        // Nothing above or left of where the glyph was put.
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(pixels[static_cast<size_t>(x)], 0xFF000000u);
    }
}

TEST(ScreenFont, MeasuresAndDrawsText)
{
    TPlatformHarness h;
    ASSERT_TRUE(h.ScreenOk);
    TOmegaFont font(h.Screen);
    font.Set("Arial", 30, true, 255, 255, 255);
    const int short_ = font.TextWidth("Уровень");
    const int long_ = font.TextWidth("Уровень 10");
    EXPECT_GT(short_, 0);
    EXPECT_GT(long_, short_);
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.TextHeight("a"), font.TextHeight("Щ"));
    const int big = font.TextHeight("a");
    font.SetFont("Arial", 12, false);
    EXPECT_LT(font.TextHeight("a"), big);

    font.Set("Arial", 30, true, 255, 0, 0);
    h.Screen.Clear();
    h.Screen.BeginScene();
    for (int i = 0; i < 3; ++i)   // the same text every frame: drawn from the kept texture
        font.TextOut(100, 100, "ШШШ");
    h.Screen.EndScene();
    int red = 0;
    for (int y = 100; y < 100 + big; ++y)
        for (int x = 100; x < 100 + font.TextWidth("ШШШ"); ++x)
            red += h.Screen.LastFramePixel(x, y) == 0xFFFF0000u;
    EXPECT_GT(red, 100);
    EXPECT_EQ(h.Screen.LastFramePixel(99, 99), 0xFF000000u);
}

namespace {

// The pixels of a w x h box of the last frame.
std::vector<uint32_t> Box(TOmegaScreen& screen, int x0, int y0, int w, int h)
{
    std::vector<uint32_t> px;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            px.push_back(screen.LastFramePixel(x, y));
    return px;
}

} // namespace

// The kept texts share one texture: a text drawn again after hundreds of
// others have come and gone, a text wider than that texture and one text in
// two colours in the same frame all look as a text drawn first does.
TEST(ScreenFont, KeptTextsDrawAsFreshOnesAfterManyOthers)
{
    TPlatformHarness h;
    ASSERT_TRUE(h.ScreenOk);
    TOmegaFont font(h.Screen);
    font.Set("Arial", 30, true, 255, 255, 0);
    const int w = font.TextWidth("12340"), th = font.TextHeight("12340");
    auto frame = [&](auto draw) {
        h.Screen.Clear();
        h.Screen.BeginScene();
        draw();
        h.Screen.EndScene();
    };
    frame([&] { font.TextOut(100, 100, "12340"); });
    const std::vector<uint32_t> first = Box(h.Screen, 100, 100, w, th);
    ASSERT_GT(std::count(first.begin(), first.end(), 0xFFFFFF00u), 50);

    // Far more texts than one texture holds, a frame of twenty at a time.
    for (int n = 0; n < 1200; n += 20)
        frame([&] {
            for (int i = n; i < n + 20; ++i)
                font.TextOut(10 * (i % 50), 300, "Очки " + std::to_string(100000 + i));
        });
    const std::string wide(120, 'W');
    frame([&] {
        font.TextOut(100, 100, "12340");
        font.SetColor(0, 255, 255);
        font.TextOut(100, 200, "12340");
        font.TextOut(0, 400, wide);
        font.SetColor(255, 255, 0);
    });
    EXPECT_EQ(Box(h.Screen, 100, 100, w, th), first);
    // Nothing of the texts kept beside it shows around it.
    for (uint32_t p : Box(h.Screen, 100 - 3, 100 - 3, w + 6, 3))
        EXPECT_EQ(p, 0xFF000000u);
    const std::vector<uint32_t> cyan = Box(h.Screen, 100, 200, w, th);
    ASSERT_EQ(cyan.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)   // the same coverage (green) in the other colour
        EXPECT_EQ(cyan[i] & 0x0000FF00u, first[i] & 0x0000FF00u) << i;
    EXPECT_GT(font.TextWidth(wide), 1024);
    const std::vector<uint32_t> row = Box(h.Screen, 0, 400, 800, th);
    EXPECT_GT(std::count(row.begin(), row.end(), 0xFF00FFFFu), 500);
}
