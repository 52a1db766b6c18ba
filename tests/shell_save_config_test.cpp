// SaveConfig on the real form: what a restart reads back, and a save that
// fails part way, which keeps the old file and lets the game go on.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "menus/HighScores.h"
#include "shell/SettingsFile.h"
#include "support/GameDriver.h"

namespace fs = std::filesystem;

TEST(SaveConfigTest, ARestartReadsBackWhatWasSaved)
{
    std::string saved;
    {
        TGameDriver game;
        TForm1& f = game.Form();
        MusicOn = false;
        VolumeStep = 2;
        AddInfo = "всем привет";
        PlayerName = "Ёлка%";
        HighScores[4].Name = "Шумахер";
        HighScores[4].Score = "777";
        f.FProfileCount = 2;
        f.FCurrentProfile = 1;
        f.FProfiles[0] = {"Ива", 3};
        f.FProfiles[1] = {"Ёлка", 0};
        f.SaveConfig();
        EXPECT_EQ(PlayerName, "Ёлка");   // the "%" goes in memory too
        saved = game.ReadFile("Config.cfg");
    }
    TGameDriver game({.Start = false});
    game.WriteFile("Config.cfg", saved);
    ASSERT_TRUE(game.Start());
    TForm1& f = game.Form();
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(VolumeStep, 2);
    EXPECT_EQ(AddInfo, "всем привет");
    EXPECT_EQ(PlayerName, "Ёлка");
    EXPECT_EQ(HighScores[4].Name, "Шумахер");
    EXPECT_EQ(HighScores[4].Score, "777");
    EXPECT_EQ(HighScores[4].Rank, "5");
    EXPECT_EQ(f.FProfileCount, 2);
    EXPECT_EQ(f.FCurrentProfile, 1);
    EXPECT_EQ(f.FProfiles[0].Name, "Ива");
    EXPECT_EQ(f.FProfiles[0].Value, 3);
    EXPECT_EQ(f.FProfiles[1].Name, "Ёлка");
    game.Frames(385);
    EXPECT_EQ(game.State(), gsMainMenu);
}

TEST(SaveConfigTest, AnInterruptedSaveKeepsTheOldFile)
{
    TGameDriver game;
    PlayerName = "Старый";
    game.Form().SaveConfig();
    const std::string before = game.ReadFile("Config.cfg");
    ASSERT_FALSE(before.empty());

    // The disk "fills up" after 64 bytes of the new file.
    PlayerName = "Новый%";
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    game.Form().SaveConfig();
    const std::string err = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(game.ReadFile("Config.cfg"), before);
    EXPECT_NE(err.find("Config.cfg could not be saved"), std::string::npos) << err;
    EXPECT_TRUE(game.Messages.empty());
    EXPECT_EQ(PlayerName, "Новый");   // the handler's work is done all the same
    int files = 0;
    for (const auto& e : fs::directory_iterator(game.Dir()))
        files += e.path().filename().string().rfind("Config.cfg", 0) == 0;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    game.Frames(3);
    EXPECT_EQ(game.State(), gsLogo);
}

TEST(SaveConfigTest, AFolderInTheFilesPlaceIsReportedAndKept)
{
    TGameDriver other;
    fs::create_directories(other.Dir() + "/Config.cfg/inside");
    testing::internal::CaptureStderr();
    other.Form().SaveConfig();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(other.Dir() + "/Config.cfg/inside"));
}
