// SaveConfig on the real form: what a restart reads back, and a save that
// fails part way, which keeps the old file and lets the game go on.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "menus/HighScores.h"
#include "shell/SettingsFile.h"
#include "support/GameDriver.h"

namespace fs = std::filesystem;

namespace {

// The files of a folder whose names begin with "Config.cfg".
std::vector<std::string> ConfigFiles(const std::string& dir)
{
    std::vector<std::string> names;
    // The prefix match also takes in longer names, so a temporary file that begins with
    // "Config.cfg" shows up too. The iterator's order is unspecified; comparing whole lists works
    // because the expected one holds a single name.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("Config.cfg", 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

std::string SavedPlayerName(const std::string& file)
{
    // The argument is the file's content, not a path. The name comes back through the reader
    // itself, so encoding and padding are already undone.
    TSettings s;
    ReadSettings(file, s);
    return s.PlayerName;
}

} // namespace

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
    // The driver is held back from starting so that the saved file is in place before Start reads
    // it.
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
    // Without this, two empty reads would compare equal below and the test would pass with nothing
    // saved.
    ASSERT_FALSE(before.empty());

    // The disk "fills up" after 64 bytes of the new file.
    PlayerName = "Новый%";
    // The default action of SIGXFSZ ends the process. Ignored, it turns a write past the limit
    // into an ordinary error that SaveConfig gets to handle.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, including the file gtest captures stderr in, so the
    // text looked for must lie within the first 64 bytes of output.
    testing::internal::CaptureStderr();
    game.Form().SaveConfig();
    const std::string err = testing::internal::GetCapturedStderr();
    // The limit goes back up before the old handler returns; the other way round, a write in
    // between could kill the test.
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
    // The inner folder keeps Config.cfg from being empty, so a plain remove of it fails as well.
    fs::create_directories(other.Dir() + "/Config.cfg/inside");
    testing::internal::CaptureStderr();
    other.Form().SaveConfig();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(other.Dir() + "/Config.cfg/inside"));
}

TEST(SaveConfigTest, SavesKilledPartWayLeaveNoTemporaryFilesBehind)
{
    TGameDriver game;
    PlayerName = "Старый";
    game.Form().SaveConfig();
    const std::string before = game.ReadFile("Config.cfg");

    // Each child is killed in the middle of its save by the signal of the
    // file size limit.
    PlayerName = "Прерван";
    for (int kill = 0; kill < 3; ++kill) {
        // The child shares the folder on disk but has its own memory, limits and signal handling,
        // so the parent has nothing to restore.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &small);
            // An ignored signal would be inherited through fork, and the save would then fail with
            // an error instead of being killed.
            std::signal(SIGXFSZ, SIG_DFL);
            // If the save does return, _exit ends the child at once, without running the driver's
            // destructor on the shared folder, and the parent's status check fails.
            game.Form().SaveConfig();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    }
    EXPECT_EQ(game.ReadFile("Config.cfg"), before);

    PlayerName = "Новый";
    game.Form().SaveConfig();
    // One complete save must also clear away whatever the three killed ones left.
    EXPECT_EQ(ConfigFiles(game.Dir()), std::vector<std::string>{"Config.cfg"});
    EXPECT_EQ(SavedPlayerName(game.ReadFile("Config.cfg")), "Новый");
}

TEST(SaveConfigTest, ASaveGoesThroughASymbolicLinkToItsTarget)
{
    struct TCase {
        const char* What;
        bool Absolute;
        bool TargetExists;
    };
    for (const TCase& c : {TCase{"a relative link", false, true}, TCase{"an absolute link", true, true},
                           TCase{"a link to a file not there yet", false, false}}) {
        SCOPED_TRACE(c.What);
        TGameDriver game({.Start = false});
        fs::create_directories(game.Dir() + "/kept");
        const std::string target = game.Dir() + "/kept/Config.cfg";
        if (c.TargetExists) {
            TSettings old;
            old.PlayerName = "Старый";
            game.WriteFile("kept/Config.cfg", WriteSettings(old));
        }
        // A relative link target is resolved from the link's own folder, not from the working
        // directory.
        fs::create_symlink(c.Absolute ? target : "kept/Config.cfg", game.Dir() + "/Config.cfg");
        ASSERT_TRUE(game.Start());
        if (c.TargetExists) {
            EXPECT_EQ(PlayerName, "Старый");
        }

        PlayerName = "Новый";
        game.Form().SaveConfig();
        // Renaming a new file over the link itself would turn it into a plain file and leave the
        // target as it was.
        EXPECT_TRUE(fs::is_symlink(game.Dir() + "/Config.cfg")) << "the link stays a link";
        EXPECT_EQ(SavedPlayerName(game.ReadFile("kept/Config.cfg")), "Новый");
        // Both folders are searched, since a temporary file could be left beside the link or
        // beside its target.
        EXPECT_EQ(ConfigFiles(game.Dir()), std::vector<std::string>{"Config.cfg"});
        EXPECT_EQ(ConfigFiles(game.Dir() + "/kept"), std::vector<std::string>{"Config.cfg"});
    }
}
