// "game1.ini": a good file, and the faults that switch advertising off.
#include "shell/AdConfig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GoodLines()
{
    return {
        "10",                  // line 1: wait
        "5",                   // line 2: start-up display
        "-1",                  // line 3: between races
        "0.25",                // line 4: frequency
        "0",                   // line 5: exit
        "4",                   // line 6: frame rate
        "  param one ",        // line 7: first init string
        "param2",              // line 8: second init string
        "zone_start",          // line 9: zone names
        "zone_race",
        "zone_exit",
        "ad_start",            // line 12: advertisement names
        "",                    // an empty name is no fault
        "ad_exit",
        "reklama.jpg",         // line 15: the stored file
        "back.png",            // line 16: the backdrop
        "3",                   // line 17: frame margin
        "10 20 30",            // line 18: frame colour
        "400 300",             // line 19: box size
        "400 310",             // line 20: box centre
    };
}

std::string Join(const std::vector<std::string>& lines, const char* eol = "\r\n")
{
    std::string s;
    for (const std::string& l : lines)
        s += l + eol;
    return s;
}

} // namespace

TEST(AdConfigTest, ReadsAGoodFile)
{
    TAdConfig c;
    ASSERT_TRUE(ReadAdConfig(Join(GoodLines()), c));
    EXPECT_EQ(c.FAdWaitTime, 10);
    EXPECT_EQ(c.FAdShowTimeStart, 5);
    EXPECT_EQ(c.FAdShowTimeRace, -1);
    EXPECT_DOUBLE_EQ(c.FAdFrequency, 0.25);
    EXPECT_EQ(c.FAdShowTimeExit, 0);
    EXPECT_EQ(c.FAdFrameRate, 4);
    EXPECT_EQ(c.FAdInitParam1, "param one ");   // leading spaces go, trailing ones stay
    EXPECT_EQ(c.FAdInitParam2, "param2");
    EXPECT_EQ(c.FAdZoneNameStart, "zone_start");
    EXPECT_EQ(c.FAdZoneNameRace, "zone_race");
    EXPECT_EQ(c.FAdZoneNameExit, "zone_exit");
    EXPECT_EQ(c.FAdNameStart, "ad_start");
    EXPECT_EQ(c.FAdNameRace, "");
    EXPECT_EQ(c.FAdNameExit, "ad_exit");
    EXPECT_EQ(c.FAdFileName, "reklama.jpg");
    EXPECT_EQ(c.FAdBackdropFile, "back.png");
    EXPECT_EQ(c.FAdFrameMargin, 3);
    EXPECT_EQ(c.FAdFrameColor[0], 10);
    EXPECT_EQ(c.FAdFrameColor[1], 20);
    EXPECT_EQ(c.FAdFrameColor[2], 30);
    EXPECT_EQ(c.FAdBoxWidth, 400);
    EXPECT_EQ(c.FAdBoxHeight, 300);
    EXPECT_EQ(c.FAdBoxX, 400);
    EXPECT_EQ(c.FAdBoxY, 310);
    TAdConfig lf;
    EXPECT_TRUE(ReadAdConfig(Join(GoodLines(), "\n"), lf));
}

TEST(AdConfigTest, FaultsSwitchAdvertisingOff)
{
    struct Case {
        int Line;            // 1-based; 0 = no change
        const char* Text;
        bool AdsOn;
    };
    const Case cases[] = {
        {1, "0", false},               // no wait time: off
        {1, "-1", false},              // nor a negative one, which could never run out
        {1, "-30", false},
        {1, "abc", false},
        {1, "", false},                // an empty number line
        {1, "   ", false},
        {1, "   7", true},             // leading spaces are skipped
        {1, "7 8", true},              // values beyond the count are ignored
        {1, "7 x", true},
        {1, "7x", false},
        {1, "+7", true},
        {1, "7\t", false},
        {2, "99999999999", false},     // past the Integer range
        {4, "1.5", true},
        {4, "2", true},
        {4, "-.5", true},
        {4, "1e2", true},
        {4, " 0.5 ", true},
        {4, "0,5", false},             // "." whatever the locale
        {4, "", false},
        {4, "abc", false},
        {4, "nan", false},
        {4, "inf", false},
        {4, "0x10", false},
        {4, "1.", true},
        {4, ".", false},
        {4, "1e", false},
        {6, "0", false},               // no usable impression timer
        {6, "-4", false},
        {13, "   ", true},             // a blank text is an empty text
        {18, "10 20 30 40", true},
        {18, "10 20", false},          // a value missing
        {18, "10  20 30", false},      // two spaces: an empty value between them
        {18, "10 20 30 ", true},       // spaces after the last value needed
        {19, "400", false},
        {20, "", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = GoodLines();
        if (c.Line > 0)
            lines[static_cast<size_t>(c.Line - 1)] = c.Text;
        TAdConfig cfg;
        EXPECT_EQ(ReadAdConfig(Join(lines), cfg), c.AdsOn) << "line " << c.Line << ": \"" << c.Text << "\"";
    }
}

TEST(AdConfigTest, TheImpressionRateIsHeldToAThousandASecond)
{
    // Beyond a thousand the timer's interval would round to no interval at all.
    const struct {
        const char* Text;
        int Rate;
    } cases[] = {{"1", 1}, {"1000", 1000}, {"1001", 1000}, {"2001", 1000}, {"2147483647", 1000}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = GoodLines();
        lines[5] = c.Text;
        TAdConfig cfg;
        EXPECT_TRUE(ReadAdConfig(Join(lines), cfg)) << c.Text;
        EXPECT_EQ(cfg.FAdFrameRate, c.Rate) << c.Text;
    }
}

TEST(AdConfigTest, AShortFileSwitchesAdvertisingOff)
{
    for (size_t n = 0; n < 20; ++n) {
        std::vector<std::string> lines = GoodLines();
        lines.resize(n);
        TAdConfig c;
        EXPECT_FALSE(ReadAdConfig(Join(lines), c)) << n << " lines";
    }
}

TEST(AdConfigTest, ReadingStopsAtTheFirstFault)
{
    std::vector<std::string> lines = GoodLines();
    lines[4] = "x";   // line 5, the exit display time
    TAdConfig c;
    EXPECT_FALSE(ReadAdConfig(Join(lines), c));
    EXPECT_DOUBLE_EQ(c.FAdFrequency, 0.25);
    EXPECT_EQ(c.FAdFrameRate, 0);        // not read
    EXPECT_EQ(c.FAdInitParam1, "");
}

TEST(AdConfigTest, TheFrequencyIgnoresTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    bool set = false;
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU"})
        if (std::setlocale(LC_NUMERIC, name)) {
            set = true;
            break;
        }
    double v = 0;
    const bool dot = TryStrToFloatDot("0.75", v);
    double w = 0;
    const bool comma = TryStrToFloatDot("0,75", w);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(dot);
    EXPECT_DOUBLE_EQ(v, 0.75);
    EXPECT_FALSE(comma);
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
}
