// Start-up: the defaults without any file, the files it reads, the faults
// that end it, the advertising library's start, and the logo's timeline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "menus/HighScores.h"
#include "menus/MenuDecorations.h"
#include "platform/Egoset.h"
#include "shell/SettingsFile.h"
#include "shell/Share.h"
#include "support/GameDriver.h"
#include "support/SettingsFiles.h"

namespace {

// Records the calls start-up makes of the advertising library.
class TRecordingAdLibrary : public TAdLibrary {
public:
    // Log is a reference to the test's own vector, so the test can still read the recorded calls
    // after SetAdLibrary has taken ownership of this object. starts is the answer InitializeEgoset
    // gives, which decides whether start-up goes on with the library.
    explicit TRecordingAdLibrary(std::vector<std::string>& log, bool starts) : Log(log), Starts(starts) {}
    bool InitializeEgoset(const char* p1, const char* p2, int w, int h, int flags) override
    {
        // All five arguments go into one entry, such as "init first|second|800|600|0", so a single
        // comparison of the log checks their values and their order.
        Log.push_back("init " + std::string(p1) + "|" + p2 + "|" + std::to_string(w) + "|" +
                      std::to_string(h) + "|" + std::to_string(flags));
        return Starts;
    }
    // The 7 is an arbitrary handle; a test looks for it again in the form's EgosetService.
    intptr_t GetEgosetService() override { Log.push_back("service"); return 7; }
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override
    {
        // The pointer itself is compared. Any other callback is logged with a question mark, which
        // makes the comparison of the whole log fail.
        Log.push_back(fn == &AdPreDownload ? "pre-download" : "pre-download ?");
    }
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override
    {
        Log.push_back(fn == &AdDownloadComplete ? "download-complete" : "download-complete ?");
    }
    void EnterZone(const char* zone) override { Log.push_back("enter " + std::string(zone)); }
    std::vector<std::string>& Log;
    bool Starts;
};

std::string AdConfigFile(const std::string& waitTime, const std::string& startTime, const std::string& frameRate)
{
    const std::string lines[] = {
        waitTime, startTime, "5", "0.5", "5", frameRate, "first", "second", "zone_start", "zone_race",
        "zone_exit", "ad_start", "ad_race", "ad_exit", "reklama.jpg", "back.png", "3", "1 2 3",
        "400 300", "400 300",
    };
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

// Takes the recording library out again when the scope ends, also when a failed ASSERT returns
// early, so it cannot leak into the next test. The tests declare it before the game, so the game
// is destroyed first and the library stays installed while that happens.
class AdLibraryGuard {
public:
    ~AdLibraryGuard() { SetAdLibrary(nullptr); }
};

} // namespace

TEST(StartupTest, WithoutAnyFileTheGameStartsFromItsDefaults)
{
    TGameDriver game;
    // The constructor has already run start-up here. The first message is printed on failure, and
    // the empty() check keeps front() from being called on an empty list.
    ASSERT_TRUE(game.Started()) << (game.Messages.empty() ? "" : game.Messages.front());
    TForm1& f = game.Form();
    EXPECT_EQ(f.Caption(), "Kestrun");
    EXPECT_EQ(Application.Title, "Kestrun");
    EXPECT_FALSE(FullScreenOption);
    EXPECT_FALSE(FullScreenApplied);
    EXPECT_FALSE(f.OmegaScreen1.FullScreen());
    EXPECT_TRUE(MusicOn);
    EXPECT_EQ(VolumeStep, 0);
    EXPECT_EQ(PlayerName, "");
    EXPECT_EQ(AddInfo, "");
    EXPECT_EQ(Score, 0);
    EXPECT_TRUE(RaceImagesPending);
    EXPECT_EQ(f.FProfileCount, 0);
    EXPECT_EQ(HighScores[0].Name, "Юлмо");
    EXPECT_EQ(HighScores[0].Score, "1000");
    EXPECT_EQ(HighScores[9].Score, "100");
    EXPECT_FALSE(AdsOn);                       // no "game1.ini"
    // This must be an ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(ShareScreen, nullptr);
    EXPECT_FALSE(ShareScreen->Enabled);        // no "wdata\config.ini"
    EXPECT_TRUE(f.OmegaScreen1.LinearFilter());
    EXPECT_NE(f.FGUIList, nullptr);
    EXPECT_NE(game.FindSprite("cursor"), nullptr);
    EXPECT_EQ(f.OmegaFont1.Face, "Arial");
    EXPECT_EQ(f.OmegaFont1.Size, 30);
    EXPECT_TRUE(f.OmegaFont1.Bold);
    EXPECT_NE(f.Sound3D.FindSound("metalbreak"), nullptr);
    EXPECT_NE(f.Sound3D.FindModule("losemusic"), nullptr);
    EXPECT_EQ(f.RaceTimer.Interval(), 10);
    EXPECT_FALSE(f.RaceTimer.Enabled());
    EXPECT_TRUE(f.OmegaTimer1.Enabled());      // FormShow started the frames
    EXPECT_EQ(game.State(), gsLogo);
    EXPECT_TRUE(game.Messages.empty());
    EXPECT_FALSE(game.FileExists("Config.cfg"));   // nothing is written at start
    // No music plays between start-up and the first game.
    game.Frames(385);
    // 385 frames run through the whole logo and into the name entry, so the log covers both
    // screens.
    for (const std::string& played : game.PlayLog())
        EXPECT_FALSE(played.starts_with("music:")) << played;
}

TEST(StartupTest, TheLogoFadesInStaysAndLeadsToTheNameEntry)
{
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TSprite* logo = game.FindSprite("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Z, 20);
    EXPECT_EQ(logo->Alpha, 0);
    // The width is cut to an integer and then halved as an integer: a width of 301 gives 150 and
    // an X of 250, not 249.5. The same holds for Y around 300.
    EXPECT_FLOAT_EQ(logo->X, 400 - static_cast<int>(logo->Width) / 2);
    EXPECT_FLOAT_EQ(logo->Y, 300 - static_cast<int>(logo->Height) / 2);
    EXPECT_EQ(game.CountSprites("light"), 0);

    // Frame k runs with StateTicks k - 1: the alpha rises by 3 while that is 31..114.
    for (int frame = 1; frame <= 384; ++frame) {
        // Keys and clicks during the logo change nothing.
        if (frame == 200) {
            game.KeyPress(vk::Escape);
            game.KeyPress(vk::Return);
            game.Click(400, 300);
        }
        game.Frame();
        const int ticks = frame - 1;
        // Worked through: ticks 30 gives 0, ticks 31 gives 3, ticks 114 gives 3 * 84 = 252, and
        // from there min() holds the value. The logo therefore stops at 252 and never reaches 255.
        const int expected = ticks < 31 ? 0 : 3 * (std::min(ticks, 114) - 30);
        ASSERT_EQ(logo->Alpha, expected) << "frame " << frame;
        ASSERT_EQ(game.State(), gsLogo) << "frame " << frame;
        // The counter is compared after the frame, so it equals the frame number, while the frame
        // itself worked with one less.
        ASSERT_EQ(StateTicks, frame);
    }
    // Last use of the logo pointer. The next frame leaves the logo state and its sprite goes, so
    // the later check searches by name instead.
    EXPECT_EQ(logo->Alpha, 252);
    game.Frame();   // frame 385
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_EQ(game.FindSprite("logo"), nullptr);
    EXPECT_EQ(game.CountSprites("light"), 2);
    ASSERT_NE(game.Form().FMenuLight1, nullptr);
    EXPECT_FLOAT_EQ(game.Form().FMenuLight1->X, 376);
    EXPECT_FLOAT_EQ(game.Form().FMenuLight2->Y, 370);
}

TEST(StartupTest, WithAProfileTheLogoLeadsToTheMainMenu)
{
    // Start-up reads its files only once, so the game is built unstarted and the settings are
    // written before Start().
    TGameDriver game({.Start = false});
    WriteOneProfileSettings(game, "Ива");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Form().FProfileCount, 1);
    EXPECT_EQ(PlayerName, "Ива");
    game.Frames(385);
    EXPECT_EQ(game.State(), gsMainMenu);
}

TEST(StartupTest, TheSettingsFileIsReadAtStart)
{
    TGameDriver game({.Start = false});
    TSettings s;
    s.FullScreenOption = true;
    s.MusicOn = false;
    s.VolumeStep = 4;
    s.AddInfo = "Привет";
    s.HighScores[0] = {"1", "Шумахер", "5000"};
    s.HighScores[1] = {"2", "", ""};         // empty lines keep the defaults
    // The file is produced by WriteSettings, so the test does not depend on the layout of the
    // file, only on writer and reader agreeing.
    game.WriteFile("Config.cfg", WriteSettings(s));
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(FullScreenOption);
    EXPECT_TRUE(FullScreenApplied);
    EXPECT_TRUE(game.Form().OmegaScreen1.FullScreen());
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(VolumeStep, 4);
    EXPECT_EQ(AddInfo, "Привет");
    EXPECT_EQ(HighScores[0].Name, "Шумахер");
    EXPECT_EQ(HighScores[0].Score, "5000");
    EXPECT_EQ(HighScores[1].Name, "Юлмо");
    EXPECT_EQ(HighScores[1].Score, "900");
}

TEST(StartupTest, ADamagedSettingsFileNeverStopsTheStart)
{
    TGameDriver game({.Start = false});
    game.WriteFile("Config.cfg", "not a settings file\r\n\x01\x02\xFF\r\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.Start());
    const std::string err = testing::internal::GetCapturedStderr();
    // The fault is reported on stderr with the file's name, while Messages stays empty: a damaged
    // settings file is no reason to end the start, unlike missing menu pictures.
    EXPECT_NE(err.find("Config.cfg"), std::string::npos) << err;
    EXPECT_TRUE(game.Messages.empty());
    EXPECT_EQ(VolumeStep, 0);
    EXPECT_EQ(game.Form().FProfileCount, 0);
    ASSERT_NE(ShareScreen, nullptr);
    game.Frames(385);
    EXPECT_EQ(game.State(), gsFirstProfile);
}

TEST(StartupTest, MissingOrUnreadableMenuPicturesEndTheStart)
{
    {
        // Without the linked data the picture file is missing altogether; the second block
        // supplies one with unusable content. Each block has its own scope, so the first game is
        // gone before the second is built.
        TGameDriver game({.Start = false, .LinkData = false});
        EXPECT_FALSE(game.Start());
        ASSERT_EQ(game.Messages.size(), 1u);
        EXPECT_NE(game.Messages[0].find("Data\\data1.oil"), std::string::npos) << game.Messages[0];
    }
    {
        TGameDriver game({.Start = false, .LinkData = false});
        game.WriteFile("Data/data1.oil", "this is no image list");
        EXPECT_FALSE(game.Start());
        ASSERT_EQ(game.Messages.size(), 1u);
        EXPECT_NE(game.Messages[0].find("data1.oil"), std::string::npos) << game.Messages[0];
    }
}

TEST(StartupTest, TheProgramEndsWithAFailureStatusWhenStartUpFails)
{
    TGameDriver game({.Start = false, .LinkData = false});
    // RunKestrun is called directly instead of game.Start(), because the exit status is what
    // counts. The driver still collects the message, and no form may be left behind.
    EXPECT_EQ(RunKestrun(), 1);
    EXPECT_EQ(game.Messages.size(), 1u);
    EXPECT_EQ(Form1, nullptr);
}

TEST(StartupTest, AScreenThatCannotStartEndsTheStart)
{
    TGameDriver game({.Start = false});
    // The variable belongs to the whole process, so it is removed right after Start(), before any
    // check can leave the test. The result is kept in a variable for that reason.
    setenv("KESTRUN_RENDERER", "no-such-renderer", 1);
    const bool started = game.Start();
    unsetenv("KESTRUN_RENDERER");
    EXPECT_FALSE(started);
    ASSERT_EQ(game.Messages.size(), 1u);
    EXPECT_NE(game.Messages[0].find("screen"), std::string::npos) << game.Messages[0];
}

TEST(StartupTest, AdvertisingStaysOffWhenTheLibraryDoesNotStart)
{
    AdLibraryGuard guard;
    std::vector<std::string> log;
    SetAdLibrary(std::make_unique<TRecordingAdLibrary>(log, false));
    TGameDriver game({.Start = false});
    game.WriteFile("game1.ini", AdConfigFile("10", "5", "4"));
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(AdsOn);
    // Comparing the whole log also shows what did not happen: after a refused init, neither the
    // service nor the callbacks are asked for.
    EXPECT_EQ(log, (std::vector<std::string>{"init first|second|800|600|0"}));
    // The interval is set whether or not the library started: 1000 / 4.
    EXPECT_EQ(game.Form().ReklamaTimer.Interval(), 250);
    game.Frames(385);
    EXPECT_EQ(game.State(), gsFirstProfile);
}

TEST(StartupTest, AStartedLibraryGetsItsCallbacksAndTheStartZoneOpensDuringTheLogo)
{
    struct Case {
        const char* StartTime;
        bool ZoneOpened;
    };
    // The start time decides whether the zone opens: 5 and -1 open it, 0 and -2 do not. So -1 is a
    // case of its own and not just any negative number.
    for (const Case& c : {Case{"5", true}, Case{"-1", true}, Case{"0", false}, Case{"-2", false}}) {
        AdLibraryGuard guard;
        std::vector<std::string> log;
        SetAdLibrary(std::make_unique<TRecordingAdLibrary>(log, true));
        TGameDriver game({.Start = false});
        game.WriteFile("game1.ini", AdConfigFile("10", c.StartTime, "3"));
        ASSERT_TRUE(game.Start());
        EXPECT_TRUE(AdsOn);
        EXPECT_EQ(game.Form().EgosetService, 7);
        // Integer division: 1000 / 3 gives 333.
        EXPECT_EQ(game.Form().ReklamaTimer.Interval(), 333);
        std::vector<std::string> expected = {"init first|second|800|600|0", "service", "pre-download",
                                             "download-complete"};
        if (c.ZoneOpened)
            expected.push_back("enter zone_start");
        // Checked before any frame has run, so the zone is already entered within Start(), and
        // only after both callbacks are set.
        EXPECT_EQ(log, expected) << c.StartTime;
        // Nothing arrives from this library: the zone waits its 10 seconds.
        game.Frames(385);
        EXPECT_EQ(game.State(), c.ZoneOpened ? gsAdZone : gsFirstProfile) << c.StartTime;
        // The wait time of 10 from the file at 90 frames a second makes 900 frames, with 5 more as
        // a margin.
        if (c.ZoneOpened)
            game.Frames(10 * 90 + 5);
        EXPECT_EQ(game.State(), gsFirstProfile) << c.StartTime;
    }
}

TEST(StartupTest, AFaultyAdvertisingFileSwitchesAdvertisingOff)
{
    // Zero, a negative number and text are all refused as a frame rate. As divisors of 1000 they
    // would give no interval or a negative one, such as -200 for -5.
    for (const char* rate : {"0", "-5", "x"}) {
        AdLibraryGuard guard;
        std::vector<std::string> log;
        SetAdLibrary(std::make_unique<TRecordingAdLibrary>(log, true));
        TGameDriver game({.Start = false});
        game.WriteFile("game1.ini", AdConfigFile("10", "5", rate));
        ASSERT_TRUE(game.Start()) << rate;
        EXPECT_FALSE(AdsOn) << rate;
        // The empty log shows that the file is judged before the library is called at all. The
        // timer keeps an interval of 50.
        EXPECT_TRUE(log.empty()) << rate;
        EXPECT_EQ(game.Form().ReklamaTimer.Interval(), 50) << rate;
    }
}

TEST(StartupTest, ManyFormsOneAfterAnotherStartTheSame)
{
    for (int i = 0; i < 3; ++i) {
        TGameDriver game;
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.State(), gsLogo);
        EXPECT_EQ(StateTicks, 0);
        EXPECT_EQ(game.CountSprites("cursor"), 1);
        game.Frames(10);
        EXPECT_EQ(StateTicks, 10);
        // Leaves held keys, a name and a running tick count in the globals on purpose. The next
        // round must start from the same state in spite of them.
        KeysDown[vk::Up] = true;
        KeysReleased[vk::Up] = true;
        PlayerName = "x";
    }
}
