// What every menu screen is made of: the screen pictures, the pointer, the
// glints and the selection bar, the GUI builder, the text field and its
// caret, the two frame drawings, the leave steps and the interface sounds.
// The form here is the real TForm1 on the dummy drivers with small pictures
// of its own, set up as start-up sets it up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/MenuDecorations.h"
#include "menus/MenuFrame.h"
#include "menus/MenuScreens.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "support/GameDriver.h"
#include "support/PlatformHarness.h"
#include "support/TestPictures.h"

namespace {

constexpr uint32_t kBackTile0 = 0xFF202020, kBackTile1 = 0xFF404040;
constexpr uint32_t kButtonNormal = 0xFFC00000, kButtonHover = 0xFF00C000;
constexpr uint32_t kRaceUnder = 0xFF000080;
constexpr uint32_t kQuestion = 0xFF909090, kScreenTest = 0xFF606060;

uint32_t CursorTileColor(int tile) { return 0xFFFF0000u | static_cast<uint32_t>(tile * 40); }

testpics::TItem Tiles(const std::string& name, int tileW, int tileH, const std::vector<uint32_t>& colors)
{
    testpics::TPicture p(tileW * static_cast<int>(colors.size()), tileH);
    for (size_t i = 0; i < colors.size(); ++i) p.Fill(static_cast<int>(i) * tileW, 0, tileW, tileH, colors[i]);
    return {name, tileW, tileH, testpics::EncodePng(p)};
}

std::string MenuPictures()
{
    std::vector<uint32_t> cursor;
    for (int i = 0; i < 6; ++i) cursor.push_back(CursorTileColor(i));
    return testpics::ImageList({
        Tiles("mousecursor", 12, 16, cursor),
        Tiles("undermenu", 100, 100, {kBackTile0, kBackTile1}),
        Tiles("mainback", 100, 100, {0xFF303030, 0xFF505050}),
        Tiles("light1", 8, 8, {0xFFFFFFC0}),
        Tiles("light2", 6, 6, {0xFFFFFFC0}),
        Tiles("chooseline", 270, 13, {0xFFFF8080}),
        Tiles("b_one", 60, 30, {kButtonNormal, kButtonHover, 0xFF808080}),
        Tiles("b_two", 40, 20, {kButtonNormal, kButtonHover}),
        Tiles("e_name", 240, 40, {0xFFE0E0E0}),
        Tiles("scr_test", 200, 100, {kScreenTest}),
        Tiles("scr_clearhiscr", 200, 100, {kQuestion}),
        Tiles("scr_ExitTheGame", 200, 100, {kQuestion}),
        Tiles("scr_delete", 200, 100, {kQuestion}),
    });
}

std::string RacePictures()
{
    return testpics::ImageList({
        Tiles("undermenu", 100, 100, {kRaceUnder}),
        Tiles("scr_test", 120, 60, {0xFF707070}),
    });
}

// Records what the sprite engine does with it.
class TLogSprite : public TSprite {
public:
    TLogSprite(TOmegaSprite& engine, std::vector<std::string>& log, std::string tag, int z)
        : TSprite(engine), Log(log), Tag(std::move(tag))
    {
        Z = z;
    }
    ~TLogSprite() override { Log.push_back("free " + Tag); }
    void DoMove(double) override { Log.push_back("move " + Tag); }
    void Draw() override { Log.push_back("draw " + Tag); }
    std::vector<std::string>& Log;
    std::string Tag;
};

class MenuFoundation : public THeadlessEnvironment, public ::testing::Test {
protected:
    void SetUp() override
    {
        Application.SetClock(&Clock);
        Form = std::make_unique<TForm1>();
        TForm1& f = *Form;
        ASSERT_TRUE(f.OmegaImageList1.LoadFromMemory(MenuPictures(), "menu.oil")) << f.OmegaImageList1.LastError;
        ASSERT_TRUE(f.GameImageList.LoadFromMemory(RacePictures(), "race.oil")) << f.GameImageList.LastError;
        f.OmegaGUI1.Activate();
        ASSERT_TRUE(f.OmegaScreen1.Initialize(f)) << f.OmegaScreen1.LastError;
        f.OmegaImageList1.CreateTextures(f.OmegaScreen1);
        f.GameImageList.CreateTextures(f.OmegaScreen1);
        f.FGUIList = new TOmegaGUIList(f.OmegaGUI1);
        Cursor = new TCursor(f.OmegaSprite1);
    }
    void TearDown() override
    {
        Form.reset();
        Application.SetClock(nullptr);
    }

    void MoveMouse(int x, int y)
    {
        Application.InjectMouseMove(x, y);
        Application.ProcessEvents();
    }
    void Click(int x, int y)
    {
        Application.InjectMouseButton(TMouseButton::mbLeft, x, y, true);
        Application.InjectMouseButton(TMouseButton::mbLeft, x, y, false);
        Application.ProcessEvents();
    }
    uint32_t Pixel(int x, int y) { return Form->OmegaScreen1.LastFramePixel(x, y); }

    TManualClock Clock;
    std::vector<std::string> Log;   // outlives the form, which frees the logging sprites
    std::unique_ptr<TForm1> Form;
};

} // namespace

// ---- Screen pictures ----

TEST_F(MenuFoundation, ScreenPicturesTakeTheirListsPicture)
{
    TForm1& f = *Form;
    auto* menu = new TMenuScreen(f.OmegaSprite1, 166, 164, 20, "scr_test", "scrTest", 255, true);
    auto* race = new TGameMenuScreen(f.OmegaSprite1, 166.5, 164, 2000, "scr_test", "overlay", 128, false);
    EXPECT_EQ(menu->Image, f.OmegaImageList1.Find("scr_test"));
    EXPECT_EQ(menu->Width, 200);
    EXPECT_EQ(menu->Height, 100);
    EXPECT_EQ(race->Image, f.GameImageList.Find("scr_test"));
    EXPECT_EQ(race->Width, 120);
    EXPECT_FLOAT_EQ(race->X, 166.5f);
    EXPECT_EQ(race->Z, 2000);
    EXPECT_EQ(race->Name, "overlay");
    EXPECT_EQ(race->Alpha, 128);
    EXPECT_FALSE(race->Visible);
    EXPECT_EQ(race->PatternIndex, 0);
    EXPECT_EQ(f.OmegaSprite1.Find("scrTest"), menu);
}

// ---- The pointer ----

TEST_F(MenuFoundation, PointerShowsEachTileForFiveFramesAndWraps)
{
    ASSERT_NE(Cursor, nullptr);
    EXPECT_EQ(Cursor->Name, "cursor");
    EXPECT_EQ(Cursor->Z, 90000);
    EXPECT_EQ(Cursor->Width, 12);
    EXPECT_EQ(Cursor->Height, 16);
    EXPECT_EQ(Cursor->FrameCount, 1);
    std::vector<int> tiles;
    for (int i = 0; i < 36; ++i) {
        Cursor->DoMove(0);
        tiles.push_back(Cursor->PatternIndex);
    }
    const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3,
                                       3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(tiles, expected);
}

TEST_F(MenuFoundation, PointerHotSpotIsTheMouseInClientCoordinates)
{
    // The same in a window and in full screen: no frame offsets, no tile height.
    for (bool full : {false, true}) {
        Form->OmegaScreen1.SetFullScreen(full);
        MoveMouse(321, 234);
        Cursor->DoMove(0);
        EXPECT_FLOAT_EQ(Cursor->X, 321) << full;
        EXPECT_FLOAT_EQ(Cursor->Y, 234) << full;
        MoveMouse(0, 599);
        Form->DrawMenuFrame("undermenu", 0);
        EXPECT_FLOAT_EQ(Cursor->X, 0) << full;
        EXPECT_FLOAT_EQ(Cursor->Y, 599) << full;
    }
    Form->OmegaScreen1.SetFullScreen(false);
    // A new pointer starts where the mouse is.
    MoveMouse(50, 60);
    auto* second = new TCursor(Form->OmegaSprite1);
    EXPECT_FLOAT_EQ(second->X, 50);
    EXPECT_FLOAT_EQ(second->Y, 60);
}

// ---- Glints and the selection bar ----

TEST_F(MenuFoundation, GlintsDrawTheirPausesInCreationOrder)
{
    rtl::RandSeed = 4242;
    const int p1 = 200 + Random(200), p2 = 200 + Random(200);
    rtl::RandSeed = 4242;
    auto* a = new TLight(Form->OmegaSprite1, 376, 353, 0);
    auto* b = new TLight(Form->OmegaSprite1, 403, 370, 1);
    EXPECT_EQ(a->Pause, p1);
    EXPECT_EQ(b->Pause, p2);
    EXPECT_EQ(a->Image, Form->OmegaImageList1.Find("light1"));
    EXPECT_EQ(b->Image, Form->OmegaImageList1.Find("light2"));
    EXPECT_EQ(b->Width, 6);
    EXPECT_EQ(a->Name, "light");
    EXPECT_EQ(a->Z, 149);
    EXPECT_EQ(a->Alpha, 0);
    EXPECT_FLOAT_EQ(b->X, 403);
    EXPECT_FLOAT_EQ(b->Y, 370);
}

TEST_F(MenuFoundation, GlintTimelineForAFixedPause)
{
    auto* light = new TLight(Form->OmegaSprite1, 0, 0, 0);
    const int P = 250;
    light->Pause = P;
    std::vector<int> alpha(1, 0);   // alpha[k]: after update k
    for (int k = 1; k <= 2 * (P + 512); ++k) {
        light->DoMove(0);
        alpha.push_back(light->Alpha);
    }
    struct Point {
        int Update, Alpha;
    };
    const Point timeline[] = {
        {P, 0},             // the pause
        {P + 1, 1},         // fading in
        {P + 255, 255},     // top reached
        {P + 256, 255},     // held one update while turning
        {P + 257, 254},     // fading out
        {P + 511, 0},       // bottom reached
        {P + 512 + P, 0},   // P + 1 more updates at 0
        {P + 512 + P + 1, 1},   // the next cycle, P + 512 updates later
        {2 * (P + 512), 0},
    };
    for (const Point& p : timeline) EXPECT_EQ(alpha[p.Update], p.Alpha) << "update " << p.Update;
    for (int k = 1; k <= P; ++k) ASSERT_EQ(alpha[k], 0) << k;
}

TEST_F(MenuFoundation, SelectionBarPulsesAndFollowsTheMenuLine)
{
    rtl::RandSeed = 99;
    const int start = 100 + Random(100);
    rtl::RandSeed = 99;
    auto* bar = new TChooseLine(Form->OmegaSprite1, 259, 222);
    EXPECT_EQ(bar->Alpha, start);
    EXPECT_EQ(bar->Name, "chooseline");
    EXPECT_EQ(bar->Z, 610);
    EXPECT_EQ(bar->Width, 270);

    bar->Alpha = 103;
    std::vector<int> seen;
    for (int i = 0; i < 70; ++i) {
        bar->DoMove(0);
        seen.push_back(bar->Alpha);
    }
    // Up by 5 to 253, one frame turning, down by 5 to 98, one frame turning, up again.
    EXPECT_EQ(seen[0], 108);
    EXPECT_EQ(seen[29], 253);
    EXPECT_EQ(seen[30], 253);
    EXPECT_EQ(seen[31], 248);
    EXPECT_EQ(seen[61], 98);
    EXPECT_EQ(seen[62], 98);
    EXPECT_EQ(seen[63], 103);
    for (int a : seen) {
        EXPECT_GE(a, 96);
        EXPECT_LE(a, 254);
    }

    Form->FMenuLine = 3;
    EXPECT_FLOAT_EQ(bar->Y, 222);   // moves at the next move pass
    Form->OmegaSprite1.Move(0);
    EXPECT_FLOAT_EQ(bar->Y, 222 + 3 * 13);
    EXPECT_FLOAT_EQ(bar->X, 259);
}

// ---- GUI builder ----

TEST_F(MenuFoundation, BuilderMakesPictureButtonsInTableOrder)
{
    TForm1& f = *Form;
    std::vector<std::string> clicks;
    f.BuildGUI(f.OmegaImageList1, {
        {"b_one", 100, 200, [&] { clicks.push_back("one"); }},
        {"b_two", 300, 200, &TForm1::EditClick},
    });
    ASSERT_EQ(f.FGUIList->Count(), 2);
    TOmegaButton* one = f.FButtons[0];
    TOmegaButton* two = f.FButtons[1];
    ASSERT_TRUE(one && two);
    EXPECT_EQ(f.FButtons[2], nullptr);
    EXPECT_EQ(one->Caption, "");
    EXPECT_EQ(one->Width, 60);
    EXPECT_EQ(one->Height, 30);
    EXPECT_EQ(two->Width, 40);
    EXPECT_FLOAT_EQ(two->X, 300);
    EXPECT_EQ(one->Images[0], f.OmegaImageList1.Find("b_one"));
    EXPECT_EQ(one->Tiles[0], 0);
    EXPECT_EQ(one->Images[1], f.OmegaImageList1.Find("b_one"));
    EXPECT_EQ(one->Tiles[1], 1);
    EXPECT_EQ(one->Images[2], nullptr);   // held down it shows its normal look
    EXPECT_TRUE(one->Visible && one->Enabled);

    Click(110, 210);
    Click(310, 210);
    EXPECT_EQ(clicks, std::vector<std::string>{"one"});
    EXPECT_TRUE(f.FEditActive);   // a member handler of the form
}

TEST_F(MenuFoundation, NewScreensButtonUnderTheRestingPointerIsHoveredAtOnce)
{
    TForm1& f = *Form;
    MoveMouse(120, 210);
    f.BuildGUI(f.OmegaImageList1, {{"b_one", 100, 200, [] {}}});
    EXPECT_EQ(f.OmegaGUI1.MouseOverID, f.FButtons[0]->ID);
    // The next screen's builder forgets it: nothing of the old screen stays lit.
    f.FGUIList->Clear();
    f.BuildGUI(f.OmegaImageList1, {{"b_two", 500, 500, [] {}}});
    EXPECT_EQ(f.OmegaGUI1.MouseOverID, 0);
}

TEST_F(MenuFoundation, ClickHandlerThatLeavesItsScreenClearsItsOwnList)
{
    TForm1& f = *Form;
    int left = 0, entered = 0;
    // A screen change from a button: leave (the list is cleared, the very
    // button freed), then the next screen builds its own buttons.
    std::function<void()> enterSecond = [&] {
        ++entered;
        f.BuildGUI(f.OmegaImageList1, {{"b_two", 100, 200, [&] { ++left; }}});
        f.FMenuScreen = new TMenuScreen(f.OmegaSprite1, 166, 164, 20, "scr_test", "second", 255, true);
    };
    f.FMenuScreen = new TMenuScreen(f.OmegaSprite1, 166, 164, 20, "scr_test", "first", 255, true);
    f.BuildGUI(f.OmegaImageList1, {{"b_one", 100, 200, [&] {
                                        f.LeaveScreen(f.FMenuScreen);
                                        f.PlayCheck();
                                        enterSecond();
                                    }}});
    Click(110, 210);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 0);   // the new button under the pointer did not fire from the same click
    ASSERT_EQ(f.FGUIList->Count(), 1);
    EXPECT_EQ(f.FButtons[0]->Width, 40);
    EXPECT_EQ(f.OmegaSprite1.Find("first"), nullptr);
    EXPECT_NE(f.OmegaSprite1.Find("second"), nullptr);
    Click(110, 210);
    EXPECT_EQ(left, 1);
}

// ---- Text field and caret ----

TEST_F(MenuFoundation, TextFieldTakesTwelveCharactersOfTheFontsMap)
{
    TForm1& f = *Form;
    f.BeginGUIBuild();
    TOmegaEdit* edit = f.AddGUIEdit("e_name", 280, 260, 28);
    f.EndGUIBuild();
    ASSERT_EQ(edit, f.FEdit);
    EXPECT_EQ(f.OmegaBitmapFont1.FontName, "Verdana");
    EXPECT_TRUE(f.OmegaBitmapFont1.OwnTexture);
    EXPECT_EQ(f.OmegaBitmapFont1.TextureWidth, 512);
    EXPECT_EQ(f.OmegaBitmapFont1.CornerColors[0], 0xFF151089u);   // 21, 16, 137
    EXPECT_EQ(edit->CursorText, ".");
    EXPECT_EQ(edit->MaxLength, 12);
    EXPECT_EQ(edit->Width, 240);
    EXPECT_EQ(edit->Height, 40);
    EXPECT_FLOAT_EQ(edit->X, 280);
    EXPECT_EQ(edit->TextOffsetX, 3);
    EXPECT_EQ(edit->Image, f.OmegaImageList1.Find("e_name"));

    f.FEditActive = false;
    Click(300, 280);
    EXPECT_TRUE(f.FEditActive);
    EXPECT_TRUE(edit->Focused());

    Application.InjectText("Юлмо abc 12");   // Latin letters are refused
    Application.ProcessEvents();
    EXPECT_EQ(edit->Text, "Юлмо  12");
    Application.InjectText("3456789");
    Application.ProcessEvents();
    EXPECT_EQ(text::Utf8Length(edit->Text), 12u);
    EXPECT_EQ(edit->Text, "Юлмо  123456");   // the rest is dropped

    // The options screen's field takes the small font.
    f.FGUIList->Clear();
    f.AddGUIEdit("e_name", 0, 0, 14);
    EXPECT_EQ(f.OmegaBitmapFont1.TextureWidth, 256);
}

TEST_F(MenuFoundation, CaretIsHiddenThirtyTwoAndShownThirtyOneFrames)
{
    TForm1& f = *Form;
    f.BeginGUIBuild();
    f.AddGUIEdit("e_name", 280, 260, 28);
    f.FEdit->Text = "Юлмо";
    CaretTicks = 5;   // it runs on across screens: any phase
    std::string trace;
    for (int i = 0; i < 300; ++i) {
        f.CaretBlink();
        const std::string& t = f.FEdit->CursorText;
        trace += t == "." ? '.' : t == "_" ? '_' : t.empty() ? ' ' : '?';
    }
    EXPECT_EQ(f.FEdit->CursorPos, 5);   // after the fourth character
    // "." until the first multiple of 31.
    EXPECT_EQ(trace.substr(0, 26), std::string(26, '.'));
    const size_t first = trace.find('_');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(first, 58u);   // CaretTicks 63
    for (size_t cycle = first; cycle + 63 <= trace.size(); cycle += 63) {
        EXPECT_EQ(trace.substr(cycle, 31), std::string(31, '_')) << cycle;
        EXPECT_EQ(trace.substr(cycle + 31, 32), std::string(32, ' ')) << cycle;
    }
}

// ---- Frames ----

TEST_F(MenuFoundation, MenuFrameRunsItsPassesWhereTheScreenSays)
{
    TForm1& f = *Form;
    auto* a = new TLogSprite(f.OmegaSprite1, Log, "a", 10);
    struct Case {
        const char* Name;
        TForm1::TMovePass Pass;
        bool FreeDead, DrawAgain;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"move first", TForm1::mpBeforeDraw, false, false, {"move a", "draw a", "texts"}},
        {"draw first", TForm1::mpAfterDraw, true, false, {"draw a", "free dead", "move a", "texts"}},
        {"move after GUI", TForm1::mpAfterGUI, false, true, {"draw a", "draw a", "move a", "texts"}},
        {"free before move", TForm1::mpBeforeDraw, true, false, {"free dead", "move a", "draw a", "texts"}},
    };
    for (const Case& c : cases) {
        (new TLogSprite(f.OmegaSprite1, Log, "dead", 5))->Dead();
        Log.clear();
        TForm1::TMenuFrameStyle style;
        style.MovePass = c.Pass;
        style.FreeDeadBeforeMove = c.FreeDead;
        style.DrawAgain = c.DrawAgain ? a : nullptr;
        f.DrawMenuFrame(style, [&] { Log.push_back("texts"); });
        EXPECT_EQ(Log, c.Expected) << c.Name;
        f.OmegaSprite1.Dead();   // the dead one of a case that keeps it
    }
}

// The three yes/no questions share their handlers but not their frames.
TEST_F(MenuFoundation, QuestionFramesKeepTheirOwnPassesAndBackground)
{
    TForm1& f = *Form;
    MoveMouse(600, 500);   // keep the pointer off the pixels read below
    new TLogSprite(f.OmegaSprite1, Log, "a", 10);
    // A sprite above every question picture, over the picture's corner.
    new TMenuScreen(f.OmegaSprite1, 166, 164, 1000, "scr_test", "above", 255, true);
    struct Case {
        int State;
        std::vector<std::string> OnEnter, OnFrame;
        uint32_t Background, AtPicture;
    };
    const std::vector<Case> cases = {
        {gsClearHighScores, {}, {"free dead", "move a", "draw a"}, kBackTile0, kScreenTest},
        // The picture is drawn again over the sprites; the move pass follows the GUI.
        {gsExitGame, {}, {"draw a", "move a"}, kBackTile1, kQuestion},
        {gsDeleteProfile, {"move a"}, {"move a", "draw a"}, kBackTile0, kScreenTest},
    };
    for (const Case& c : cases) {
        Log.clear();
        f.EnterState(c.State);
        EXPECT_EQ(Log, c.OnEnter) << c.State;
        (new TLogSprite(f.OmegaSprite1, Log, "dead", 5))->Dead();
        Log.clear();
        f.StateFrame(c.State);
        EXPECT_EQ(Log, c.OnFrame) << c.State;
        EXPECT_EQ(Pixel(5, 5), c.Background) << c.State;
        EXPECT_EQ(Pixel(170, 170), c.AtPicture) << c.State;
        f.LeaveState(c.State);   // frees the dead one of a frame that keeps it
        Log.clear();
    }
}

TEST_F(MenuFoundation, MenuFrameDrawsBackgroundGUIAndPointerLast)
{
    TForm1& f = *Form;
    f.BuildGUI(f.OmegaImageList1, {{"b_one", 100, 100, [] {}}, {"b_two", 300, 100, [] {}}});
    MoveMouse(150, 120);   // over "b_one"
    f.DrawMenuFrame("undermenu", 1);
    EXPECT_EQ(Pixel(5, 5), kBackTile1);
    EXPECT_EQ(Pixel(305, 105), kButtonNormal);
    EXPECT_EQ(Pixel(105, 105), kButtonHover);
    EXPECT_EQ(Pixel(151, 121), CursorTileColor(Cursor->PatternIndex));   // above the button
    EXPECT_EQ(Pixel(400, 400), 0xFF000000u);   // cleared to black

    // Held down, the button shows its normal look again.
    Application.InjectMouseButton(TMouseButton::mbLeft, 150, 120, true);
    Application.ProcessEvents();
    f.DrawMenuFrame("undermenu", 0);
    EXPECT_EQ(Pixel(105, 105), kButtonNormal);
    EXPECT_EQ(Pixel(5, 5), kBackTile0);
    Application.InjectMouseButton(TMouseButton::mbLeft, 150, 120, false);
    Application.ProcessEvents();
}

TEST_F(MenuFoundation, OverlayFrameKeepsTheRaceStill)
{
    TForm1& f = *Form;
    MoveMouse(600, 500);   // keep the pointer off the pixels read below
    std::vector<std::string>& log = Log;
    new TLogSprite(f.OmegaSprite1, log, "car", 50);
    f.FOverlayScreen = new TGameMenuScreen(f.OmegaSprite1, 166, 164, 2000, "scr_test", "overlay", 255, true);
    const int frameCount = Cursor->FrameCount;
    f.DrawOverlayFrame([&] { log.push_back("texts"); });
    EXPECT_EQ(log, (std::vector<std::string>{"draw car", "texts"}));
    EXPECT_EQ(Cursor->FrameCount, frameCount + 1);   // only the pointer moves
    EXPECT_EQ(Pixel(5, 5), kRaceUnder);
    EXPECT_EQ(Pixel(170, 170), 0xFF707070u);         // the overlay above "undermenu"

    // Time's up before its picture: the race rides on, no "undermenu".
    log.clear();
    f.FOverlayScreen->Visible = false;
    TForm1::TOverlayFrameStyle moving;
    moving.MoveRace = true;
    moving.DrawUnderMenu = false;
    f.DrawOverlayFrame(moving, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"move car", "draw car"}));
    EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(Pixel(170, 170), 0xFF000000u);
}

// ---- Leaving ----

TEST_F(MenuFoundation, LeavingClearsTheGUIAndFreesThePicture)
{
    TForm1& f = *Form;
    f.BuildGUI(f.OmegaImageList1, {{"b_one", 100, 100, [] {}}});
    f.FMenuScreen = new TMenuScreen(f.OmegaSprite1, 166, 164, 20, "scr_test", "scrTest", 255, true);
    const int before = f.OmegaSprite1.Count();
    f.LeaveScreen(f.FMenuScreen);
    EXPECT_EQ(f.FGUIList->Count(), 0);
    EXPECT_EQ(f.FMenuScreen, nullptr);
    EXPECT_EQ(f.OmegaSprite1.Count(), before - 1);
    EXPECT_EQ(f.OmegaSprite1.Find("cursor"), Cursor);   // the pointer lives on
}

TEST_F(MenuFoundation, InterfaceSounds)
{
    Form->Sound3D.PlayLog.clear();
    Form->PlayCheck();
    Form->PlayCheck2();
    EXPECT_EQ(Form->Sound3D.PlayLog, (std::vector<std::string>{"check", "check2"}));
}

// ---- Through the real start-up ----

TEST(MenuFoundationGame, ButtonThatChangesTheScreenIsFreedByItsOwnClick)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    game.Frames(385);
    ASSERT_EQ(game.State(), gsFirstProfile);
    TForm1& f = game.Form();
    TOmegaButton* add = f.FButtons[0];
    ASSERT_NE(add, nullptr);
    const int x = static_cast<int>(add->X) + add->Width / 2, y = static_cast<int>(add->Y) + add->Height / 2;
    game.TypeText("Юлмо");
    game.Frame();
    game.ClearPlayLog();
    // The handler leaves the screen, which frees this very button and its list.
    game.Click(x, y);
    EXPECT_EQ(game.State(), gsMainMenu);
    EXPECT_EQ(game.PlayLog(), std::vector<std::string>{"check"});
    EXPECT_EQ(f.FGUIList->Count(), 8);     // the main menu's own buttons
    EXPECT_EQ(game.FindSprite("scr_add"), nullptr);
    game.Frames(3);
    EXPECT_EQ(game.State(), gsMainMenu);
}
