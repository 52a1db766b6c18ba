// The exit screen on the real form: the countdown's timeline, the hover
// rectangles, the clicks, and closing only once the countdown has run out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/Share.h"
#include "support/GameDriver.h"
#include "support/TestPictures.h"

namespace {

// A plain 20 x 10 picture in one colour, as the bytes of a PNG file. The small size matters to the
// pixel test, which has to probe inside these 20 x 10 pixels.
std::string Png(uint32_t argb)
{
    testpics::TPicture p(20, 10, argb);
    return testpics::EncodePng(p);
}

// An exit screen of the test's own: `buttons` action buttons from `rows`
// (hover rect, normal rect, action), then the exit button, a countdown of
// `seconds`.
void WriteOwnScreen(TGameDriver& game, const std::vector<std::vector<std::string>>& rows,
                    const std::string& seconds, const std::string& fontLines = "TRUE\r\n20\r\n")
{
    // All four pictures are written even when a test names fewer of them. A test that needs
    // another colour or a broken file overwrites one afterwards, but before Start(), which is when
    // the screen is loaded.
    for (const char* f : {"wdata/back.png", "wdata/n.png", "wdata/h.png", "wdata/d.png"})
        game.WriteFile(f, Png(0xFF336699u));
    // The count on the first line includes the exit button, so no rows give 1 and two rows give 3.
    std::string cfg = std::to_string(rows.size() + 1) + "\r\nwdata\\back.png\r\n";
    // Each action button takes five lines: hover rectangle, normal rectangle, normal picture,
    // hover picture, action. The exit button after them takes three rectangles and three pictures,
    // having a disabled state as well, and no action.
    for (const auto& r : rows)
        cfg += r[0] + "\r\n" + r[1] + "\r\nwdata\\n.png\r\nwdata\\h.png\r\n" + r[2] + "\r\n";
    cfg += "300 500 100 40\r\n300 500 100 40\r\n300 500 100 40\r\n"
           "wdata\\n.png\r\nwdata\\h.png\r\nwdata\\d.png\r\n"
           "400 300\r\n" + seconds + "\r\n255 255 255\r\n" + fontLines;
    game.WriteFile("wdata/config.ini", cfg);
}

std::string Shortcut(const std::string& url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

} // namespace

// Five seconds give (5 - 1) x 100 = 400 frames. The test records runs of equal numbers as pairs of
// number and frame count, and compares the whole timeline at the end.
TEST(ExitScreenTest, TheCountdownShowsEachNumberForItsFramesThenTheExitWorks)
{
    TGameDriver game({.LinkWdata = true});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(ShareScreen->Enabled);
    EXPECT_EQ(ShareScreen->Countdown, 400);   // s = 5
    EXPECT_EQ(game.Form().OmegaFont4.Face, "Verdana");
    EXPECT_EQ(game.Form().OmegaFont4.Size, 26);
    game.Form().EnterState(gsExitScreen);
    EXPECT_EQ(game.State(), gsExitScreen);
    EXPECT_TRUE(game.Form().OmegaScreen1.ShowMouseCursor());
    EXPECT_FALSE(game.Form().OmegaGUI1.Active());
    share::TButton* exit = ShareScreen->ExitButton();
    ASSERT_NE(exit, nullptr);

    // The countdown drops before each frame is drawn: the first frame shows 399.
    std::vector<std::pair<int, int>> shown;   // number, frames
    int frame = 0;
    // The loop is driven by the countdown itself; the assertion on 400 frames keeps a countdown
    // that stalls from hanging the test.
    while (ShareScreen->Countdown > 0) {
        game.Frame();
        ++frame;
        ASSERT_LE(frame, 400);
        // The last frame has no number to record and has already freed the exit button, so it must
        // leave before the checks below.
        if (ShareScreen->Countdown == 0)
            break;
        const int n = ShareScreen->CountdownNumber();
        if (shown.empty() || shown.back().first != n)
            shown.push_back({n, 0});
        shown.back().second += 1;
        EXPECT_FALSE(exit->Enabled) << "frame " << frame;
        // Halfway through, neither the close box nor a click on the exit button may close the
        // form. The click gets a frame of its own to take effect, and that frame must be added to
        // both counts. Countdown goes from 200 to 199 here, which shows 3 either way, so adding to
        // the last run is right.
        if (frame == 200) {
            EXPECT_FALSE(game.RequestClose());
            game.Click(exit->NormalX + 5, exit->NormalY + 5);
            game.Frame();
            ++frame;
            shown.back().second += 1;
            EXPECT_FALSE(game.Form().Closed());
        }
    }
    EXPECT_EQ(frame, 400);
    // The changes of number do not fall on whole hundreds: 5 stands for 399 to 390, 4 for 389 to
    // 290, 3 for 289 to 190, 2 for 189 to 90 and 1 for 89 to 1. That makes 399 frames with a
    // number, and the 400th has none.
    const std::vector<std::pair<int, int>> expected = {{5, 10}, {4, 100}, {3, 100}, {2, 100}, {1, 89}};
    EXPECT_EQ(shown, expected);
    // The frame that reaches 0 draws no number and frees the exit button.
    EXPECT_TRUE(exit->Enabled);
    // A further frame must leave the countdown at 0 and not take it below.
    game.Frame();
    EXPECT_EQ(ShareScreen->Countdown, 0);
    game.Click(exit->NormalX + 5, exit->NormalY + 5);
    EXPECT_TRUE(game.Form().Closed());
}

TEST(ExitScreenTest, TheCloseBoxWorksOnlyOnceTheCountdownHasRunOut)
{
    TGameDriver game({.LinkWdata = true});
    game.Form().EnterState(gsExitScreen);
    // 399 of the 400 frames leave the countdown at 1, the last value at which closing is refused;
    // the next frame tips it.
    game.Frames(399);
    EXPECT_FALSE(game.RequestClose());
    game.Frame();
    EXPECT_TRUE(game.RequestClose());
}

// The far edge counts as inside, so a rectangle of width 100 at x = 300 covers 300 to 400, which
// is 101 positions. Hover is tracked while the countdown still runs: these six frames are far from
// its end, and the exit button is still disabled.
TEST(ExitScreenTest, HoverRectanglesIncludeTheirBounds)
{
    TGameDriver game({.LinkWdata = true});
    game.Form().EnterState(gsExitScreen);
    share::TButton* exit = ShareScreen->ExitButton();
    ASSERT_NE(exit, nullptr);
    const int x0 = exit->NormalX, y0 = exit->NormalY;
    const int x1 = x0 + exit->NormalWidth, y1 = y0 + exit->NormalHeight;
    struct Case {
        int X, Y;
        bool Hover;
    };
    // Both opposite corners are tried, then a step of one pixel past each of the four sides. The
    // other coordinate stays on an edge that counts as inside, so a failure points at one
    // comparison.
    for (const Case& c : {Case{x0, y0, true}, Case{x1, y1, true}, Case{x0 - 1, y0, false},
                          Case{x1 + 1, y1, false}, Case{x0, y0 - 1, false}, Case{x1, y1 + 1, false}}) {
        // Moving the mouse is followed by a frame before Hover is read, as the drawn frame is what
        // the test relies on to bring it up to date.
        game.MouseMove(c.X, c.Y);
        game.Frame();
        EXPECT_EQ(exit->Hover, c.Hover) << c.X << "," << c.Y;
    }
}

// One click reaches every action button under the mouse, not just the topmost, and the addresses
// arrive in the order of the config file. This happens after a single frame, so action buttons do
// not wait for the countdown as the exit button does.
TEST(ExitScreenTest, ActionButtonsOpenTheirShortcutsInListOrder)
{
    TGameDriver game({.Start = false});
    // The two click rectangles overlap at (60, 60); the first one's hover
    // picture lies elsewhere.
    WriteOwnScreen(game, {{"500 500 20 10", "50 50 20 20", "one.url"},
                          {"60 60 20 20", "60 60 20 20", "-two.url"}}, "5");
    // The shortcuts are in place before Start(). The second name begins with a dash to show that
    // such a file still opens as a shortcut.
    game.WriteFile("one.url", Shortcut("https://example.com/one"));
    game.WriteFile("-two.url", Shortcut("https://example.com/two"));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(ShareScreen->Enabled);
    game.Form().EnterState(gsExitScreen);

    game.MouseMove(60, 60);
    game.Frame();
    game.MouseDown(60, 60, TMouseButton::mbRight);   // other buttons do nothing
    EXPECT_TRUE(game.Opened.empty());
    game.Click(60, 60);
    EXPECT_EQ(game.Opened, (std::vector<std::string>{"https://example.com/one", "https://example.com/two"}));

    // A shortcut removed after start-up is not opened.
    game.Opened.clear();
    std::remove((game.Dir() + "/one.url").c_str());
    // (55, 55) lies in the first button's click rectangle, 50 to 70, and outside the second's,
    // which starts at 60.
    game.MouseMove(55, 55);
    game.Frame();
    game.Click(55, 55);
    EXPECT_TRUE(game.Opened.empty());
    // The hover state follows the normal rectangle: the mouse is nowhere near the hover picture at
    // (500, 500), yet the button counts as hovered. It also stays usable though its shortcut is
    // gone.
    EXPECT_TRUE(ShareScreen->FirstButton->Hover);
}

// One second gives (1 - 1) x 100 = 0 frames; 0 and -4 would fall below zero and are held at 0. The
// font lines here stop after "true", in lower case and with no size line, so the size comes from
// the default.
TEST(ExitScreenTest, ACountdownOfOneSecondOrLessEndsAtOnce)
{
    for (const char* seconds : {"1", "0", "-4"}) {
        TGameDriver game({.Start = false});
        WriteOwnScreen(game, {}, seconds, "true\r\n");
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(ShareScreen->Enabled) << seconds;
        EXPECT_EQ(ShareScreen->ExitButton(), ShareScreen->FirstButton);   // N = 1: only the exit button
        EXPECT_EQ(ShareScreen->Countdown, 0) << seconds;
        EXPECT_EQ(game.Form().OmegaFont4.Size, 24);   // 40 x 0.6
        game.Form().EnterState(gsExitScreen);
        // The exit button is freed while a frame is handled, so one frame is needed even though
        // the countdown starts at 0.
        game.Frame();
        EXPECT_TRUE(ShareScreen->ExitButton()->Enabled);
        EXPECT_TRUE(game.RequestClose()) << seconds;
    }
}

// The seconds are capped at 60, which gives (60 - 1) x 100 = 5900 frames. The count is made up of
// 1 + 5898 frames that still refuse to close and one more that allows it.
TEST(ExitScreenTest, AHugeCountdownStillEndsAfterAMinute)
{
    TGameDriver game({.Start = false});
    WriteOwnScreen(game, {}, "2147483647");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(ShareScreen->Enabled);
    game.Form().EnterState(gsExitScreen);
    game.Frame();
    EXPECT_EQ(ShareScreen->CountdownNumber(), 60);
    game.Frames(5898);
    EXPECT_FALSE(game.RequestClose());
    game.Frame();
    EXPECT_TRUE(game.RequestClose());
}

// With the screen off, entering the exit state closes the form straight away, with no frame in
// between. A missing screen must not leave the player stuck in a state that has nothing to click.
TEST(ExitScreenTest, WithoutAUsableScreenTheGameClosesAtOnce)
{
    {
        TGameDriver game;
        ASSERT_FALSE(ShareScreen->Enabled);
        game.Form().EnterState(gsExitScreen);
        EXPECT_TRUE(game.Form().Closed());
    }
    {
        // A picture that does not load switches the screen off silently.
        TGameDriver game({.Start = false});
        WriteOwnScreen(game, {}, "5");
        game.WriteFile("wdata/h.png", "not a picture");
        ASSERT_TRUE(game.Start());
        EXPECT_FALSE(ShareScreen->Enabled);
        EXPECT_TRUE(game.Messages.empty());
        // Pictures that did load before the bad one are dropped too, so a screen that is off holds
        // no picture memory.
        EXPECT_EQ(game.Form().ShareList.Count(), 0);
        game.Form().EnterState(gsExitScreen);
        EXPECT_TRUE(game.Form().Closed());
    }
}

// Two action buttons and the exit button name eight pictures with the background, 1 + 2 + 2 + 3,
// but just four different files. The pixels then show that both buttons really draw the shared
// one.
TEST(ExitScreenTest, APictureNamedBySeveralButtonsIsLoadedOnce)
{
    TGameDriver game({.Start = false, .Draw = true});
    WriteOwnScreen(game, {{"500 500 20 10", "50 50 20 20", "one.url"},
                          {"60 60 20 20", "100 100 20 20", "one.url"}}, "5");
    game.WriteFile("one.url", Shortcut("https://example.com/one"));
    // Red replaces the common colour for the normal picture, so a pixel of it cannot be mistaken
    // for the background or a hover picture.
    game.WriteFile("wdata/n.png", Png(0xFFFF0000u));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(ShareScreen->Enabled);
    // The background and the normal, hover and disabled pictures.
    EXPECT_EQ(game.Form().ShareList.Count(), 4);
    game.Form().EnterState(gsExitScreen);
    // The mouse is parked away from all buttons so that they draw their normal picture. Both
    // probes are 5 pixels in from a button's corner, inside the 20 x 10 picture.
    game.MouseMove(700, 10);
    game.Frame();
    EXPECT_EQ(game.Pixel(55, 55), 0xFFFF0000u);
    EXPECT_EQ(game.Pixel(105, 105), 0xFFFF0000u);
}

// An exit button only (N = 1): its normal, hover and disabled pictures and
// the background, as named.
void WriteExitOnlyScreen(TGameDriver& game, const std::string& background, const std::string& normal,
                         const std::string& hover, const std::string& disabled)
{
    // Just the config file is written here; the caller supplies the pictures before Start(). The
    // three rectangles are equal, so their order does not matter to these tests.
    game.WriteFile("wdata/config.ini", "1\r\n" + background + "\r\n300 500 100 40\r\n300 500 100 40\r\n"
                                       "300 500 100 40\r\n" + normal + "\r\n" + hover + "\r\n" + disabled +
                                       "\r\n400 300\r\n5\r\n255 255 255\r\nTRUE\r\n20\r\n");
}

// A backslash, a "./", a doubled slash and a symbolic link all lead to big.png. Comparing the
// names as text would load it four times; one entry in the list, with index 0 everywhere, shows
// that the file itself is what counts.
TEST(ExitScreenTest, OneFileIsLoadedOnceHoweverItIsNamed)
{
    TGameDriver game({.Start = false});
    game.WriteFile("wdata/big.png", Png(0xFF336699u));
    std::filesystem::create_symlink("big.png", std::filesystem::path(game.Dir()) / "wdata/alias.png");
    WriteExitOnlyScreen(game, "wdata\\big.png", "wdata/./big.png", "wdata//big.png", "wdata/alias.png");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(ShareScreen->Enabled);
    EXPECT_EQ(game.Form().ShareList.Count(), 1);
    const share::TButton* exit = ShareScreen->ExitButton();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->NormalIndex, 0);
    EXPECT_EQ(exit->HoverIndex, 0);
    EXPECT_EQ(exit->DisabledIndex, 0);
    EXPECT_EQ(ShareScreen->BackgroundIndex, 0);
}

// The screen's pictures together take at most 256 MB decoded: four of
// 4096 x 4096 pixels. Past that a picture does not load, and the screen is
// off as with any picture that does not load.
TEST(ExitScreenTest, PicturesPastTheirMemoryBudgetSwitchTheScreenOff)
{
    for (const bool fifth : {false, true}) {
        TGameDriver game({.Start = false});
        for (int i = 0; i < 4; ++i)
            game.WriteFile("wdata/p" + std::to_string(i) + ".jpg", testpics::EncodeGreyJpeg(4096, 4096, 0x40));
        // Each picture decodes to 4096 x 4096 x 4 bytes = 64 MB, so four fill the 256 MB exactly
        // and are still accepted. The fifth adds a mere 20 x 10 x 4 = 800 bytes and is refused,
        // which pins the limit to the byte count and not to a number of pictures.
        if (!fifth) {
            WriteExitOnlyScreen(game, "wdata\\p3.jpg", "wdata\\p0.jpg", "wdata\\p1.jpg", "wdata\\p2.jpg");
        } else {
            // An action button with two of them, the exit button with two
            // more and a small one, loaded last.
            game.WriteFile("one.url", Shortcut("https://example.com/one"));
            game.WriteFile("wdata/small.png", Png(0xFF336699u));
            game.WriteFile("wdata/config.ini",
                           "2\r\nwdata\\small.png\r\n10 10 20 20\r\n10 10 20 20\r\nwdata\\p0.jpg\r\nwdata\\p1.jpg\r\n"
                           "one.url\r\n300 500 100 40\r\n300 500 100 40\r\n300 500 100 40\r\nwdata\\p2.jpg\r\n"
                           "wdata\\p3.jpg\r\nwdata\\small.png\r\n400 300\r\n5\r\n255 255 255\r\nTRUE\r\n20\r\n");
        }
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(ShareScreen->Enabled, !fifth) << fifth;
        // On failure the four large pictures must be released as well, not just the one that did
        // not fit.
        EXPECT_EQ(game.Form().ShareList.Count(), fifth ? 0 : 4) << fifth;
        if (fifth) {
            EXPECT_NE(game.Form().ShareList.LastError.find("small.png\": 20 x 10 pixels, past the 256 MB"),
                      std::string::npos) << game.Form().ShareList.LastError;
        }
    }
}

// The limit on a side is separate from the memory budget: 4097 x 1 pixels need about 16 KB and are
// refused all the same, while 4096 is the largest width accepted.
TEST(ExitScreenTest, APictureOverTheSizeLimitSwitchesTheScreenOff)
{
    struct TCase {
        const char* What;
        std::string Background;
        bool Enabled;
    };
    const TCase cases[] = {
        {"4096 pixels wide", testpics::EncodePng(testpics::TPicture(4096, 1)), true},
        {"4097 pixels wide", testpics::EncodePng(testpics::TPicture(4097, 1)), false},
        {"a header claiming 20000 x 20000", testpics::PngClaiming(20000, 20000), false},
    };
    for (const TCase& c : cases) {
        TGameDriver game({.Start = false});
        WriteOwnScreen(game, {}, "5");
        // This replaces the background that WriteOwnScreen has just written, so it has to come
        // after that call.
        game.WriteFile("wdata/back.png", c.Background);
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(ShareScreen->Enabled, c.Enabled) << c.What;
    }
}

// The address is opened when the form is destroyed, not at start-up or during play, hence the
// check after three frames that nothing has opened yet.
TEST(ExitScreenTest, TheEndOpensPlayUrlOnlyIfItExists)
{
    {
        TGameDriver game;
        game.Destroy();
        EXPECT_TRUE(game.Opened.empty());
    }
    {
        TGameDriver game({.Start = false});
        game.WriteFile("play.url", Shortcut("https://example.com/play"));
        ASSERT_TRUE(game.Start());
        game.Frames(3);
        EXPECT_TRUE(game.Opened.empty());
        game.Destroy();
        EXPECT_EQ(game.Opened, (std::vector<std::string>{"https://example.com/play"}));
    }
}
