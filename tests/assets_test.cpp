// The generated pictures, sounds, music and exit screen, read the way the game
// reads them: every name the game asks for is there with enough tiles, the
// pictures placed by the program fit where it puts them, and every sound and
// module loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/OmegaImageList.h"
#include "platform/OmegaSound.h"
#include "shell/Share.h"
#include "support/PlatformHarness.h"

namespace {

// Paths are formed by appending a suffix that begins with a slash, so the directory needs no
// trailing one. The fixture at the end of the tests makes this same directory the current one and
// uses relative names instead.
const std::string kGame = KESTRUN_GAME_DIR;

// Returns the whole file as bytes. A file that cannot be opened gives an empty string rather than
// an error, so a missing file shows up in the caller's own checks: the wave size, the listing's
// counts or the shortcut's first line.
std::string ReadAll(const std::string& path)
{
    // Binary mode keeps carriage returns and byte offsets as they are on disk. The shortcut test
    // compares "\r\n" literally, and the wave and module readers go by fixed offsets.
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Loads both picture lists once for all tests of the suite, since they are shared through static
// members. Tests must treat the lists as read-only: a change made in one would be seen by those
// that run after it.
class GeneratedPictures : public ::testing::Test {
protected:
    // The load results are only recorded here. SetUp asserts them, so a failed load is reported by
    // each test together with the list's own error text.
    static void SetUpTestSuite()
    {
        Menu = new TOmegaImageList;
        Race = new TOmegaImageList;
        MenuLoaded = Menu->LoadFromFile(kGame + "/Data/data1.oil");
        RaceLoaded = Race->LoadFromFile(kGame + "/Data/data2.oil");
    }
    static void TearDownTestSuite()
    {
        delete Menu;
        delete Race;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, which is why the
        // tests can use both lists without asking again whether they loaded.
        ASSERT_TRUE(MenuLoaded) << Menu->LastError;
        ASSERT_TRUE(RaceLoaded) << Race->LastError;
    }
    // 'm' picks the menu list and any other character the race list, so a mistyped letter in a
    // table below is looked up among the race pictures.
    static TOmegaImageList& List(char which) { return which == 'm' ? *Menu : *Race; }

    static TOmegaImageList* Menu;
    static TOmegaImageList* Race;
    static bool MenuLoaded, RaceLoaded;
};
TOmegaImageList* GeneratedPictures::Menu = nullptr;
TOmegaImageList* GeneratedPictures::Race = nullptr;
bool GeneratedPictures::MenuLoaded = false;
bool GeneratedPictures::RaceLoaded = false;

// Every picture the game finds by name, in the menu ('m') or race ('r') list, with the tiles it uses.
struct Need {
    // The list is part of the key because a name can stand in both: "undermenu" needs two tiles in
    // the menu list and one in the race list.
    char list;
    const char* name;
    // A minimum, not an exact count. Tiles are numbered from 0, so 7 for "biker1" means that tiles
    // 0 to 6 must exist.
    int tiles;
};
const Need kNeeded[] = {
    {'m', "mainback", 2}, {'m', "undermenu", 2}, {'m', "mousecursor", 6}, {'m', "ec", 2},
    {'m', "logo_loading", 1}, {'m', "logo_wait", 1}, {'m', "loading", 1}, {'m', "light1", 1},
    {'m', "light2", 1}, {'m', "chooseline", 1},
    {'m', "scr_add", 1}, {'m', "scr_help", 1}, {'m', "scr_help2", 1}, {'m', "scr_help3", 1},
    {'m', "scr_help4", 1}, {'m', "scr_opt", 1}, {'m', "scr_hiscr", 1}, {'m', "scr_clearhiscr", 1},
    {'m', "scr_ExitTheGame", 1}, {'m', "scr_change", 1}, {'m', "scr_delete", 1},
    {'m', "b_stgame", 2}, {'m', "b_opt", 2}, {'m', "b_help", 2}, {'m', "b_hiscr", 2},
    {'m', "b_visit", 2}, {'m', "b_exit", 2}, {'m', "b_logo", 2}, {'m', "b_presshere", 2},
    {'m', "b_back", 2}, {'m', "b_next", 2}, {'m', "b_prev", 2}, {'m', "b_yes", 2}, {'m', "b_no", 2},
    {'m', "b_apply", 2}, {'m', "b_cancel", 2}, {'m', "b_clrhiscr", 2}, {'m', "b_viewwhiscr", 2},
    {'m', "b_on", 2}, {'m', "b_off", 2}, {'m', "b_menuleft", 2}, {'m', "b_menuright", 2},
    {'m', "opt_bar", 2}, {'m', "Edit", 1}, {'m', "e_name", 1},
    {'m', "b_add", 3}, {'m', "b_up", 3}, {'m', "b_down", 3}, {'m', "b_delete", 3}, {'m', "b_back2", 3},
    {'m', "b_select", 3},

    {'r', "undermenu", 1}, {'r', "scr_exitgame", 1}, {'r', "scr_gameover", 1}, {'r', "scr_timesup", 1},
    {'r', "scr_raceover", 1}, {'r', "scr_yourscore", 1}, {'r', "scr_send", 1},
    {'r', "b_yes1", 2}, {'r', "b_no1", 2}, {'r', "bro_next", 2},
    {'r', "biker1", 7}, {'r', "biker2", 7}, {'r', "biker3", 7}, {'r', "biker4", 7}, {'r', "biker5", 7},
    {'r', "biker_fall", 10},
    {'r', "car1", 5}, {'r', "car2", 5}, {'r', "car3", 5}, {'r', "car4", 5}, {'r', "car5", 5},
    {'r', "trucks", 4}, {'r', "policecar", 2}, {'r', "plamya1", 9}, {'r', "policelights", 2},
    {'r', "arrows", 3}, {'r', "groundpoint", 1}, {'r', "enemyline", 1}, {'r', "fline", 1},
    {'r', "zapravka", 1},
    {'r', "trees1_1", 6}, {'r', "trees2_1", 6}, {'r', "trees3_1", 6}, {'r', "trees1_2", 6},
    {'r', "trees2_2", 6}, {'r', "trees3_2", 6},
    {'r', "r_str", 1}, {'r', "r_str2", 1}, {'r', "r_str3", 1}, {'r', "r_str1-2", 1}, {'r', "r_str2-1", 1},
    {'r', "r_str1-3", 1}, {'r', "r_str3-1", 1},
    {'r', "wall1", 1}, {'r', "wall2", 1}, {'r', "razdel", 2}, {'r', "back1", 1}, {'r', "back2", 1},
    {'r', "back3", 1},
    {'r', "luga", 1}, {'r', "kolodec1", 1}, {'r', "kolodec2", 1}, {'r', "bomb", 1}, {'r', "shipi", 1},
    {'r', "barier", 5}, {'r', "boxes", 5}, {'r', "boxes2", 5}, {'r', "mark", 6}, {'r', "can1", 6},
    {'r', "can2", 6},
    {'r', "money", 8}, {'r', "shotgun", 8}, {'r', "rifle", 8}, {'r', "bazooka", 8}, {'r', "repair", 8},
    {'r', "life", 8}, {'r', "oil", 8}, {'r', "shield", 8},
    {'r', "pula1", 1}, {'r', "pula1_2", 1}, {'r', "pula1_3", 1}, {'r', "pula2", 1}, {'r', "pula2_2", 1},
    {'r', "pula2_3", 1},
    {'r', "dim", 5}, {'r', "explose1", 10}, {'r', "explose2", 10}, {'r', "explose3", 10}, {'r', "smoke", 1},
    {'r', "firesmoke", 1}, {'r', "fire1", 3}, {'r', "fire2", 3}, {'r', "fire3", 3}, {'r', "fire4", 3},
    {'r', "speeder", 1}, {'r', "speeder_under", 1}, {'r', "healthbar", 1}, {'r', "fuelbar", 1},
    {'r', "speedarrow", 1}, {'r', "backlight", 1}, {'r', "fuellamp", 1}, {'r', "panelshield", 1},
    {'r', "panelweapones", 4}, {'r', "r_s_g", 3},
};

TEST_F(GeneratedPictures, EveryPictureTheGameAsksForExistsWithEnoughTiles)
{
    for (const Need& n : kNeeded) {
        // Adds the list letter and name, such as "m mainback", to any failure below; without it a
        // failure in the loop would not tell which entry it came from.
        SCOPED_TRACE(std::string(1, n.list) + " " + n.name);
        const TImageListItem* item = List(n.list).Find(n.name);
        // The fatal check guards the reads below and ends the test at the first missing picture,
        // so entries after it are not looked at in that run. The size checks are non-fatal and let
        // the loop go on.
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->TileCount(), n.tiles);
        EXPECT_GT(item->TileWidth, 0);
        EXPECT_GT(item->TileHeight, 0);
    }
}

TEST_F(GeneratedPictures, TheMenuListStartsWithTheFontGrid)
{
    // 109 characters of the game's map, one equal cell each.
    const TImageListItem* grid = Menu->Item(0);
    // The grid is taken by position, not by name: index 0 is the one a bitmap font applies when it
    // is given a list, so another picture placed first would become the font.
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->TileCount(), 109);
    // The picture must divide into whole cells. A width of 35 with cells of 10 would leave 5 px
    // over, and cells would no longer be equal parts of the picture.
    EXPECT_EQ(grid->Width % grid->TileWidth, 0);
    EXPECT_EQ(grid->Height % grid->TileHeight, 0);
}

// Sizes the program relies on: the screen's backdrops, the dialog panels, the pieces
// stacked 300 px apart, the bars it crops, and pictures sized by their role.
TEST_F(GeneratedPictures, SizesThePlacementsRelyOn)
{
    // Both ends of each range are allowed. Equal ends demand one exact size, and 9999 stands for
    // no practical upper limit, as for the height of "back1".
    struct Size {
        char list;
        const char* name;
        int min_w, max_w, min_h, max_h;
    };
    const Size sizes[] = {
        {'m', "mainback", 800, 800, 600, 600},      {'m', "undermenu", 800, 800, 600, 600},
        {'r', "undermenu", 800, 800, 600, 600},     {'r', "back1", 800, 800, 1, 9999},
        {'r', "back2", 800, 800, 1, 9999},          {'r', "back3", 800, 800, 1, 9999},
        {'m', "loading", 1, 198, 1, 66},            {'m', "opt_bar", 120, 120, 20, 20},
        {'r', "fline", 500, 9999, 16, 9999},        {'r', "healthbar", 90, 110, 8, 12},
        {'r', "fuelbar", 90, 110, 8, 12},
        // The bike's own collision quad is laid out for a picture of this size.
        {'r', "biker1", 60, 60, 85, 85},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::string(1, s.list) + " " + s.name);
        const TImageListItem* item = List(s.list).Find(s.name);
        ASSERT_NE(item, nullptr);
        // The limits apply to one tile, not to the whole picture: "mainback" has at least two
        // tiles, and each of them has to be 800 x 600.
        EXPECT_GE(item->TileWidth, s.min_w);
        EXPECT_LE(item->TileWidth, s.max_w);
        EXPECT_GE(item->TileHeight, s.min_h);
        EXPECT_LE(item->TileHeight, s.max_h);
    }
    for (const char* panel : {"scr_add", "scr_help", "scr_help2", "scr_help3", "scr_help4", "scr_opt", "scr_hiscr",
                              "scr_clearhiscr", "scr_ExitTheGame", "scr_change", "scr_delete"}) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(Menu->Find(panel)->TileWidth, 468);
        EXPECT_EQ(Menu->Find(panel)->TileHeight, 272);
    }
    for (const char* panel : {"scr_exitgame", "scr_gameover", "scr_timesup", "scr_raceover", "scr_yourscore",
                              "scr_send"}) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(Race->Find(panel)->TileWidth, 468);
        EXPECT_EQ(Race->Find(panel)->TileHeight, 272);
    }
    // The height has to be exact because of the 300 px step: a piece of 299 would leave a gap of
    // one pixel before the next, and one of 301 would lie over its neighbour.
    for (const char* piece : {"r_str", "r_str2", "r_str3", "r_str1-2", "r_str2-1", "r_str1-3", "r_str3-1"}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Race->Find(piece)->TileHeight, 300);
    }
    // The firing pictures and the fall are shown in place of the bike with its quad.
    for (const char* bike : {"biker2", "biker3", "biker4", "biker5", "biker_fall"}) {
        SCOPED_TRACE(bike);
        EXPECT_EQ(Race->Find(bike)->TileWidth, Race->Find("biker1")->TileWidth);
        EXPECT_EQ(Race->Find(bike)->TileHeight, Race->Find("biker1")->TileHeight);
    }
    // Only the upper limit is set here; that the shots are at least one pixel wide and high
    // follows from the test of the needed pictures.
    for (const char* shot : {"pula1", "pula1_2", "pula1_3", "pula2", "pula2_2", "pula2_3"}) {
        SCOPED_TRACE(shot);
        EXPECT_LE(Race->Find(shot)->TileWidth, 12);
        EXPECT_LE(Race->Find(shot)->TileHeight, 12);
    }
}

TEST_F(GeneratedPictures, BackdropsAreOpaqueAndSpritesSeeThrough)
{
    // Only tile 1 of this picture is held to being opaque, while the menu's "undermenu" below must
    // be opaque in both of its tiles.
    EXPECT_TRUE(Menu->Find("mainback")->TileOpaque(1));
    for (int t = 0; t < 2; ++t)
        EXPECT_TRUE(Menu->Find("undermenu")->TileOpaque(t)) << t;
    for (const char* back : {"back1", "back2", "back3"})
        EXPECT_TRUE(Race->Find(back)->TileOpaque(0)) << back;
    // The race's dimming layer lets the race show through.
    EXPECT_FALSE(Race->Find("undermenu")->TileOpaque(0));
    // Things that lie over other things show what is under their outline.
    for (const char* sprite : {"biker1", "car1", "trucks", "policecar", "trees1_1", "r_str3", "r_str1-3",
                               "wall1", "razdel", "zapravka", "luga", "money", "explose2", "speeder"}) {
        // Tile 0 stands for the whole picture here; the other tiles of "biker1" or "trees1_1" are
        // not examined.
        SCOPED_TRACE(sprite);
        EXPECT_FALSE(Race->Find(sprite)->TileOpaque(0));
    }
}

// A button or field at its screen position, sized by its picture.
struct Placed {
    char list;
    const char* name;
    // The top left corner in screen pixels. The right and bottom edges come from adding the
    // picture's tile size, so a redrawn picture of another size changes the outcome without a
    // change to the table.
    int x, y;
};
struct Screen {
    // Labels failures, but is also compared with "dashboard" in the test below. Renaming that
    // entry would make the overlap check apply to it.
    const char* what;
    std::vector<Placed> parts;
};

// Controls are grouped by screen because overlap matters only between those shown together. A
// picture may come back elsewhere at another place: "b_back" is at 348, 361 in the help and at
// 260, 362 in the high scores.
const Screen kScreens[] = {
    {"main menu",
     {{'m', "b_stgame", 163, 152}, {'m', "b_opt", 54, 199}, {'m', "b_help", 16, 253}, {'m', "b_hiscr", 16, 311},
      {'m', "b_visit", 54, 367}, {'m', "b_exit", 163, 415}, {'m', "b_logo", 290, 510},
      {'m', "b_presshere", 608, 550}}},
    {"help", {{'m', "b_back", 348, 361}, {'m', "b_next", 455, 361}, {'m', "b_prev", 198, 361}}},
    {"exit question", {{'m', "b_yes", 252, 339}, {'m', "b_no", 404, 339}}},
    {"options",
     {{'m', "b_apply", 294, 364}, {'m', "b_cancel", 407, 364}, {'m', "b_on", 552, 200}, {'m', "b_menuleft", 433, 295},
      {'m', "b_menuright", 571, 295}, {'m', "b_off", 552, 236}, {'m', "Edit", 394, 330},
      {'m', "opt_bar", 451, 295}}},
    {"high scores", {{'m', "b_clrhiscr", 408, 379}, {'m', "b_viewwhiscr", 391, 362}, {'m', "b_back", 260, 362}}},
    {"clear question", {{'m', "b_yes", 252, 339}, {'m', "b_no", 404, 339}}},
    {"name entry", {{'m', "b_add", 354, 363}, {'m', "e_name", 280, 260}}},
    {"profile list",
     {{'m', "b_up", 566, 238}, {'m', "b_down", 566, 288}, {'m', "b_add", 297, 361}, {'m', "b_delete", 404, 361},
      {'m', "b_back2", 188, 361}, {'m', "b_select", 511, 361}}},
    {"delete question", {{'m', "b_yes", 247, 349}, {'m', "b_no", 403, 349}}},
    {"race exit menu", {{'r', "b_no1", 404, 339}, {'r', "b_yes1", 252, 339}}},
    {"race over", {{'r', "bro_next", 349, 356}}},
    {"your score", {{'r', "bro_next", 343, 349}}},
    {"dashboard",
     {{'r', "speeder", 451, 471}, {'r', "healthbar", 677, 574}, {'r', "fuelbar", 683, 488},
      {'r', "panelweapones", 487, 511}, {'r', "panelshield", 509, 532}}},
};

TEST_F(GeneratedPictures, ButtonsOfOneScreenDoNotOverlapAndStayOnScreen)
{
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        for (size_t i = 0; i < s.parts.size(); ++i) {
            const Placed& a = s.parts[i];
            const TImageListItem* pa = List(a.list).Find(a.name);
            ASSERT_NE(pa, nullptr) << a.name;
            EXPECT_GE(a.x, 0) << a.name;
            // Touching the border is allowed, as the sum is the first pixel past the picture.
            // "b_presshere" at 608, 550 may thus be up to 192 wide and 50 high.
            EXPECT_LE(a.x + pa->TileWidth, 800) << a.name;
            EXPECT_LE(a.y + pa->TileHeight, 600) << a.name;
            // The label is turned into a string so that its text is compared, not its address. The
            // step comes after the border checks, so the dashboard's pieces are still tested for
            // staying on screen.
            if (std::string(s.what) == "dashboard")
                continue;  // its pieces lie over the panel on purpose
            // Starting at i + 1 compares each pair once and no control with itself; the eight
            // controls of the main menu give 28 pairs.
            for (size_t j = i + 1; j < s.parts.size(); ++j) {
                const Placed& b = s.parts[j];
                const TImageListItem* pb = List(b.list).Find(b.name);
                ASSERT_NE(pb, nullptr) << b.name;
                // Two rectangles are apart when one ends before the other begins along either
                // axis, and edges that merely touch count as apart. In "exit question" both
                // buttons have y 339, so only x can separate them: "b_yes" at 252 may be at most
                // 152 wide, as "b_no" starts at 404.
                bool apart = a.x + pa->TileWidth <= b.x || b.x + pb->TileWidth <= a.x ||
                             a.y + pa->TileHeight <= b.y || b.y + pb->TileHeight <= a.y;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
    }
}

TEST_F(GeneratedPictures, TheListingDescribesEveryPicture)
{
    std::istringstream lines(ReadAll(std::string(KESTRUN_ASSETS_DIR) + "/listing.txt"));
    int counted[2] = {0, 0};
    std::string list, name;
    int tiles, w, h;
    // Each record is five fields separated by white space, so a picture's name cannot contain a
    // space. Reading stops at the end or at the first record that does not parse; in the latter
    // case the counts below come out short.
    while (lines >> list >> name >> tiles >> w >> h) {
        SCOPED_TRACE(list + " " + name);
        ASSERT_TRUE(list == "data1" || list == "data2");
        const TImageListItem* item = List(list == "data1" ? 'm' : 'r').Find(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(tiles, item->TileCount());
        EXPECT_EQ(w, item->TileWidth);
        EXPECT_EQ(h, item->TileHeight);
        ++counted[list == "data1" ? 0 : 1];
    }
    // The loop proves that what is listed exists; the counts prove the other direction, that no
    // picture is left out, as long as no name is listed twice.
    EXPECT_EQ(counted[0], Menu->Count());
    EXPECT_EQ(counted[1], Race->Count());
}

// ---- sounds and music ------------------------------------------------------------------------

const char* const kSounds[] = {"check1", "check2",  "start",    "finish",  "timesup", "sweep",     "time",
                               "exp",    "coin",    "skid",     "repair",  "horn",    "oil",       "life",
                               "bazooka", "rifle",  "gun",      "shotgun", "pula",    "carcrush",  "death",
                               "shield", "weapon",  "woodbreak", "siren",  "metalbreak"};

TEST(GeneratedSounds, EverySoundAndModuleLoadsThroughThePlatform)
{
    // Declared before the sound object, so it is destroyed after it.
    TPlatformHarness h;
    TOmegaSound3D sound;
    for (const char* s : kSounds)
        sound.AddSound(s, kGame + "/Sounds/" + s + ".wav", 100);
    for (const char* m : {"1", "2", "3"})
        sound.AddModule(m, kGame + "/Sounds/" + m + ".xm");
    // The order matters: names are registered first, this call follows, and only then are the
    // loaded chunks looked at.
    sound.PrepareAudioPaths();
    // Without a device the test is skipped, not failed, because the checks below would then tell
    // nothing about the files. The skip also returns from the test.
    if (sound.Silent())
        GTEST_SKIP() << "no audio device, not even the dummy one";
    for (const char* s : kSounds)
        EXPECT_NE(sound.FindSound(s)->Chunk, nullptr) << s;
    for (const char* m : {"1", "2", "3"}) {
        TModuleListItem* music = sound.FindModule(m);
        // The module is asked whether it is loaded between Play and Stop. Stopping it here keeps
        // it from running on when the next one starts.
        music->Play();
        EXPECT_TRUE(music->Loaded()) << m << ".xm";
        music->Stop();
    }
}

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, which is 44100. The indexing is
// unchecked, so the caller must know that at + 3 lies inside the string.
uint32_t U32(const std::string& d, size_t at)
{
    // Each char goes through uint8_t because a signed char of 0x80 or more would otherwise spread
    // its sign over the upper bits. The last byte is widened to uint32_t before the shift, since
    // shifting it by 24 as an int could reach the sign bit.
    return uint8_t(d[at]) | uint8_t(d[at + 1]) << 8 | uint8_t(d[at + 2]) << 16 | uint32_t(uint8_t(d[at + 3])) << 24;
}
unsigned U16(const std::string& d, size_t at) { return uint8_t(d[at]) | uint8_t(d[at + 1]) << 8; }

TEST(GeneratedSounds, ShortMonoPcmNormalisedWithoutClipping)
{
    for (const char* s : kSounds) {
        SCOPED_TRACE(s);
        const std::string d = ReadAll(kGame + "/Sounds/" + s + ".wav");
        // This must come first and be fatal: the fixed offsets read below run up to byte 43.
        ASSERT_GE(d.size(), 44u);
        ASSERT_EQ(d.substr(0, 4), "RIFF");
        ASSERT_EQ(d.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U16(d, 20), 1u);   // PCM
        EXPECT_EQ(U16(d, 22), 1u);   // mono
        const uint32_t rate = U32(d, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        // Bits per sample. The duration and the peak loop below both count on two bytes per
        // sample.
        EXPECT_EQ(U16(d, 34), 16u);
        // Finding the data chunk at 36 means that the format chunk has its plain 16 bytes and
        // nothing stands between the two, so samples begin at 44.
        ASSERT_EQ(d.substr(36, 4), "data");
        const uint32_t bytes = U32(d, 40);
        // The samples must reach exactly to the end of the file. That lets the peak loop run to
        // d.size() without taking a trailing chunk for sound.
        ASSERT_EQ(d.size(), 44 + bytes);
        // Two bytes per mono sample: at 22050 Hz three seconds are 132300 bytes, and the data must
        // be shorter than that.
        EXPECT_LT(bytes / 2.0 / rate, 3.0) << "seconds";
        int peak = 0;
        // The 16 bits are reinterpreted as signed, so 0xFFFF counts as -1, and widened to int
        // before the absolute value is taken, so that -32768 becomes 32768 instead of overflowing.
        for (size_t i = 44; i + 1 < d.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(U16(d, i)))));
        EXPECT_LT(peak, 32767) << "clips";
        // Integer division gives 10922, so the loudest sample must reach at least 10923, a third
        // of full scale.
        EXPECT_GT(peak, 32767 / 3) << "too quiet to be normalised";
    }
}

// The module's header, its patterns' lengths and how long its order list plays.
struct ModuleInfo {
    int channels = 0, patterns = 0, instruments = 0;
    double seconds = 0;
};

// Walks an XM file by its fixed header offsets and then from pattern to pattern. The checks inside
// are non-fatal because the framework's fatal ones need a function that returns void.
ModuleInfo ReadModule(const std::string& d)
{
    ModuleInfo info;
    EXPECT_EQ(d.substr(0, 17), "Extended Module: ");
    EXPECT_EQ(U16(d, 58), 0x0104u);
    // The header size is counted from the field itself at offset 60. With the usual 276 the first
    // pattern starts at 336.
    const size_t header = 60 + U32(d, 60);
    const unsigned orders = U16(d, 64);
    info.channels = U16(d, 68);
    info.patterns = U16(d, 70);
    info.instruments = U16(d, 72);
    const unsigned speed = U16(d, 76), bpm = U16(d, 78);
    std::vector<unsigned> rows;
    size_t at = header;
    for (int p = 0; p < info.patterns; ++p) {
        rows.push_back(U16(d, at + 5));
        // Steps to the next pattern: its header length, which includes the length field, plus the
        // size of the packed notes stored 7 bytes in. The row count has to be read before this
        // moves on.
        at += U32(d, at) + U16(d, at + 7);
    }
    // The order list starts at byte 80, and a pattern played twice counts twice. A row lasts speed
    // ticks of 2.5 / bpm seconds: 64 rows at speed 6 and 125 bpm take 7.68 s. Only the starting
    // speed and tempo are used, not changes made inside patterns. An order naming a pattern that
    // does not exist makes at() throw, which fails the test.
    for (unsigned o = 0; o < orders; ++o)
        info.seconds += rows.at(uint8_t(d[80 + o])) * speed * 2.5 / bpm;
    return info;
}

TEST(GeneratedMusic, EachModulePlaysHalfAMinuteBeforeItLoops)
{
    for (const char* m : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string(m) + ".xm");
        ModuleInfo info = ReadModule(ReadAll(kGame + "/Sounds/" + m + ".xm"));
        EXPECT_GE(info.channels, 4);
        EXPECT_GE(info.patterns, 3);
        EXPECT_GE(info.instruments, 3);
        // With patterns of 7.68 s, as in the usual case of 64 rows at speed 6 and 125 bpm, four
        // orders are enough at 30.72 s and three are not.
        EXPECT_GE(info.seconds, 30.0);
    }
}

// ---- the exit screen and the shortcuts ---------------------------------------------------------

class InGameDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown; otherwise tests run later would resolve relative paths from the game's
        // directory.
        Old = std::filesystem::current_path();
        std::filesystem::current_path(kGame);
    }
    void TearDown() override { std::filesystem::current_path(Old); }
    std::filesystem::path Old;
};

TEST_F(InGameDir, TheSampleExitScreenReadsWithEveryFileItNames)
{
    TShareScreen screen;
    // The screen's settings come from the text, while the pictures it names are opened further
    // down by relative path. That is why the test needs the game's directory to be current.
    screen.ReadConfig(ReadAll("wdata/config.ini"));
    ASSERT_TRUE(screen.Enabled);
    EXPECT_GE(screen.ButtonCount, 2);
    ASSERT_NE(screen.ExitButton(), nullptr);
    EXPECT_EQ(screen.ExitButton()->Action, "exit");
    // By the message, 400 counts make five seconds, so the countdown runs at 80 counts a second.
    EXPECT_EQ(screen.Countdown, 400) << "five seconds";
    TPlatformHarness h;
    TOmegaImageList pictures;
    EXPECT_GE(pictures.AddFromFile(screen.BackgroundFile), 0) << pictures.LastError;
    // The buttons form a linked list that ends in null. A picture is needed for all three states
    // of each button, and a negative index from AddFromFile marks one that did not load.
    for (share::TButton* b = screen.FirstButton; b; b = b->Next)
        for (const std::string& file : {b->NormalFile, b->HoverFile, b->DisabledFile})
            EXPECT_GE(pictures.AddFromFile(file), 0) << file << ": " << pictures.LastError;
}

TEST_F(InGameDir, ShortcutsBesideTheGamePointAtPlaceholders)
{
    for (const char* file : {"website.url", "moregames.url", "wdata/games.url", "wdata/site.url"}) {
        SCOPED_TRACE(file);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A missing file reads as empty and gives npos, which fails as well.
        EXPECT_EQ(ReadAll(file).rfind("[InternetShortcut]\r\nURL=https://example.com/", 0), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists("play.url")) << "nothing is opened when the game ends";
}

} // namespace
