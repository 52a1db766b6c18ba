// The window and its events: virtual-key codes, close requests, focus, the
// mouse in client coordinates (windowed and full screen), and frames read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/OmegaImageList.h"
#include "support/PlatformHarness.h"
#include "support/TestPictures.h"

namespace {

// Each test here injects input into the global Application, pumps it with ProcessEvents or
// ProcessOnce, and compares the strings the form recorded, or draws and reads back the last
// finished frame. The harness brings up the form and screen first; if the screen did not start,
// the failed assertion in SetUp keeps the test body from running.
struct TWindow : ::testing::Test {
    TPlatformHarness H;
    // A reference, so a test can clear the log between steps.
    std::vector<std::string>& Events() { return H.Form.Events; }
    void SetUp() override { ASSERT_TRUE(H.ScreenOk) << H.Screen.LastError; }
};

// A file that cannot be opened gives an empty string, so callers check the size before indexing.
std::string ReadAll(const std::string& path)
{
    // Binary mode matters on Windows, where text mode would alter line-end bytes and shift the
    // offsets.
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads four bytes, highest first; at + 3 must lie inside the string. Bytes 00 03 20 after a
// leading 00 give 3 * 256 + 32 = 800.
uint32_t Be32(const std::string& s, size_t at)
{
    // The uint8_t cast comes first because a signed char of 0x80 or more would sign-extend and
    // fill the upper bits.
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint8_t(s[at + 3]);
}

} // namespace

TEST_F(TWindow, KeysArriveAsTheirVirtualKeyCodes)
{
    std::vector<int> codes = {vk::Escape, vk::Return, vk::Back, vk::Space, vk::Left, vk::Up, vk::Right,
                              vk::Down, vk::Control, vk::F1, vk::P, vk::H, vk::Numpad8, vk::Shift, vk::Tab};
    for (int c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (int c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (int c = vk::Numpad0; c <= vk::Numpad0 + 9; ++c) codes.push_back(c);
    for (int c = vk::F1; c < vk::F1 + 12; ++c) codes.push_back(c);
    for (int code : codes) {
        // Some codes are in the list twice, such as P and F1; clearing per code keeps those runs
        // independent.
        Events().clear();
        Application.InjectKey(code, true);
        Application.InjectKey(code, true, true);   // a held key repeats its key-down
        Application.InjectKey(code, false);
        Application.ProcessEvents();
        const std::string n = std::to_string(code);
        EXPECT_EQ(Events(), (std::vector<std::string>{"down " + n, "down " + n, "up " + n})) << code;
    }
    EXPECT_EQ(vk::FromSDL(0, 0), 0);
}

TEST_F(TWindow, CloseRequestNeedsTheFormsConsent)
{
    Application.InjectCloseRequest();
    // ProcessOnce stays true while the loop should go on, so a refused close keeps the program
    // running.
    EXPECT_TRUE(Application.ProcessOnce());
    EXPECT_FALSE(H.Form.Closed());
    H.Form.AllowClose = true;
    Application.InjectCloseRequest();
    EXPECT_FALSE(Application.ProcessOnce());
    EXPECT_TRUE(H.Form.Closed());
    EXPECT_EQ(Events(), (std::vector<std::string>{"close query", "close query"}));
}

TEST_F(TWindow, LosingTheFocusIsReported)
{
    Application.InjectFocusLost();
    Application.ProcessEvents();
    EXPECT_EQ(Events(), (std::vector<std::string>{"focus lost"}));
}

TEST_F(TWindow, MouseInClientCoordinatesWindowedAndFullScreen)
{
    Application.InjectMouseButton(TMouseButton::mbLeft, 123, 456, true);
    Application.InjectMouseButton(TMouseButton::mbLeft, 123, 456, false);
    Application.InjectMouseButton(TMouseButton::mbRight, 7, 8, true);
    Application.ProcessEvents();
    // Three injections give two entries: the release is not recorded. The first number is the
    // button, 0 for left and 1 for right.
    EXPECT_EQ(Events(), (std::vector<std::string>{"mouse 0 123 456", "mouse 1 7 8"}));

    H.Screen.ToggleFullScreen();
    ASSERT_TRUE(H.Screen.FullScreen());
    // Full screen must give back the same client position exactly, corners included, whatever
    // scaling lies between.
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}, {17, 583}}) {
        Application.InjectMouseMove(x, y);
        Application.ProcessEvents();
        EXPECT_EQ(Mouse::CursorPos().X, x);
        EXPECT_EQ(Mouse::CursorPos().Y, y);
    }
    H.Screen.Clear(10, 20, 30);
    H.Screen.EndScene();
    // Alpha comes first, then red, green, blue: 10, 20, 30 are 0A, 14, 1E.
    EXPECT_EQ(H.Screen.LastFramePixel(799, 599), 0xFF0A141Eu) << "the frame stays 800x600";
    H.Screen.ToggleFullScreen();
    EXPECT_FALSE(H.Screen.FullScreen());
}

TEST_F(TWindow, FrameDrawnOutsideTheFrameTimerIsSavedAsPng)
{
    // A click handler presents a picture of its own (the loading frame).
    H.Screen.Clear(0, 0, 255);
    H.Screen.BeginScene();
    TQuadVertex quad[4];
    const float corners[4][2] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}};
    for (int i = 0; i < 4; ++i) {
        quad[i].X = corners[i][0];
        quad[i].Y = corners[i][1];
        quad[i].Color = 0xFFFF0000u;
    }
    H.Screen.DrawQuad(nullptr, quad);
    // A texture of our own, drawn as a quad with texture coordinates.
    std::vector<uint32_t> pixels(4 * 4, 0xFF00FF00u);
    auto texture = H.Screen.CreateTexture(4, 4, pixels.data());
    ASSERT_TRUE(texture);
    for (int i = 0; i < 4; ++i) {
        // Moves the quad to x 400 to 500, so the pixel read at 450, 125 is its centre.
        quad[i].X = corners[i][0] + 300;
        quad[i].Y = corners[i][1];
        // White leaves the texture's green unchanged.
        quad[i].Color = 0xFFFFFFFFu;
        // Corners run clockwise from the top left, so 1 and 2 are the right edge and 2 and 3 the
        // bottom.
        quad[i].U = i == 1 || i == 2 ? 1.0f : 0.0f;
        quad[i].V = i >= 2 ? 1.0f : 0.0f;
    }
    H.Screen.DrawQuad(texture->Handle, quad);
    H.Screen.EndScene();
    EXPECT_EQ(H.Screen.FramesPresented, 1);
    EXPECT_EQ(H.Screen.LastFramePixel(150, 125), 0xFFFF0000u);
    EXPECT_EQ(H.Screen.LastFramePixel(450, 125), 0xFF00FF00u);
    EXPECT_EQ(H.Screen.LastFramePixel(50, 50), 0xFF0000FFu);

    const std::string path = (std::filesystem::temp_directory_path() / "kestrun_frame_test.png").string();
    ASSERT_TRUE(H.Screen.SaveLastFrame(path));
    const std::string png = ReadAll(path);
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 in all, which covers the
    // width at 16 and the height at 20.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(Be32(png, 16), 800u);
    EXPECT_EQ(Be32(png, 20), 600u);
    std::filesystem::remove(path);
}

TEST_F(TWindow, ManyWindowsOneAfterAnother)
{
    for (int i = 0; i < 5; ++i) {
        // Declared before the screen, so the screen that was initialized with it is destroyed
        // first.
        TRecordingForm form;
        TOmegaScreen screen;
        ASSERT_TRUE(screen.Initialize(form)) << screen.LastError;
        Application.SetMainForm(&form);
        Application.InjectKey(vk::Escape, true);
        Application.ProcessEvents();
        EXPECT_EQ(form.Events, (std::vector<std::string>{"down 27"}));
    }
    // The loop's last form is destroyed by now, so the main form goes back to one that still
    // exists.
    Application.SetMainForm(&H.Form);
}
