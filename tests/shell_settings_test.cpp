// "Config.cfg": the line layout and padding the writer produces, the reader's
// handling of damaged files, and the trailing-"%" rule.
#include "shell/SettingsFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/TextCodec.h"

using namespace std::string_literals;

namespace {

// Builds the starting values that the reader leaves in place for lines it can't use. Ranks run
// from "1" to "10" and scores fall from 1000 to 100. The texts are UTF-8, while PlainDefaults
// gives the same table as code page 1251 bytes, so the two must change together.
TSettings Defaults()
{
    TSettings s;
    for (int i = 0; i < 10; ++i) {
        s.HighScores[static_cast<size_t>(i)].Rank = std::to_string(i + 1);
        s.HighScores[static_cast<size_t>(i)].Name = "Юлмо";
        s.HighScores[static_cast<size_t>(i)].Score = std::to_string((10 - i) * 100);
    }
    return s;
}

// Each CR LF closes one line, so empty lines are kept: "a", CR LF, CR LF gives "a" and "". After
// the last one, start equals the file's size unless text without a line end follows. The check is
// an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
std::vector<std::string> SplitCrLf(const std::string& file)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    EXPECT_EQ(start, file.size()) << "the file must end with CR LF";
    return lines;
}

// A file from the plain (code page 1251) text of each line.
std::string FileOf(const std::vector<std::string>& plain, const char* eol = "\r\n")
{
    // Each line is encoded by itself and the line end is added afterwards, so line ends stay plain
    // bytes in the file.
    std::string file;
    for (const std::string& p : plain)
        file += EncodeText(p) + eol;
    return file;
}

// The 27 fixed lines of a default file, as plain text.
std::vector<std::string> PlainDefaults()
{
    std::vector<std::string> p = {"false", "true", "0%%%%%%%%%", "", ""};
    for (int i = 0; i < 10; ++i) {
        p.push_back("\xDE\xEB\xEC\xEE%");   // "Юлмо"
        p.push_back(FillWithPercent(std::to_string((10 - i) * 100), 5));
    }
    p.push_back("0%%%%%%%%%");
    p.push_back("0%%%%%%%%%");
    return p;
}

} // namespace

TEST(SettingsFileTest, WritesOneFilledCodecLinePerValue)
{
    TSettings s = Defaults();
    s.FullScreenOption = true;
    s.MusicOn = false;
    s.VolumeStep = 3;
    s.AddInfo = "";
    s.PlayerName = "Ива";
    s.HighScores[0].Name = "Пятьб";          // exactly 5 bytes: no "%"
    s.HighScores[1].Name = "";               // an empty name gives an empty line
    s.ProfileCount = 3;
    s.CurrentProfile = 1;
    s.Profiles[0] = {"Ива", 0};
    s.Profiles[1] = {"Десятьбукв", -1};      // exactly 10 bytes
    s.Profiles[2] = {"Ёж", 1234567890};

    const std::vector<std::string> lines = SplitCrLf(WriteSettings(s));
    // After the fixed lines come a name line and a value line for each of the three profiles.
    ASSERT_EQ(lines.size(), 27u + 2 * 3);
    std::vector<std::string> plain;
    for (const std::string& l : lines)
        plain.push_back(DecodeText(l));

    const std::vector<std::pair<int, std::string>> expected = {
        {1, "true"s.insert(0, 1, '\0')},   // not filled: 4 bytes decode with a NUL in front
        {2, "false"},
        {3, "3%%%%%%%%%"},
        {4, ""},
        {5, "\xC8\xE2\xE0%%"},
        {6, "\xCF\xFF\xF2\xFC\xE1"},
        {7, "1000%"},
        {8, ""},
        {9, "900%%"},
        {24, "\xDE\xEB\xEC\xEE%"},
        {25, "100%%"},
        {26, "3%%%%%%%%%"},
        {27, "1%%%%%%%%%"},
        {28, "\xC8\xE2\xE0%%%%%%%"},
        {29, "0%%%%%%%%%"},
        {30, "\xC4\xE5\xF1\xFF\xF2\xFC\xE1\xF3\xEA\xE2"},
        {31, "-1%%%%%%%%"},
        {32, "\xA8\xE6%%%%%%%%"},
        {33, "1234567890"},
    };
    for (const auto& [line, text] : expected)
        EXPECT_EQ(plain[static_cast<size_t>(line - 1)], text) << "line " << line;
    EXPECT_EQ(lines[3], "");   // an empty value is an empty line, not padding
    EXPECT_EQ(lines[7], "");
}

TEST(SettingsFileTest, WritingStripsTheTrailingPercentOfTheTwoTexts)
{
    TSettings s = Defaults();
    s.PlayerName = "ab%";
    s.AddInfo = "%%%%%";
    const std::vector<std::string> lines = SplitCrLf(WriteSettings(s));
    // Filling gives the same five bytes for "ab" and "ab%", so this line can't show when the strip
    // happens. The next one can: stripped first, "%%%%%" would be empty and give an empty line, so
    // the line is built from the text as passed in.
    EXPECT_EQ(DecodeText(lines[4]), "ab%%%");
    EXPECT_EQ(DecodeText(lines[3]), "%%%%%");
    // WriteSettings changes the caller's struct, and it takes off the whole run of "%", not just
    // one.
    EXPECT_EQ(s.PlayerName, "ab");
    EXPECT_EQ(s.AddInfo, "");
    TSettings back = Defaults();
    ReadSettings(WriteSettings(s), back);
    EXPECT_EQ(back.PlayerName, "ab");
    EXPECT_EQ(back.AddInfo, "");
}

TEST(SettingsFileTest, ReadsBackWhatItWrote)
{
    TSettings s = Defaults();
    s.FullScreenOption = true;
    s.MusicOn = false;
    s.VolumeStep = 5;
    // This text has twelve characters, the most the reader keeps. The spaces around the player
    // name below must come back untrimmed.
    s.AddInfo = "Привет, мир!";
    s.PlayerName = " Ёлка ";
    s.HighScores[9] = {"10", "Шумахер", "12345"};
    s.ProfileCount = 10;
    s.CurrentProfile = 9;
    for (int i = 0; i < 10; ++i)
        s.Profiles[static_cast<size_t>(i)] = {"Игрок" + std::to_string(i), i * 7 - 20};

    // The writer may strip texts in its argument, so it gets a copy and s stays as the reference.
    TSettings copy = s;
    const std::string file = WriteSettings(copy);
    TSettings back = Defaults();
    std::vector<std::string> problems;
    ReadSettings(file, back, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(back.FullScreenOption);
    EXPECT_FALSE(back.MusicOn);
    EXPECT_EQ(back.VolumeStep, 5);
    EXPECT_EQ(back.AddInfo, s.AddInfo);
    EXPECT_EQ(back.PlayerName, s.PlayerName);
    EXPECT_EQ(back.HighScores[9].Name, "Шумахер");
    EXPECT_EQ(back.HighScores[9].Score, "12345");
    EXPECT_EQ(back.HighScores[9].Rank, "10");   // the rank is not stored
    EXPECT_EQ(back.ProfileCount, 10);
    EXPECT_EQ(back.CurrentProfile, 9);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(back.Profiles[static_cast<size_t>(i)].Name, s.Profiles[static_cast<size_t>(i)].Name);
        EXPECT_EQ(back.Profiles[static_cast<size_t>(i)].Value, s.Profiles[static_cast<size_t>(i)].Value);
    }
}

// Each case changes the default file; what is read, and whether a problem is named.
TEST(SettingsFileTest, BadOrMissingLinesKeepTheirDefaults)
{
    struct Case {
        const char* What;
        std::vector<std::pair<int, std::string>> Lines;   // line number -> plain text
        int CutAfter;                                       // keep this many lines (-1: all)
        bool FullScreen, Music;
        int Volume, Count, Current;
        std::string Name, Score1Name, Score10;
        bool Problems;
    };
    // For the volume and the two profile numbers, text that isn't a number leaves the default,
    // while a number out of range moves to the nearest bound; both are reported. Volume "9" gives
    // 5 and a count of "12" gives 10. "9999999999" doesn't fit a 32-bit integer, so it counts as
    // no number and gives 0, not 5. The current profile's upper bound is the count minus one, so 7
    // with two profiles gives 1.
    const Case cases[] = {
        {"the default file", {}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", false},
        {"an empty file", {}, 0, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"cut after the name", {{5, "\xC8\xE2\xE0%%"}}, 5, false, true, 0, 0, 0, "Ива", "Юлмо", "100", true},
        {"cut in the high scores", {{6, "Ab%%%"}}, 9, false, true, 0, 0, 0, "", "Ab", "100", true},
        {"full screen on", {{1, "\0true"s}}, -1, true, true, 0, 0, 0, "", "Юлмо", "100", false},
        {"anything but false is full screen", {{1, "yes"}}, -1, true, true, 0, 0, 0, "", "Юлмо", "100", false},
        {"music off", {{2, "false"}}, -1, false, false, 0, 0, 0, "", "Юлмо", "100", false},
        {"volume not a number", {{3, "abc%%%%%%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"volume empty", {{3, ""}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"volume with spaces", {{3, " 3%%%%%%%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"volume too high", {{3, "9%%%%%%%%%"}}, -1, false, true, 5, 0, 0, "", "Юлмо", "100", true},
        {"volume negative", {{3, "-3%%%%%%%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"volume with a plus", {{3, "+4%%%%%%%%"}}, -1, false, true, 4, 0, 0, "", "Юлмо", "100", false},
        {"volume past Integer", {{3, "9999999999"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"empty high-score name keeps its default", {{6, ""}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", false},
        {"high-score score kept as text", {{25, "12a%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "12a", false},
        {"profile count too high", {{26, "12%%%%%%%%"}}, -1, false, true, 0, 10, 0, "", "Юлмо", "100", true},
        {"profile count negative", {{26, "-1%%%%%%%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"current profile past the count", {{26, "2%%%%%%%%%"}, {27, "7%%%%%%%%%"}, {28, "A%%%%%%%%%"},
                                            {29, "0%%%%%%%%%"}, {30, "B%%%%%%%%%"}, {31, "0%%%%%%%%%"}},
         -1, false, true, 0, 2, 1, "", "Юлмо", "100", true},
        {"current profile without profiles", {{27, "3%%%%%%%%%"}}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", true},
        {"LF line ends", {}, -1, false, true, 0, 0, 0, "", "Юлмо", "100", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> plain = PlainDefaults();
        for (const auto& [line, text] : c.Lines) {
            if (plain.size() < static_cast<size_t>(line))
                plain.resize(static_cast<size_t>(line));
            plain[static_cast<size_t>(line - 1)] = text;
        }
        // The cut comes last, as a change made after it could lengthen the list again. Zero keeps
        // no line and gives an empty file.
        if (c.CutAfter >= 0)
            plain.resize(static_cast<size_t>(c.CutAfter));
        // This case differs by its line ends alone and is picked out by its text, so the two
        // strings must stay the same.
        const bool lf = std::string(c.What) == "LF line ends";
        TSettings s = Defaults();
        std::vector<std::string> problems;
        ReadSettings(FileOf(plain, lf ? "\n" : "\r\n"), s, &problems);
        SCOPED_TRACE(c.What);
        EXPECT_EQ(s.FullScreenOption, c.FullScreen);
        EXPECT_EQ(s.MusicOn, c.Music);
        EXPECT_EQ(s.VolumeStep, c.Volume);
        EXPECT_EQ(s.ProfileCount, c.Count);
        EXPECT_EQ(s.CurrentProfile, c.Current);
        EXPECT_EQ(s.PlayerName, c.Name);
        EXPECT_EQ(s.HighScores[0].Name, c.Score1Name);
        EXPECT_EQ(s.HighScores[9].Score, c.Score10);
        // The message is built only on failure, which here can happen with an empty list, so
        // front() needs the guard.
        EXPECT_EQ(!problems.empty(), c.Problems) << (problems.empty() ? "" : problems.front());
    }
}

TEST(SettingsFileTest, ProfileSlotsReadUpToTheCount)
{
    std::vector<std::string> plain = PlainDefaults();
    plain[25] = "2%%%%%%%%%";
    plain[26] = "1%%%%%%%%%";
    plain.push_back("\xC8\xE2\xE0%%%%%%%");   // "Ива"
    plain.push_back("5%%%%%%%%%");
    plain.push_back("%%%%%%%%%%");             // a name that is all "%" reads as empty
    plain.push_back("x%%%%%%%%%");             // a value that is not a number keeps 0
    plain.push_back("\xC1\xEE\xF0%%%%%%%");    // beyond the count: not read
    plain.push_back("9%%%%%%%%%");
    TSettings s = Defaults();
    std::vector<std::string> problems;
    ReadSettings(FileOf(plain), s, &problems);
    EXPECT_EQ(s.ProfileCount, 2);
    EXPECT_EQ(s.CurrentProfile, 1);
    EXPECT_EQ(s.Profiles[0].Name, "Ива");
    EXPECT_EQ(s.Profiles[0].Value, 5);
    EXPECT_EQ(s.Profiles[1].Name, "");
    EXPECT_EQ(s.Profiles[1].Value, 0);
    EXPECT_EQ(s.Profiles[2].Name, "");
    // Only the second profile's value is reported; the name made of "%" and the two surplus lines
    // are not. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "line 31 (profile value): not a number, the default stays");
}

// A name or additional text in the file is cut to what its entry field takes.
TEST(SettingsFileTest, NamesAndTheAdditionalTextAreCutToTheirFieldsLength)
{
    struct TField {
        const char* What;
        int Line;
        std::function<std::string(const TSettings&)> Get;
    };
    const TField fields[] = {
        {"additional text", 4, [](const TSettings& s) { return s.AddInfo; }},
        {"player name", 5, [](const TSettings& s) { return s.PlayerName; }},
        {"high-score name", 6, [](const TSettings& s) { return s.HighScores[0].Name; }},
        {"profile name", 28, [](const TSettings& s) { return s.Profiles[0].Name; }},
    };
    struct TValue {
        std::string Plain;   // code page 1251, as filled in the file
        std::string Read;
    };
    // The limit is twelve characters, not counting the padding: the third value has a 13th letter,
    // \xEA, and loses it. The results are UTF-8, so twelve Cyrillic letters there take 24 bytes.
    const TValue values[] = {
        {std::string(199999, '\xDF') + "%", "ЯЯЯЯЯЯЯЯЯЯЯЯ"},   // 200 KB
        {"\xC4\xE2\xE5\xED\xE0\xE4\xF6\xE0\xF2\xFC\xE1\xF3%%%", "Двенадцатьбу"},   // 12: whole
        {"\xC4\xE2\xE5\xED\xE0\xE4\xF6\xE0\xF2\xFC\xE1\xF3\xEA%%", "Двенадцатьбу"},
        {"abc%%", "abc"},
    };
    for (const TField& f : fields)
        for (const TValue& v : values) {
            std::vector<std::string> plain = PlainDefaults();
            plain[25] = "1%%%%%%%%%";
            plain.push_back("");
            plain.push_back("0%%%%%%%%%");
            plain[static_cast<size_t>(f.Line - 1)] = v.Plain;
            TSettings s = Defaults();
            ReadSettings(FileOf(plain), s);
            EXPECT_EQ(f.Get(s), v.Read) << f.What << ", " << v.Plain.size() << " bytes";
        }
}
