// Image lists: the ".oil" container, pictures added from files, and how a
// tile is drawn (last tile past the end, cropping, tint, scale, rotation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/OmegaImageList.h"
#include "platform/OmegaSprite.h"
#include "support/PlatformHarness.h"
#include "support/TestPictures.h"

using testpics::TPicture;

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;

// "strip": three 8x8 tiles in a row, red, green, blue.
// "bar": one 10x4 tile, white.
std::string TwoItems()
{
    TPicture strip(24, 8);
    strip.Fill(0, 0, 8, 8, Red);
    strip.Fill(8, 0, 8, 8, Green);
    strip.Fill(16, 0, 8, 8, Blue);
    TPicture bar(10, 4, White);
    return testpics::ImageList({{"strip", 8, 8, testpics::EncodePng(strip)}, {"bar", 10, 4, testpics::EncodePng(bar)}});
}

std::string Be16(int v)
{
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// The start of a JPEG (no picture data) whose frame header claims w x h.
std::string JpegClaiming(int w, int h)
{
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
           std::string("\xFF\xC0\x00\x11\x08", 5) + Be16(h) + Be16(w) +
           std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 11);
}

// A one-pixel BMP whose header claims w x h (a negative h: rows top-down).
std::string BmpClaiming(int w, int h)
{
    std::string bmp = testpics::EncodeBmp(TPicture(1, 1));
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = static_cast<char>((static_cast<uint32_t>(w) >> (8 * i)) & 0xFF);
        bmp[22 + i] = static_cast<char>((static_cast<uint32_t>(h) >> (8 * i)) & 0xFF);
    }
    return bmp;
}

struct TImages : ::testing::Test {
    TPlatformHarness H;
    TOmegaImageList List;
    std::filesystem::path Dir;

    void SetUp() override
    {
        ASSERT_TRUE(H.ScreenOk) << H.Screen.LastError;
        Dir = std::filesystem::temp_directory_path() / ("kestrun_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (Dir / name).string();
        EXPECT_TRUE(testpics::WriteFile(path, bytes));
        return path;
    }
    // Draws on black and presents; returns the pixel read back.
    template <class F> void Frame(F&& draw)
    {
        H.Screen.Clear();
        H.Screen.BeginScene();
        draw();
        H.Screen.EndScene();
    }
    uint32_t At(int x, int y) { return H.Screen.LastFramePixel(x, y) | 0xFF000000u; }
};

} // namespace

TEST_F(TImages, LoadsItemsByNameWithTheirGrids)
{
    ASSERT_TRUE(List.LoadFromFile(Write("a.oil", TwoItems()))) << List.LastError;
    ASSERT_EQ(List.Count(), 2);
    TImageListItem* strip = List.Find("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(List.IndexOf("bar"), 1);
    EXPECT_EQ(List.Find("Strip"), nullptr);
    EXPECT_EQ(strip->TileCount(), 3);
    EXPECT_EQ(strip->TileWidth, 8);
    EXPECT_EQ(strip->CellHeight, 8);
    EXPECT_EQ(strip->Width, 24);
    EXPECT_EQ(List.Item(2), nullptr);
    EXPECT_EQ(List.Item(-1), nullptr);
}

TEST_F(TImages, BadFilesGiveAClearErrorAndKeepTheList)
{
    ASSERT_TRUE(List.LoadFromFile(Write("good.oil", TwoItems())));
    const std::string good = TwoItems();
    std::string badPng = good;
    badPng[good.find("IDAT") + 10] ^= 0x55;   // corrupt the picture's data
    TPicture tiny(4, 4);
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Says;
    } cases[] = {
        {"missing file", "", "cannot be read"},
        {"bad magic", "KOIX" + good.substr(4), "bad magic"},
        {"empty file", std::string(), "bad magic"},
        {"truncated header", good.substr(0, 9), "truncated header"},
        {"truncated item", good.substr(0, 20), "truncated"},
        {"truncated picture", good.substr(0, good.size() - 30), "truncated picture"},
        {"undecodable picture", badPng, "does not decode"},
        {"newer version", testpics::ImageList({}, 2), "version 2"},
        {"tile larger than picture", testpics::ImageList({{"t", 8, 8, testpics::EncodePng(tiny)}}), "does not fit"},
        {"zero tile", testpics::ImageList({{"t", 0, 4, testpics::EncodePng(tiny)}}), "does not fit"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(c.Name) == "missing file" ? (Dir / "nothing.oil").string()
                                                                        : Write("bad.oil", c.Bytes);
        EXPECT_FALSE(List.LoadFromFile(path)) << c.Name;
        EXPECT_NE(List.LastError.find(c.Says), std::string::npos) << c.Name << ": " << List.LastError;
        EXPECT_NE(List.LastError.find(path), std::string::npos) << c.Name << ": names the file";
        EXPECT_EQ(List.Count(), 2) << c.Name;
    }
}

TEST_F(TImages, TilePastTheLastDrawsTheLast)
{
    ASSERT_TRUE(List.LoadFromFile(Write("a.oil", TwoItems())));
    List.CreateTextures(H.Screen);
    TImageListItem* strip = List.Find("strip");
    Frame([&] {
        strip->DrawEx(H.Screen, 0, 0, 1);
        strip->DrawEx(H.Screen, 20, 0, 2);
        strip->DrawEx(H.Screen, 40, 0, 7);
        strip->DrawEx(H.Screen, 60, 0, -3);
    });
    EXPECT_EQ(At(4, 4), Green);
    EXPECT_EQ(At(24, 4), Blue);
    EXPECT_EQ(At(44, 4), Blue);
    EXPECT_EQ(At(64, 4), Red);
}

TEST_F(TImages, NarrowedTileWidthCropsOnTheRight)
{
    ASSERT_TRUE(List.LoadFromFile(Write("a.oil", TwoItems())));
    List.CreateTextures(H.Screen);
    TImageListItem* bar = List.Find("bar");
    bar->TileWidth = 4;
    TOmegaSprite engine(H.Screen);
    auto* sprite = new TSprite(engine);
    sprite->SetImage(List, "bar");   // takes the narrowed size
    sprite->Width = 10;              // a bar keeps its full box
    sprite->X = 100;
    Frame([&] {
        bar->DrawEx(H.Screen, 0, 0, 0);
        engine.Draw();
    });
    EXPECT_EQ(At(3, 2), White);
    EXPECT_EQ(At(4, 2), 0xFF000000u);
    EXPECT_EQ(At(103, 2), White);
    EXPECT_EQ(At(104, 2), 0xFF000000u);
    EXPECT_EQ(bar->CellWidth, 10);
}

TEST_F(TImages, SpriteTintScaleMirrorAndRotation)
{
    TPicture half(8, 8, Red);
    half.Fill(4, 0, 4, 8, Blue);   // left red, right blue
    ASSERT_TRUE(List.LoadFromMemory(testpics::ImageList({{"half", 8, 8, testpics::EncodePng(half)}}), "mem"));
    List.CreateTextures(H.Screen);
    TOmegaSprite engine(H.Screen);
    auto make = [&](float x, float y) {
        auto* s = new TSprite(engine);
        s->SetImage(List, "half");
        s->X = x;
        s->Y = y;
        return s;
    };
    make(0, 0)->MirrorX = true;
    TSprite* scaled = make(100, 100);   // 16x16 about its centre (104, 104): 96..112
    scaled->ScaleX = scaled->ScaleY = 2.0f;
    TSprite* turned = make(200, 200);   // a quarter turn clockwise: red on top
    turned->Angle = 90;
    TSprite* dim = make(300, 300);
    dim->Alpha = 0;
    TSprite* tinted = make(400, 400);
    tinted->Red = 0;
    tinted->Blue = 0;
    TSprite* hidden = make(500, 500);
    hidden->Visible = false;
    Frame([&] { engine.Draw(); });
    EXPECT_EQ(At(1, 4), Blue);
    EXPECT_EQ(At(6, 4), Red);
    EXPECT_EQ(At(97, 104), Red);
    EXPECT_EQ(At(111, 104), Blue);
    EXPECT_EQ(At(95, 104), 0xFF000000u);
    EXPECT_EQ(At(204, 201), Red);
    EXPECT_EQ(At(204, 206), Blue);
    EXPECT_EQ(At(304, 304), 0xFF000000u);
    EXPECT_EQ(At(402, 404), 0xFF000000u);
    EXPECT_EQ(At(504, 504), 0xFF000000u);
}

TEST_F(TImages, StaticAngleDrawsLikeADirectRotationAndIsCached)
{
    ASSERT_TRUE(H.Screen.Software());
    TPicture arrow(20, 10, 0x00000000u);
    arrow.Fill(0, 0, 10, 10, Red);
    arrow.Fill(10, 2, 10, 6, Green);
    ASSERT_TRUE(List.LoadFromMemory(testpics::ImageList({{"arrow", 20, 10, testpics::EncodePng(arrow)}}), "mem"));
    List.CreateTextures(H.Screen);
    TImageListItem* item = List.Find("arrow");
    TDrawParams direct;
    direct.Angle = 37;
    direct.OriginX = 0.2f;
    direct.ScaleX = direct.ScaleY = 3.0f;
    TDrawParams cached = direct;
    cached.StaticAngle = true;

    std::vector<uint32_t> a, b;
    auto grab = [&](std::vector<uint32_t>& out) {
        for (int y = 180; y < 300; y += 3)
            for (int x = 300; x < 460; x += 3)
                out.push_back(At(x, y));
    };
    Frame([&] { item->DrawEx(H.Screen, 380, 240, 0, direct); });
    grab(a);
    Frame([&] { item->DrawEx(H.Screen, 380, 240, 0, cached); });
    grab(b);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(std::count(a.begin(), a.end(), Red), 40);
    EXPECT_GT(std::count(a.begin(), a.end(), Green), 15);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    EXPECT_LT(differ, a.size() / 50) << "the cached rotation lands where the direct one does";
    EXPECT_EQ(item->CachedRotations(), 1);

    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });   // same angle elsewhere: reused
    cached.Angle = 37.3f;                                          // the same whole degree
    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
    EXPECT_EQ(item->CachedRotations(), 1);
    cached.MirrorX = true;
    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
    EXPECT_EQ(item->CachedRotations(), 2);

    // The cache stays within its limit, dropping the least recently drawn.
    TOmegaImageList::SetRotationCacheLimit(30000);
    for (int angle = 1; angle < 40; ++angle) {
        cached.Angle = static_cast<float>(angle);
        Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
        EXPECT_LE(TOmegaImageList::RotationCacheBytes(), 30000u);
    }
    EXPECT_GE(item->CachedRotations(), 1);
    TOmegaImageList::SetRotationCacheLimit(64u << 20);
}

TEST_F(TImages, AddsPicturesByExtension)
{
    TPicture pic(5, 3, Green);
    const std::string png = Write("logo.PNG", testpics::EncodePng(pic));
    const int index = List.AddFromFile(png);
    ASSERT_EQ(index, 0) << List.LastError;
    EXPECT_EQ(List.Item(0)->Name, "logo");
    EXPECT_EQ(List.Item(0)->TileWidth, 5);
    EXPECT_EQ(List.Item(0)->TileHeight, 3);

    EXPECT_EQ(List.AddFromFile(Write("logo.gif", "GIF89a")), -1);
    EXPECT_NE(List.LastError.find("not a picture type"), std::string::npos);
    EXPECT_EQ(List.AddFromFile((Dir / "none.png").string()), -1);
    EXPECT_NE(List.LastError.find("cannot be read"), std::string::npos);
    EXPECT_EQ(List.AddFromFile(Write("fake.jpg", "not a jpeg")), -1);
    EXPECT_NE(List.LastError.find("does not decode"), std::string::npos);
    EXPECT_EQ(List.Count(), 1);

    List.CreateTextures(H.Screen);
    EXPECT_TRUE(List.Item(0)->HasTexture());
    List.Remove(0);
    EXPECT_EQ(List.Count(), 0);
}

// Pictures added from files are refused past 4096 pixels a side, judged from
// the file's header before anything is decoded, and past 16 MB of file.
TEST_F(TImages, PicturesOverTheSizeLimitsDoNotLoad)
{
    const size_t limit = 16u << 20;
    const std::string small = testpics::EncodePng(TPicture(2, 2, Green));
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Says;   // nullptr: it loads
    };
    const TCase cases[] = {
        {"wide.png", testpics::EncodePng(TPicture(4096, 1)), nullptr},
        {"tall.png", testpics::EncodePng(TPicture(1, 4096)), nullptr},
        {"wider.png", testpics::EncodePng(TPicture(4097, 1)), "4097 x 1 pixels"},
        {"taller.png", testpics::EncodePng(TPicture(1, 4097)), "1 x 4097 pixels"},
        {"claims.png", testpics::PngClaiming(20000, 20000), "20000 x 20000 pixels"},
        {"claims.jpg", JpegClaiming(20000, 20000), "20000 x 20000 pixels"},
        {"legal.jpeg", JpegClaiming(4096, 4096), "does not decode"},   // on to the decoder
        {"wide.bmp", testpics::EncodeBmp(TPicture(4096, 1)), nullptr},
        {"wider.bmp", testpics::EncodeBmp(TPicture(4097, 1)), "4097 x 1 pixels"},
        {"claims.bmp", BmpClaiming(20000, -20000), "20000 x 20000 pixels"},
        {"full.png", testpics::PadPng(small, limit), nullptr},
        {"over.png", testpics::PadPng(small, limit + 1), "16 MB"},
    };
    int loaded = 0;
    for (const TCase& c : cases) {
        const std::string path = Write(c.Name, c.Bytes);
        const int index = List.AddFromFile(path);
        if (!c.Says) {
            EXPECT_EQ(index, loaded) << c.Name << ": " << List.LastError;
            loaded += index >= 0;
            continue;
        }
        EXPECT_EQ(index, -1) << c.Name;
        EXPECT_NE(List.LastError.find(c.Says), std::string::npos) << c.Name << ": " << List.LastError;
        EXPECT_NE(List.LastError.find(path), std::string::npos) << c.Name << ": names the file";
    }
    // An 800 MB file is refused before it is read (sparse: it costs no disk).
    const std::string huge = Write("huge.png", small);
    std::filesystem::resize_file(huge, 800u << 20);
    EXPECT_EQ(List.AddFromFile(huge), -1);
    EXPECT_NE(List.LastError.find("16 MB"), std::string::npos) << List.LastError;
    EXPECT_EQ(List.Count(), loaded);
}
