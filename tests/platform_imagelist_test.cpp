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
#include "platform/PictureSize.h"
#include "support/PlatformHarness.h"
#include "support/TestPictures.h"

using testpics::TPicture;

namespace {

// Written as 0xAARRGGBB and fully opaque, so a value can be compared directly with what At
// returns, which forces the alpha byte to FF.
constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;

// "strip": three 8x8 tiles in a row, red, green, blue.
// "bar": one 10x4 tile, white.
std::string TwoItems()
{
    // The strip is 24 pixels wide and its tiles 8, so tile n starts at x = 8 * n: red at 0, green
    // at 8, blue at 16.
    TPicture strip(24, 8);
    strip.Fill(0, 0, 8, 8, Red);
    strip.Fill(8, 0, 8, 8, Green);
    strip.Fill(16, 0, 8, 8, Blue);
    TPicture bar(10, 4, White);
    // The order of the list fixes the indices the tests rely on: "strip" is item 0 and "bar" item
    // 1.
    return testpics::ImageList({{"strip", 8, 8, testpics::EncodePng(strip)}, {"bar", 10, 4, testpics::EncodePng(bar)}});
}

std::string Be16(int v)
{
    // High byte first, as JPEG stores its lengths and sizes: 20000 is 0x4E20 and gives 4E 20. Bits
    // above the low 16 are dropped, so v must stay within 0..65535.
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// The start of a JPEG (no picture data) whose frame header claims w x h.
std::string JpegClaiming(int w, int h)
{
    // The pieces hold zero bytes, so each gets an explicit length; without it the string would
    // stop at the first zero. In a frame header the height comes before the width, hence Be16(h)
    // first.
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
           std::string("\xFF\xC0\x00\x11\x08", 5) + Be16(h) + Be16(w) +
           std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 11);
}

// A one-pixel BMP whose header claims w x h (a negative h: rows top-down).
std::string BmpClaiming(int w, int h)
{
    // Only the size fields are overwritten. The file header takes 14 bytes and the info header's
    // own length 4 more, so the width starts at byte 18 and the height at byte 22.
    std::string bmp = testpics::EncodeBmp(TPicture(1, 1));
    for (int i = 0; i < 4; ++i) {
        // Low byte first. The cast to unsigned keeps a negative number in two's complement: -30000
        // is 0xFFFF8AD0 and is stored as D0 8A FF FF.
        bmp[18 + i] = static_cast<char>((static_cast<uint32_t>(w) >> (8 * i)) & 0xFF);
        bmp[22 + i] = static_cast<char>((static_cast<uint32_t>(h) >> (8 * i)) & 0xFF);
    }
    return bmp;
}

// A segment of a JPEG: marker, length, body.
std::string Segment(int marker, const std::string& body)
{
    // The length field counts its own two bytes but not the marker, hence the + 2: a body of 14
    // bytes is stored with the length 16.
    return std::string{'\xFF', static_cast<char>(marker)} + Be16(static_cast<int>(body.size()) + 2) + body;
}

// A frame header of kind `marker` for a w x h picture of one component.
std::string FrameHeader(int marker, int w, int h)
{
    // The body is 8 bits per sample, height, width and then the single component's entry, 9 bytes
    // in all, so Segment writes a length of 11.
    return Segment(marker, "\x08" + Be16(h) + Be16(w) + std::string("\x01\x01\x11\x00", 4));
}

// These two markers stand alone, with no length and no body, so they cannot be made with Segment.
const std::string Soi("\xFF\xD8", 2), Eoi("\xFF\xD9", 2);
const std::string App0 = Segment(0xE0, std::string("JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));

// A scan of EncodeGreyJpeg's tables over the AC terms of a grey picture of
// 1 to 8 blocks that leaves them 0: an end of block, one bit "0", for each.
std::string EmptyAcScan(int blocks)
{
    return Segment(0xDA, std::string("\x01\x01\x00\x01\x3F\x00", 6)) + static_cast<char>(0xFF >> blocks);
}

// A progressive grey w x h JPEG (at most 8 blocks) of `scans` scans: its DC
// scan, then empty AC scans.
std::string JpegOfScans(int w, int h, uint8_t grey, long long scans)
{
    std::string jpeg = testpics::EncodeGreyJpeg(w, h, grey, 0xC2);
    std::string more;
    for (long long i = 1; i < scans; ++i)
        more += EmptyAcScan(((w + 7) / 8) * ((h + 7) / 8));
    return jpeg.insert(jpeg.size() - 2, more);
}

// A BMP of the picture with an info header of `headerBytes` (12: the old
// OS/2 header with 16-bit sizes; 40, 108, 124: Windows' headers).
std::string BmpWithHeader(const TPicture& picture, uint32_t headerBytes)
{
    // The ordinary BMP is taken apart and put together again behind another header. Its pixel
    // bytes are reused unchanged, row padding included, so they have to match the bit depth that
    // the new header states.
    const std::string bmp = testpics::EncodeBmp(picture);
    // 54 is the 14-byte file header plus the 40-byte info header that EncodeBmp writes.
    const std::string pixels = bmp.substr(54);
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string info;
    // The old header stores both sizes in 2 bytes each: 4 + 2 + 2 + 2 + 2 = 12. The longer ones
    // copy the 36 bytes that follow the length field and fill up with zeros, 84 of them for a
    // header of 124. The subtraction is unsigned, so headerBytes must be 12 or at least 40.
    if (headerBytes == 12)
        info = le(12, 4) + le(static_cast<uint32_t>(picture.W), 2) + le(static_cast<uint32_t>(picture.H), 2) + le(1, 2) + le(24, 2);
    else
        info = le(headerBytes, 4) + bmp.substr(18, 36) + std::string(headerBytes - 40, '\0');
    // Where the pixels begin, stored in the file header. It has to move with the header's size: 26
    // for the old header, 122 for 108 and 138 for 124.
    const uint32_t offset = 14 + headerBytes;
    return "BM" + le(offset + static_cast<uint32_t>(pixels.size()), 4) + le(0, 4) + le(offset, 4) + info + pixels;
}

// List is declared after H, so it is destroyed before H, while the harness whose screen it made
// textures for still exists.
struct TImages : ::testing::Test {
    TPlatformHarness H;
    TOmegaImageList List;
    std::filesystem::path Dir;

    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test's body, so no test draws
        // without a screen.
        ASSERT_TRUE(H.ScreenOk) << H.Screen.LastError;
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folders.
        Dir = std::filesystem::temp_directory_path() / ("kestrun_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // Returns the path so that a call can stand directly inside LoadFromFile or AddFromFile. A
    // failed write marks the test as failed but still returns the path.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (Dir / name).string();
        EXPECT_TRUE(testpics::WriteFile(path, bytes));
        return path;
    }
    // Draws on black and presents; returns the pixel read back.
    template <class F> void Frame(F&& draw)
    {
        // Clearing first keeps pictures of an earlier frame from showing through. The drawing
        // callback has to run between BeginScene and EndScene; the result is read afterwards,
        // through At.
        H.Screen.Clear();
        H.Screen.BeginScene();
        draw();
        H.Screen.EndScene();
    }
    // With the alpha byte forced to FF, an undrawn pixel reads as 0xFF000000 and the opaque colour
    // constants compare equal whatever alpha the frame holds.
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
    // Names are matched with their case: "Strip" does not find "strip".
    EXPECT_EQ(List.Find("Strip"), nullptr);
    // The count comes from the grid: a picture of 24 x 8 cut into cells of 8 x 8 holds 3 tiles.
    EXPECT_EQ(strip->TileCount(), 3);
    EXPECT_EQ(strip->TileWidth, 8);
    EXPECT_EQ(strip->CellHeight, 8);
    EXPECT_EQ(strip->Width, 24);
    // An index outside 0..Count() - 1 gives null on either side instead of reading past the items.
    EXPECT_EQ(List.Item(2), nullptr);
    EXPECT_EQ(List.Item(-1), nullptr);
}

TEST_F(TImages, BadFilesGiveAClearErrorAndKeepTheList)
{
    ASSERT_TRUE(List.LoadFromFile(Write("good.oil", TwoItems())));
    const std::string good = TwoItems();
    std::string badPng = good;
    // Skips the chunk's four type letters and changes the seventh byte of its data. No length
    // changes, so the container still reads correctly and the fault appears only when the picture
    // is decoded.
    badPng[good.find("IDAT") + 10] ^= 0x55;   // corrupt the picture's data
    TPicture tiny(4, 4);
    // Says is a part of the expected error text, so each case must fail for its own reason and not
    // just fail. The three cuts end in the list's header, in the first item's record and in the
    // last picture's bytes.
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
    // The same list goes through every case. It holds the two good items from the start, so a
    // failed load that emptied or half replaced it would show in the count.
    for (const Case& c : cases) {
        // The missing file's path is never written. The name is turned into a std::string so that
        // == compares the text and not two pointers.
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
    // Drawn 20 pixels apart, the 8-pixel tiles cannot overlap, so sampling 4 pixels into each one
    // shows which tile was chosen. The strip's tiles are 0..2, so 7 lies past the end.
    Frame([&] {
        strip->DrawEx(H.Screen, 0, 0, 1);
        strip->DrawEx(H.Screen, 20, 0, 2);
        strip->DrawEx(H.Screen, 40, 0, 7);
        strip->DrawEx(H.Screen, 60, 0, -3);
    });
    EXPECT_EQ(At(4, 4), Green);
    EXPECT_EQ(At(24, 4), Blue);
    EXPECT_EQ(At(44, 4), Blue);
    // A negative tile number goes to the first tile, just as one past the end goes to the last.
    EXPECT_EQ(At(64, 4), Red);
}

TEST_F(TImages, NarrowedTileWidthCropsOnTheRight)
{
    ASSERT_TRUE(List.LoadFromFile(Write("a.oil", TwoItems())));
    List.CreateTextures(H.Screen);
    TImageListItem* bar = List.Find("bar");
    // Narrows what is drawn, not the grid: 4 of the cell's 10 columns remain, so x = 0..3 is white
    // and x = 4 stays black.
    bar->TileWidth = 4;
    TOmegaSprite engine(H.Screen);
    // Passing the engine to the constructor is enough for engine.Draw to draw the sprite; nothing
    // else adds it.
    auto* sprite = new TSprite(engine);
    sprite->SetImage(List, "bar");   // takes the narrowed size
    // Widening the box again must neither stretch the 4 columns nor bring back the cropped ones,
    // so x = 104 stays black although the box reaches to 109.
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
    // The cell keeps its full width, so narrowing a tile leaves the picture's grid as it was.
    EXPECT_EQ(bar->CellWidth, 10);
}

TEST_F(TImages, SpriteTintScaleMirrorAndRotation)
{
    TPicture half(8, 8, Red);
    half.Fill(4, 0, 4, 8, Blue);   // left red, right blue
    ASSERT_TRUE(List.LoadFromMemory(testpics::ImageList({{"half", 8, 8, testpics::EncodePng(half)}}), "mem"));
    List.CreateTextures(H.Screen);
    TOmegaSprite engine(H.Screen);
    // Places one sprite and returns it, so each case below changes one property of an otherwise
    // plain sprite. The positions are 100 pixels apart, far more than the largest sprite's 16, so
    // the cases cannot touch each other.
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
    // Angles run clockwise in degrees. The left half turns to the top, so red is read at y = 201
    // and blue at y = 206.
    TSprite* turned = make(200, 200);   // a quarter turn clockwise: red on top
    turned->Angle = 90;
    TSprite* dim = make(300, 300);
    dim->Alpha = 0;
    TSprite* tinted = make(400, 400);
    // The tint scales each colour channel. Without red and blue, a pure red or blue pixel has
    // nothing left and turns black, while the picture itself holds no green that could remain.
    tinted->Red = 0;
    tinted->Blue = 0;
    TSprite* hidden = make(500, 500);
    hidden->Visible = false;
    Frame([&] { engine.Draw(); });
    EXPECT_EQ(At(1, 4), Blue);
    EXPECT_EQ(At(6, 4), Red);
    EXPECT_EQ(At(97, 104), Red);
    EXPECT_EQ(At(111, 104), Blue);
    // The doubled sprite starts at x = 96, so 95 is the first column outside it. Together with the
    // sample at 97 it pins the left edge.
    EXPECT_EQ(At(95, 104), 0xFF000000u);
    EXPECT_EQ(At(204, 201), Red);
    EXPECT_EQ(At(204, 206), Blue);
    EXPECT_EQ(At(304, 304), 0xFF000000u);
    EXPECT_EQ(At(402, 404), 0xFF000000u);
    EXPECT_EQ(At(504, 504), 0xFF000000u);
}

TEST_F(TImages, StaticAngleDrawsLikeADirectRotationAndIsCached)
{
    // What follows holds for software drawing, so the test stops here when the screen draws in
    // another way.
    ASSERT_TRUE(H.Screen.Software());
    // The background is transparent and the two ends differ in colour and height, so a rotation
    // that goes the wrong way or swaps the ends changes many pixels.
    TPicture arrow(20, 10, 0x00000000u);
    arrow.Fill(0, 0, 10, 10, Red);
    arrow.Fill(10, 2, 10, 6, Green);
    ASSERT_TRUE(List.LoadFromMemory(testpics::ImageList({{"arrow", 20, 10, testpics::EncodePng(arrow)}}), "mem"));
    List.CreateTextures(H.Screen);
    TImageListItem* item = List.Find("arrow");
    TDrawParams direct;
    // The angle is neither a quarter turn nor symmetrical, and the origin and scale are uneven, so
    // a cached picture placed about the wrong point shows as a shift.
    direct.Angle = 37;
    direct.OriginX = 0.2f;
    direct.ScaleX = direct.ScaleY = 3.0f;
    TDrawParams cached = direct;
    cached.StaticAngle = true;

    std::vector<uint32_t> a, b;
    // Samples every third pixel of a 160 x 120 area round the drawing: 54 columns by 40 rows, 2160
    // values. At reads only the last frame, so it must run before the next Frame.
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
    // Makes sure that the arrow really lies in the sampled area; two black frames would also
    // compare equal. Three times enlarged, the red end covers about 900 pixels, or about 100
    // samples.
    EXPECT_GT(std::count(a.begin(), a.end(), Red), 40);
    EXPECT_GT(std::count(a.begin(), a.end(), Green), 15);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    // Rotated edges may differ by a few pixels, so the frames need not be identical: 2160 / 50 is
    // 43, and at most 42 samples may differ.
    EXPECT_LT(differ, a.size() / 50) << "the cached rotation lands where the direct one does";
    // Only the draw with StaticAngle may leave an entry; the direct one before it adds none.
    EXPECT_EQ(item->CachedRotations(), 1);

    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });   // same angle elsewhere: reused
    cached.Angle = 37.3f;                                          // the same whole degree
    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
    EXPECT_EQ(item->CachedRotations(), 1);
    // Mirroring belongs to what identifies a cached rotation, so the same angle mirrored needs an
    // entry of its own.
    cached.MirrorX = true;
    Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
    EXPECT_EQ(item->CachedRotations(), 2);

    // The cache stays within its limit, dropping the least recently drawn.
    TOmegaImageList::SetRotationCacheLimit(30000);
    // Each new angle wants another entry under the small limit set above. The total is checked
    // after every draw, so the cache may not exceed the limit even for one frame.
    for (int angle = 1; angle < 40; ++angle) {
        cached.Angle = static_cast<float>(angle);
        Frame([&] { item->DrawEx(H.Screen, 100, 100, 0, cached); });
        EXPECT_LE(TOmegaImageList::RotationCacheBytes(), 30000u);
    }
    EXPECT_GE(item->CachedRotations(), 1);
    // The limit is static, not a part of this list, so the small value would otherwise stay in
    // force for the tests that follow in the same process.
    TOmegaImageList::SetRotationCacheLimit(64u << 20);
}

TEST_F(TImages, AddsPicturesByExtension)
{
    TPicture pic(5, 3, Green);
    // The extension is in capitals on purpose: its case must not matter, and the item's name is
    // the file name without it.
    const std::string png = Write("logo.PNG", testpics::EncodePng(pic));
    const int index = List.AddFromFile(png);
    ASSERT_EQ(index, 0) << List.LastError;
    EXPECT_EQ(List.Item(0)->Name, "logo");
    // A picture added from a file has no grid of its own, so the whole picture becomes one tile.
    EXPECT_EQ(List.Item(0)->TileWidth, 5);
    EXPECT_EQ(List.Item(0)->TileHeight, 3);

    EXPECT_EQ(List.AddFromFile(Write("logo.gif", "GIF89a")), -1);
    EXPECT_NE(List.LastError.find("not a picture type"), std::string::npos);
    EXPECT_EQ(List.AddFromFile((Dir / "none.png").string()), -1);
    EXPECT_NE(List.LastError.find("cannot be read"), std::string::npos);
    // The extension is accepted here, so the refusal has to come from the contents.
    EXPECT_EQ(List.AddFromFile(Write("fake.jpg", "not a jpeg")), -1);
    EXPECT_NE(List.LastError.find("size cannot be read"), std::string::npos) << List.LastError;
    EXPECT_EQ(List.Count(), 1);

    List.CreateTextures(H.Screen);
    EXPECT_TRUE(List.Item(0)->HasTexture());
    List.Remove(0);
    EXPECT_EQ(List.Count(), 0);
}

// The size is read as the decoder reads it, or the header is refused; no
// picture here holds any data to decode.
TEST(PictureHeader, GivesTheSizeTheDecoderReadsOrNone)
{
    struct TCase {
        const char* What;
        const char* Type;
        std::string Bytes;
        long long W, H;   // 0: no size
    };
    // Width and height differ, so a reader that swaps them fails.
    const std::string frame = FrameHeader(0xC0, 20000, 30000);
    std::string pngAfterChunk = testpics::EncodePng(TPicture(1, 1));
    // Byte 8 is just past the PNG signature, ahead of the real header chunk. The added chunk's
    // body spells IHDR, so a reader that searches for these letters instead of stepping from chunk
    // to chunk goes wrong.
    pngAfterChunk.insert(8, testpics::PngChunk("prVt", "IHDR"));
    std::string pngDataFirst = testpics::PngClaiming(20000, 20000);
    // find gives the place of the type letters; the chunk itself starts 4 bytes earlier, with its
    // length.
    const size_t idat = pngDataFirst.find("IDAT") - 4;
    // The last 12 bytes are the end chunk: length, type and checksum with no data. What lies
    // between idat and there is moved ahead of the header chunk.
    const std::string idatChunk = pngDataFirst.substr(idat, pngDataFirst.size() - 12 - idat);
    pngDataFirst = pngDataFirst.substr(0, 8) + idatChunk + pngDataFirst.substr(8, idat - 8) + pngDataFirst.substr(idat + idatChunk.size());
    std::string pngLongHeader = testpics::PngClaiming(20000, 20000);
    // Byte 11 is the low byte of the first chunk's length, which must be 13 for a PNG header.
    pngLongHeader[11] = 14;
    // Some cases carry a decoy of 1 x 1, inside another segment or as a second frame, which must
    // not be taken for the size. Others leave the reader without a usable frame, and for those the
    // expected answer is no size, not a guess.
    const TCase cases[] = {
        {"baseline", "jpg", Soi + App0 + frame + Eoi, 20000, 30000},
        {"a stray byte after the start", "jpg", Soi + std::string(1, '\0') + App0 + frame + Eoi, 20000, 30000},
        {"stray bytes and FF 00 between segments", "jpeg", Soi + App0 + std::string("\x12\xFF\x00\x34", 4) + frame + Eoi, 20000, 30000},
        {"fill bytes before markers", "jpg", Soi + "\xFF\xFF\xFF" + App0 + "\xFF\xFF" + frame + Eoi, 20000, 30000},
        {"RST and TEM stand alone", "jpg", Soi + App0 + std::string("\xFF\xD3\xFF\x01", 4) + frame + Eoi, 20000, 30000},
        {"extended", "jpg", Soi + App0 + FrameHeader(0xC1, 20000, 30000) + Eoi, 20000, 30000},
        {"progressive", "jpg", Soi + App0 + FrameHeader(0xC2, 20000, 30000) + Eoi, 20000, 30000},
        {"a frame inside another segment", "jpg", Soi + Segment(0xE1, "Exif" + FrameHeader(0xC0, 1, 1)) + frame + Eoi, 20000, 30000},
        {"the first of two frames", "jpg", Soi + frame + FrameHeader(0xC0, 1, 1) + Eoi, 20000, 30000},
        {"no start marker", "jpg", App0 + frame + Eoi, 0, 0},
        {"no frame", "jpg", Soi + App0 + Eoi, 0, 0},
        {"scan data before any frame", "jpg", Soi + App0 + Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + frame, 0, 0},
        {"a second start", "jpg", Soi + App0 + Soi + frame + Eoi, 0, 0},
        {"the frame header cut short", "jpg", Soi + App0 + frame.substr(0, 8), 0, 0},
        {"a segment running past the end", "jpg", Soi + std::string("\xFF\xE0\x40\x00JFIF", 8) + frame.substr(0, 6), 0, 0},
        {"a height of 0", "jpg", Soi + FrameHeader(0xC0, 100, 0) + Eoi, 0, 0},
        {"empty", "jpg", "", 0, 0},
        {"png", "png", testpics::EncodePng(TPicture(3, 2)), 3, 2},
        {"png claiming", "png", testpics::PngClaiming(20000, 30000), 20000, 30000},
        {"png, a chunk before the header", "png", pngAfterChunk, 1, 1},
        {"png, data before the header", "png", pngDataFirst, 0, 0},
        {"png, a header of the wrong length", "png", pngLongHeader, 0, 0},
        {"png cut short", "png", testpics::PngClaiming(20000, 30000).substr(0, 20), 0, 0},
        {"png, width 0", "png", testpics::PngClaiming(0, 30000), 0, 0},
        {"png named jpg", "jpg", testpics::PngClaiming(20000, 30000), 0, 0},
        {"bmp", "bmp", testpics::EncodeBmp(TPicture(3, 2)), 3, 2},
        {"bmp top-down", "bmp", BmpClaiming(20000, -30000), 20000, 30000},
        {"bmp, OS/2 header", "bmp", BmpWithHeader(TPicture(20000 % 65536, 3), 12), 20000, 3},
        {"bmp, V5 header", "bmp", BmpWithHeader(TPicture(3, 2), 124), 3, 2},
        {"bmp, width 0", "bmp", BmpClaiming(0, 30000), 0, 0},
        {"bmp, negative width", "bmp", BmpClaiming(-20000, 30000), 0, 0},
        {"bmp cut short", "bmp", testpics::EncodeBmp(TPicture(3, 2)).substr(0, 24), 0, 0},
        {"bmp, other magic", "bmp", "BA" + testpics::EncodeBmp(TPicture(3, 2)).substr(2), 0, 0},
        {"gif", "gif", "GIF89a\x03\x00\x02\x00", 0, 0},
    };
    for (const TCase& c : cases) {
        // Starting at -1 means that a reader which reports success without filling in a size fails
        // the comparison.
        long long w = -1, h = -1;
        const bool found = pictures::HeaderSize(c.Type, c.Bytes, w, h);
        EXPECT_EQ(found, c.W != 0) << c.What;
        if (found) {
            EXPECT_EQ(w, c.W) << c.What;
            EXPECT_EQ(h, c.H) << c.What;
        }
    }
}

TEST(PictureHeader, EveryFrameKindGivesTheSize)
{
    // Of the 16 markers 13 are frame headers, and each has the sizes in the same place.
    for (int marker = 0xC0; marker <= 0xCF; ++marker) {
        // C4, C8 and CC are other segments: skipped, and then there is no frame.
        const bool frame = marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Set anew for each marker, so a size left from the one before cannot pass for a result.
        long long w = 0, h = 0;
        EXPECT_EQ(pictures::HeaderSize("jpg", Soi + App0 + FrameHeader(marker, 20000, 30000) + Eoi, w, h), frame)
            << std::hex << marker;
        if (frame) {
            EXPECT_EQ(w, 20000) << std::hex << marker;
            EXPECT_EQ(h, 30000) << std::hex << marker;
        }
    }
}

// Scans are counted as the decoder reads them: through the data of a scan
// to the marker that ends it, past the segments by their length, to the end.
TEST(PictureHeader, CountsTheScansTheDecoderReads)
{
    const std::string frame = Soi + FrameHeader(0xC2, 8, 8);
    const std::string sos = Segment(0xDA, std::string("\x01\x01\x00\x01\x3F\x00", 6));
    struct TCase {
        const char* What;
        std::string Bytes;
        long long Scans;
    };
    const TCase cases[] = {
        {"baseline", testpics::EncodeGreyJpeg(21, 13, 0x50), 1},
        {"progressive", JpegOfScans(21, 13, 0x50, 10), 10},
        {"stuffed bytes, fill bytes, RST and TEM in the data", frame + sos + std::string("\x12\xFF\x00\x34\xFF\xFF\xD0\x56\xFF\x01", 10) + sos + "x" + Eoi, 2},
        // The decoder drops it at a restart; read as a segment its length would hide the next scan.
        {"a marker below C0 in the data", frame + sos + std::string("\x12\xFF\x05\x00\x0C", 5) + sos + "x" + sos + "x" + Eoi, 3},
        {"a segment between scans", frame + sos + "x" + Segment(0xC4, std::string(17, '\0')) + sos + "x" + Eoi, 2},
        {"a scan header inside another segment", frame + Segment(0xE1, sos + sos) + sos + "x" + Eoi, 1},
        {"scans after the end", JpegOfScans(8, 8, 0x50, 2) + sos + "x" + sos, 2},
        {"no end", frame + sos + "x" + sos + "x", 2},
        {"a second start", frame + sos + "x" + Soi + sos + "x" + Eoi, 1},
        {"no start", FrameHeader(0xC2, 8, 8) + sos + "x" + Eoi, 0},
        {"png", testpics::EncodePng(TPicture(3, 2)), 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(pictures::JpegScans(c.Bytes), c.Scans) << c.What;
}

// However small, a JPEG of more scans than any real picture has is refused
// before it is decoded: each scan is a pass over the whole picture.
TEST_F(TImages, JpegsOfMoreScansThanAPictureHasDoNotLoad)
{
    const uint32_t grey = 0xFF505050u;
    const int index = List.AddFromFile(Write("most.jpg", JpegOfScans(21, 13, 0x50, pictures::MaxJpegScans)));
    ASSERT_EQ(index, 0) << List.LastError;
    List.CreateTextures(H.Screen);
    Frame([&] { List.Item(index)->Draw(H.Screen, 0, 0, 0); });
    EXPECT_EQ(At(10, 6), grey);

    const std::string path = Write("more.jpeg", JpegOfScans(21, 13, 0x50, pictures::MaxJpegScans + 1));
    EXPECT_EQ(List.AddFromFile(path), -1);
    const std::string says = std::to_string(pictures::MaxJpegScans + 1) + " scans, more than the " +
                             std::to_string(pictures::MaxJpegScans);
    EXPECT_NE(List.LastError.find(says), std::string::npos) << List.LastError;
    EXPECT_NE(List.LastError.find(path), std::string::npos) << List.LastError;
    EXPECT_EQ(List.Count(), 1);
}

// The decoder agrees: each of these decodes at the size its header gives.
TEST_F(TImages, PicturesDecodeAtTheSizeTheirHeaderGives)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        uint32_t Centre;   // the pixel in the middle
    };
    std::string pngAfterChunk = testpics::EncodePng(TPicture(7, 5, Green));
    pngAfterChunk.insert(8, testpics::PngChunk("prVt", ""));
    const uint32_t grey = 0xFF505050u;
    std::string topDown = testpics::EncodeBmp(TPicture(7, 5, Green));
    // The height is stored in bytes 22..25, low byte first. -5 is 0xFFFFFFFB, so FB goes here and
    // FF into the other three. The picture is all one colour, so the order of its rows cannot
    // change the result.
    topDown[22] = static_cast<char>(-5);
    for (int i = 23; i < 26; ++i)
        topDown[i] = '\xFF';
    // The decoy frame in exif.jpg claims 9000 x 9000, which is over the limit for a side; a reader
    // that took it for the size would refuse the file.
    const TCase cases[] = {
        {"stray.jpg", testpics::EncodeGreyJpeg(21, 13, 0x50, 0xC0, std::string("\x00\x12\xFF\x00", 4)), grey},
        {"filled.jpg", testpics::EncodeGreyJpeg(21, 13, 0x50, 0xC0, "\xFF\xFF" + App0 + "\xFF\xD0\xFF\x01"), grey},
        {"extended.jpeg", testpics::EncodeGreyJpeg(21, 13, 0x50, 0xC1), grey},
        {"progressive.jpg", testpics::EncodeGreyJpeg(21, 13, 0x50, 0xC2), grey},
        {"exif.jpg", testpics::EncodeGreyJpeg(21, 13, 0x50, 0xC0, Segment(0xE1, "Exif" + FrameHeader(0xC0, 9000, 9000))), grey},
        {"chunk.png", pngAfterChunk, Green},
        {"os2.bmp", BmpWithHeader(TPicture(7, 5, Green), 12), Green},
        {"v4.bmp", BmpWithHeader(TPicture(7, 5, Green), 108), Green},
        {"v5.bmp", BmpWithHeader(TPicture(7, 5, Green), 124), Green},
        {"topdown.bmp", topDown, Green},
    };
    for (const TCase& c : cases) {
        // The type is what follows the first dot, so each name may hold just one.
        const std::string type = std::string(c.Name).substr(std::string(c.Name).find('.') + 1);
        long long w = 0, h = 0;
        ASSERT_TRUE(pictures::HeaderSize(type, c.Bytes, w, h)) << c.Name;
        const int index = List.AddFromFile(Write(c.Name, c.Bytes));
        ASSERT_GE(index, 0) << c.Name << ": " << List.LastError;
        TImageListItem* item = List.Item(index);
        EXPECT_EQ(item->Width, w) << c.Name;
        EXPECT_EQ(item->Height, h) << c.Name;
        // Called again on each pass, as the picture just added needs its texture before it can be
        // drawn.
        List.CreateTextures(H.Screen);
        Frame([&] { item->Draw(H.Screen, 0, 0, 0); });
        EXPECT_EQ(At(static_cast<int>(w / 2), static_cast<int>(h / 2)), c.Centre) << c.Name;
    }
}

// Together a list's pictures stay within its limit when it has one.
TEST_F(TImages, PicturesPastTheListsDecodedLimitDoNotLoad)
{
    const std::string twoByTwo = Write("two.png", testpics::EncodePng(TPicture(2, 2)));
    const std::string oneByOne = Write("one.png", testpics::EncodePng(TPicture(1, 1)));
    // Room for exactly three pictures of 2 x 2 at 4 bytes a pixel: 3 * 16 = 48 bytes. The third
    // one fills the limit exactly and is still accepted.
    List.SetDecodedLimit(3 * 2 * 2 * 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(List.AddFromFile(twoByTwo), i) << List.LastError;
    EXPECT_EQ(List.DecodedBytes(), 48);
    // Even one pixel more is too much: 48 + 4 = 52.
    EXPECT_EQ(List.AddFromFile(oneByOne), -1);
    EXPECT_NE(List.LastError.find("1 x 1 pixels, past the"), std::string::npos) << List.LastError;
    // Removing a picture gives its 16 bytes back, so another of the same size fits again. The
    // items behind it move up, so the new one gets index 2.
    List.Remove(0);
    EXPECT_EQ(List.AddFromFile(twoByTwo), 2) << List.LastError;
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
    // The pairs 4096 / 4097 and limit / limit + 1 pin the last accepted value on each side. 20000
    // x 20000 at 4 bytes a pixel would take 1.6 GB, so those files have to be refused from the
    // header. legal.jpeg passes the size check and fails only in the decoder, which its message
    // proves.
    const TCase cases[] = {
        {"wide.png", testpics::EncodePng(TPicture(4096, 1)), nullptr},
        {"tall.png", testpics::EncodePng(TPicture(1, 4096)), nullptr},
        {"wider.png", testpics::EncodePng(TPicture(4097, 1)), "4097 x 1 pixels"},
        {"taller.png", testpics::EncodePng(TPicture(1, 4097)), "1 x 4097 pixels"},
        {"claims.png", testpics::PngClaiming(20000, 20000), "20000 x 20000 pixels"},
        {"behind.png", testpics::PngClaiming(20000, 20000).insert(8, testpics::PngChunk("prVt", "")), "20000 x 20000 pixels"},
        {"claims.jpg", JpegClaiming(20000, 20000), "20000 x 20000 pixels"},
        // A stray byte or fill bytes do not hide the size from the reader.
        {"stray.jpg", Soi + std::string(1, '\0') + JpegClaiming(20000, 20000).substr(2), "20000 x 20000 pixels"},
        {"filled.jpg", Soi + "\xFF\xFF" + JpegClaiming(20000, 20000).substr(2), "20000 x 20000 pixels"},
        {"progressive.jpg", Soi + App0 + FrameHeader(0xC2, 20000, 20000) + Eoi, "20000 x 20000 pixels"},
        // Without a size there is nothing to judge: refused undecoded.
        {"sizeless.jpg", Soi + App0 + Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)), "size cannot be read"},
        {"legal.jpeg", JpegClaiming(4096, 4096), "does not decode"},   // on to the decoder
        {"wide.bmp", testpics::EncodeBmp(TPicture(4096, 1)), nullptr},
        {"wider.bmp", testpics::EncodeBmp(TPicture(4097, 1)), "4097 x 1 pixels"},
        {"claims.bmp", BmpClaiming(20000, -20000), "20000 x 20000 pixels"},
        {"full.png", testpics::PadPng(small, limit), nullptr},
        {"over.png", testpics::PadPng(small, limit + 1), "16 MB"},
    };
    // Counts the pictures accepted so far, which is also the index the next one must get. Refused
    // files must not use up an index.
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
    // Growing the file leaves a valid small PNG at its start, so only the file's length can be the
    // reason for the refusal.
    std::filesystem::resize_file(huge, 800u << 20);
    EXPECT_EQ(List.AddFromFile(huge), -1);
    EXPECT_NE(List.LastError.find("16 MB"), std::string::npos) << List.LastError;
    EXPECT_EQ(List.Count(), loaded);
}
