// The exit screen's "wdata\config.ini": reading, the faults that switch the
// screen off, the countdown length and the buttons' click rectangles.
#include "shell/Share.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs in a fresh working directory holding the files a config names.
class ShareConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/kestrun-share-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        Dir = templ;
        OldDir = fs::current_path();
        fs::current_path(Dir);
        fs::create_directories("wdata");
        for (const char* f : {"wdata/back.png", "wdata/n1.png", "wdata/h1.png", "wdata/n2.png",
                              "wdata/h2.png", "wdata/xn.png", "wdata/xh.png", "wdata/xd.png",
                              "site.url", "more.url"})
            std::ofstream(f) << "x";
    }
    void TearDown() override
    {
        fs::current_path(OldDir);
        fs::remove_all(Dir);
    }

    static std::vector<std::string> Good()
    {
        return {
            "3",
            "wdata\\back.png",
            "10 20 100 40", "12 22 100 40", "wdata\\n1.png", "wdata\\h1.png", "site.url",
            "10 80 100 40", "12 82 100 40", "wdata\\n2.png", "wdata\\h2.png", "more.url",
            "300 500 120 50", "302 502 120 50", "304 504 120 50",
            "wdata\\xn.png", "wdata\\xh.png", "wdata\\xd.png",
            "400 300",
            "5",
            "255 128 0",
            "TRUE",
            "24",
        };
    }
    static std::string Join(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\r\n";
        return s;
    }

    fs::path Dir, OldDir;
};

std::vector<share::TButton*> Buttons(const TShareScreen& s)
{
    std::vector<share::TButton*> v;
    for (share::TButton* b = s.FirstButton; b; b = b->Next)
        v.push_back(b);
    return v;
}

} // namespace

TEST_F(ShareConfigTest, ReadsButtonsInFileOrder)
{
    TShareScreen s;
    s.ReadConfig(Join(Good()));
    ASSERT_TRUE(s.Enabled);
    EXPECT_EQ(s.ButtonCount, 3);
    EXPECT_EQ(s.BackgroundFile, "wdata\\back.png");
    const auto b = Buttons(s);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->Action, "site.url");
    EXPECT_EQ(b[0]->HoverX, 10);
    EXPECT_EQ(b[0]->HoverY, 20);
    EXPECT_EQ(b[0]->HoverWidth, 100);
    EXPECT_EQ(b[0]->HoverHeight, 40);
    EXPECT_EQ(b[0]->NormalX, 12);
    EXPECT_EQ(b[0]->NormalY, 22);
    EXPECT_EQ(b[0]->NormalFile, "wdata\\n1.png");
    EXPECT_EQ(b[0]->HoverFile, "wdata\\h1.png");
    // An action button's disabled look is its normal one.
    EXPECT_EQ(b[0]->DisabledFile, "wdata\\n1.png");
    EXPECT_EQ(b[0]->DisabledX, 12);
    EXPECT_TRUE(b[0]->Enabled);
    EXPECT_EQ(b[1]->Action, "more.url");
    EXPECT_EQ(b[2]->Action, "exit");
    EXPECT_FALSE(b[2]->Enabled);   // until the countdown ends
    EXPECT_EQ(b[2]->DisabledX, 304);
    EXPECT_EQ(b[2]->DisabledY, 504);
    EXPECT_EQ(b[2]->DisabledFile, "wdata\\xd.png");
    EXPECT_EQ(s.ExitButton(), b[2]);
    EXPECT_EQ(s.CountdownX, 400);
    EXPECT_EQ(s.CountdownY, 300);
    EXPECT_EQ(s.CountdownRed, 255);
    EXPECT_EQ(s.CountdownGreen, 128);
    EXPECT_EQ(s.CountdownBlue, 0);
    EXPECT_TRUE(s.OwnFont);
    EXPECT_EQ(s.FontSize, 24);
    EXPECT_EQ(s.Countdown, 400);
}

TEST_F(ShareConfigTest, OnlyTheExitButton)
{
    std::vector<std::string> lines = Good();
    lines[0] = "1";
    lines.erase(lines.begin() + 2, lines.begin() + 12);
    TShareScreen s;
    s.ReadConfig(Join(lines));
    ASSERT_TRUE(s.Enabled);
    const auto b = Buttons(s);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->Action, "exit");
}

TEST_F(ShareConfigTest, CountdownLengthAndFontLine)
{
    struct Case {
        const char* Seconds;
        int Countdown;
    };
    // Below one second the exit button would never work: it counts as one.
    // Past a minute the game could not be closed for days: a minute it is.
    for (const Case& c : {Case{"5", 400}, Case{"1", 0}, Case{"0", 0}, Case{"-3", 0},
                          Case{"60", 5900}, Case{"61", 5900}, Case{"2147483647", 5900}}) {
        std::vector<std::string> lines = Good();
        lines[19] = c.Seconds;
        TShareScreen s;
        s.ReadConfig(Join(lines));
        EXPECT_TRUE(s.Enabled) << c.Seconds;
        EXPECT_EQ(s.Countdown, c.Countdown) << c.Seconds;
    }
    // "true" is not "TRUE": the default size, and no size line is read.
    std::vector<std::string> lines = Good();
    lines[21] = "true";
    lines.pop_back();
    TShareScreen s;
    s.ReadConfig(Join(lines));
    EXPECT_TRUE(s.Enabled);
    EXPECT_FALSE(s.OwnFont);
    // "TRUE" without its size line is a line missing at the end.
    lines = Good();
    lines.pop_back();
    TShareScreen t;
    t.ReadConfig(Join(lines));
    EXPECT_FALSE(t.Enabled);
}

TEST_F(ShareConfigTest, FaultsSwitchTheScreenOff)
{
    struct Case {
        int Line;   // 1-based
        const char* Text;
        bool Enabled;
    };
    const Case cases[] = {
        {1, "", false},
        {1, "x", false},
        {1, "  3", true},
        {2, "", false},                      // an empty file name
        {2, "wdata\\none.png", false},       // a picture that does not exist
        {2, "  wdata\\back.png", true},      // leading spaces go
        {2, "wdata\\back.png ", false},      // trailing ones stay part of the name
        {3, "10 20 100", false},             // a value missing
        {3, "10  20 100 40", false},         // two spaces
        {3, "10 20 100 40   ", true},        // spaces after the last value
        {3, "10 20 100 40 7", true},
        {3, "10 20 100 4O", false},
        {7, "gone.url", false},              // an action file that does not exist
        {7, "", false},
        {15, "1 2 3", false},
        {18, "wdata\\missing.png", false},
        {19, "400", false},
        {20, "", false},
        {21, "255 128", false},
        {22, "", true},                      // any other text: the default size
        {23, "big", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Good();
        lines[static_cast<size_t>(c.Line - 1)] = c.Text;
        TShareScreen s;
        s.ReadConfig(Join(lines));
        EXPECT_EQ(s.Enabled, c.Enabled) << "line " << c.Line << ": \"" << c.Text << "\"";
    }
    for (size_t n = 0; n < Good().size(); ++n) {
        std::vector<std::string> lines = Good();
        lines.resize(n);
        TShareScreen s;
        s.ReadConfig(Join(lines));
        EXPECT_FALSE(s.Enabled) << n << " lines";
    }
    // A count far past the file's end stops at the first missing line.
    std::vector<std::string> lines = Good();
    lines[0] = "2000000000";
    TShareScreen s;
    s.ReadConfig(Join(lines));
    EXPECT_FALSE(s.Enabled);
}

TEST_F(ShareConfigTest, AtMost64ButtonsAreKept)
{
    // 199 action buttons and the exit button: the first 63 and the exit one stay.
    std::vector<std::string> good = Good();
    std::vector<std::string> lines = {"200", good[1]};
    for (int i = 0; i < 199; ++i) {
        std::vector<std::string> button(good.begin() + 2, good.begin() + 7);
        button[4] = i % 2 ? "more.url" : "site.url";
        lines.insert(lines.end(), button.begin(), button.end());
    }
    lines.insert(lines.end(), good.begin() + 12, good.end());
    TShareScreen s;
    s.ReadConfig(Join(lines));
    ASSERT_TRUE(s.Enabled);
    const auto b = Buttons(s);
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(b[62]->Action, "site.url");
    EXPECT_EQ(b[63]->Action, "exit");
    EXPECT_EQ(b[63]->DisabledFile, "wdata\\xd.png");
    EXPECT_EQ(s.Countdown, 400);

    // The buttons past the 64 are still read: a fault in them counts.
    lines[2 + 5 * 150 + 4] = "gone.url";
    TShareScreen t;
    t.ReadConfig(Join(lines));
    EXPECT_FALSE(t.Enabled);
}

TEST(ShareButtonTest, HoverIncludesTheBounds)
{
    share::TButton b(0, 0, 0, 0, 100, 200, 40, 60, 0, 0, 0, 0, "h", "n", "d", "a.url");
    struct Case {
        int X, Y;
        bool Hover;
    };
    const Case cases[] = {
        {100, 200, true}, {160, 240, true}, {130, 220, true},
        {99, 220, false}, {161, 220, false}, {130, 199, false}, {130, 241, false},
        {160, 241, false}, {99, 199, false},
    };
    for (const Case& c : cases) {
        b.UpdateHover(c.X, c.Y);
        EXPECT_EQ(b.Hover, c.Hover) << c.X << "," << c.Y;
    }
}

TEST(ShareButtonTest, CountdownNumberPerFrame)
{
    // s = 5: 400 frames; the number shown at each remaining count.
    TShareScreen s;
    struct Case {
        int Countdown, Number;
    };
    for (const Case& c : {Case{400, 5}, Case{390, 5}, Case{389, 4}, Case{290, 4}, Case{289, 3},
                          Case{190, 3}, Case{189, 2}, Case{90, 2}, Case{89, 1}, Case{1, 1}}) {
        s.Countdown = c.Countdown;
        EXPECT_EQ(s.CountdownNumber(), c.Number) << c.Countdown;
    }
}
