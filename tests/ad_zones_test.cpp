// The advertising zones: the start-up zone after the logo, the exit zone
// after the exit question and the between-races zone after a finished race,
// with the local advertising library serving pictures from a folder, and a
// library the test drives by hand where the moment of arrival matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "menus/AdZones.h"
#include "support/RaceSession.h"
#include "support/SettingsFiles.h"
#include "support/TestPictures.h"

using namespace race_session;

namespace {

// Opaque colours with alpha in the top byte. Red is the advertisement, Blue the backdrop and Green
// the frame that AdConfigFile asks for with "0 255 0", so one pixel tells which layer was drawn
// there.
constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Green = 0xFF00FF00u;

// One impression report as the library got it.
struct TImpression {
    std::string Name;
    int W, H;
    float Scale;
    int ScreenW, ScreenH, Clicked;
    // Compares every field, the scale exactly. That works because the expected scale is 1.0, which
    // a float holds without rounding.
    bool operator==(const TImpression&) const = default;
};

// GoogleTest uses this to print an impression when a comparison fails; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& os, const TImpression& i)
{
    return os << i.Name << " " << i.W << "x" << i.H << " " << i.Scale << " " << i.ScreenW << "x" << i.ScreenH
              << " clicked " << i.Clicked;
}

// What every library here records of the game's calls.
struct TAdLog {
    // Entries and exits share one list, so a test can compare their order as well as their number.
    std::vector<std::string> Zones;   // "enter X", "exit X"
    std::vector<TImpression> Impressions;
};

// The local library, recording what the game asks of it.
class TRecordingLocalLibrary : public TLocalAdLibrary {
public:
    // Keeps only a reference: the log must outlive the library, so a test takes the library out
    // with SetAdLibrary(nullptr) before its log goes out of scope.
    explicit TRecordingLocalLibrary(TAdLog& log) : Log(log) {}
    void EnterZone(const char* zone) override
    {
        // Logged before the base class starts its work, so the entry is there whatever the
        // download does next.
        Log.Zones.push_back("enter " + std::string(zone));
        TLocalAdLibrary::EnterZone(zone);
    }
    void ExitZone(const char* zone) override
    {
        Log.Zones.push_back("exit " + std::string(zone));
        TLocalAdLibrary::ExitZone(zone);
    }
    void ReportImpression(const char* name, int w, int h, float scale, int sw, int sh, int clicked) override
    {
        // Recorded only, not passed on to the base class.
        Log.Impressions.push_back({name, w, h, scale, sw, sh, clicked});
    }
    TAdLog& Log;
};

// A library that delivers only when the test says so, from a thread of its own.
class TManualLibrary : public TAdLibrary {
public:
    explicit TManualLibrary(TAdLog& log) : Log(log) {}
    bool InitializeEgoset(const char*, const char*, int, int, int) override { return true; }
    // Must not be 0: FormCreate takes 0 for a library that did not start and switches AdsOn off.
    intptr_t GetEgosetService() override { return 1; }
    // The game registers both callbacks in FormCreate, so Deliver may be called only after the
    // game has started; before that the pointers are null.
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override { Pre = fn; }
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override { Complete = fn; }
    void EnterZone(const char* zone) override { Log.Zones.push_back("enter " + std::string(zone)); }
    void ExitZone(const char* zone) override { Log.Zones.push_back("exit " + std::string(zone)); }
    void ReportImpression(const char* name, int w, int h, float scale, int sw, int sh, int clicked) override
    {
        Log.Impressions.push_back({name, w, h, scale, sw, sh, clicked});
    }
    // Offers the advertisement and, when it is wanted, hands over its bytes.
    bool Deliver(const std::string& name, const std::string& bytes, int clickable = 1)
    {
        bool wanted = false;
        // The callbacks run on another thread, as a real library's may, but the join below makes
        // the delivery complete when Deliver returns. The test can then check the download state
        // without waiting, and the captured references stay valid for the thread's whole life.
        std::thread t([&] {
            // A zero answer means the game does not want this advertisement; no bytes are handed
            // over then and Deliver returns false.
            wanted = Pre(name.c_str()) != 0;
            if (wanted)
                Complete(name.c_str(), "zone", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         clickable);
        });
        t.join();
        return wanted;
    }
    void Fail()
    {
        std::thread t([&] { Complete(nullptr, nullptr, nullptr, 0, 0); });
        t.join();
    }
    TAdLog& Log;
    TAdPreDownloadFn Pre = nullptr;
    TAdDownloadCompleteFn Complete = nullptr;
};

// The fields are text so that a test can write any value, valid or not. Times are in seconds and
// FrameRate is in impression reports a second. For a display time, "0" skips the zone and "-1"
// shows the advertisement until a key or a click.
struct TAdSettings {
    std::string WaitTime = "3";
    std::string ShowStart = "2", ShowRace = "2", Frequency = "1.0", ShowExit = "2";
    std::string FrameRate = "4";
    std::string Param1 = "local", Param2 = "ads";
    std::string NameStart = "promo", NameRace = "promo", NameExit = "promo";
    std::string FileName = "reklama.png";
    std::string Box = "300 200", Centre = "400 300";
};

std::string AdConfigFile(const TAdSettings& s)
{
    const std::string lines[] = {
        s.WaitTime, s.ShowStart, s.ShowRace, s.Frequency, s.ShowExit, s.FrameRate, s.Param1, s.Param2,
        "start", "race", "exit", s.NameStart, s.NameRace, s.NameExit, s.FileName, "backdrop.png", "4",
        "0 255 0", s.Box, s.Centre,
    };
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

std::string Picture(int w, int h, uint32_t argb)
{
    // Equal arguments give equal bytes, so a test can check a stored file by encoding the same
    // picture again.
    return testpics::EncodePng(testpics::TPicture(w, h, argb));
}

// A game whose "game1.ini" turns the advertising on; the library is installed
// before start-up and returned to the stand-in afterwards.
class AdZones : public ::testing::Test {
protected:
    ~AdZones() override
    {
        if (game.HasForm())
            game.Destroy();
        SetAdLibrary(nullptr);
    }
    // The local library, serving "ads/<zone>/promo.png" (200 x 100, red).
    TRecordingLocalLibrary& StartLocal(const TAdSettings& s = {}, const std::string& profiles = "")
    {
        auto lib = std::make_unique<TRecordingLocalLibrary>(log);
        TRecordingLocalLibrary& ref = *lib;
        SetAdLibrary(std::move(lib));
        for (const char* zone : {"start", "race", "exit"})
            game.WriteFile(std::string("ads/") + zone + "/promo.png", Picture(200, 100, Red));
        Start(s, profiles);
        return ref;
    }
    TManualLibrary& StartManual(const TAdSettings& s = {})
    {
        auto lib = std::make_unique<TManualLibrary>(log);
        TManualLibrary& ref = *lib;
        SetAdLibrary(std::move(lib));
        Start(s, "");
        return ref;
    }
    void Start(const TAdSettings& s, const std::string& config)
    {
        game.WriteFile("game1.ini", AdConfigFile(s));
        game.WriteFile("backdrop.png", Picture(800, 600, Blue));
        if (!config.empty())
            game.WriteFile("Config.cfg", config);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(AdsOn);
    }
    // The logo's 385 frames; the start-up zone is entered at their end.
    void WaitOutTheLogo()
    {
        game.Frames(385);
        ASSERT_EQ(game.State(), gsAdZone);
    }
    // Frames run until the zone is left, at most `limit`.
    int FramesInTheZone(int limit)
    {
        int frames = 0;
        while (game.State() == gsAdZone && frames < limit) {
            game.Frame();
            ++frames;
        }
        return frames;
    }
    TForm1& f() { return game.Form(); }
    uint32_t Pixel(int x, int y) { return game.Pixel(x, y); }
    TAdLog log;
    TGameDriver game{{.Start = false}};
};

} // namespace

// ---- Start-up zone ----

TEST_F(AdZones, StartZoneShowsTheAdvertisementThatArrivedDuringTheLogo)
{
    game.SetDrawing(true);
    TRecordingLocalLibrary& lib = StartLocal();
    EXPECT_EQ(log.Zones, std::vector<std::string>{"enter start"});
    lib.WaitIdle();
    EXPECT_EQ(AdDownloadState.load(), 1);
    EXPECT_EQ(AdClickable.load(), 0) << "only the exit zone's advertisement may be clicked";
    EXPECT_EQ(game.ReadFile("reklama.png"), Picture(200, 100, Red));

    WaitOutTheLogo();
    game.Frame();   // shown from the first frame of the zone
    EXPECT_TRUE(AdPicturesReady);
    ASSERT_EQ(f().ReklamaList.Count(), 2);
    EXPECT_EQ(f().ReklamaList.Item(0)->Name, "reklama");
    EXPECT_EQ(f().ReklamaList.Item(1)->Name, "reklama");
    // The picture fits the 300 x 200 box unscaled, centred on (400, 300),
    // in a green frame 4 pixels wide, on the blue backdrop.
    EXPECT_EQ(Pixel(400, 300), Red);
    EXPECT_EQ(Pixel(300, 250), Red);
    EXPECT_EQ(Pixel(499, 349), Red);
    EXPECT_EQ(Pixel(298, 300), Green);
    EXPECT_EQ(Pixel(503, 353), Green);
    EXPECT_EQ(Pixel(295, 300), Blue);
    EXPECT_EQ(Pixel(700, 550), Blue);

    // Two seconds of display, four reports a second, then the first-run screen.
    const int frames = FramesInTheZone(3 * 90);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_NEAR(frames, 2 * 90, 3);
    ASSERT_GE(log.Impressions.size(), 7u);
    EXPECT_LE(log.Impressions.size(), 9u);
    for (const TImpression& i : log.Impressions)
        EXPECT_EQ(i, (TImpression{"promo", 200, 100, 1.0f, 800, 600, 0}));
    EXPECT_EQ(log.Zones, (std::vector<std::string>{"enter start", "exit start", "exit start"}));
    EXPECT_EQ(f().ReklamaList.Count(), 0);
    EXPECT_FALSE(f().ReklamaTimer.Enabled());
    EXPECT_FALSE(f().TimerShowReklama.Enabled());
    EXPECT_FALSE(f().WaitGraphicsTimer.Enabled());
    EXPECT_EQ(game.CountSprites("light"), 4) << "the logo's glints and the zone's";
}

TEST_F(AdZones, ThePlayerSelectsTheLocalLibraryInGame1Ini)
{
    game.SetDrawing(true);
    // No library installed: the default one starts the local library by the init strings.
    game.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
    // Calls Start directly, since StartLocal would install a library of its own. The strings
    // "local" and "ads" in the file then decide what the default library does.
    Start({}, "");
    EXPECT_EQ(f().EgosetService, 1);
    AdLibrary().WaitIdle();   // the download the logo asked for
    EXPECT_EQ(AdDownloadState.load(), 1);
    WaitOutTheLogo();
    game.Frame();
    EXPECT_EQ(Pixel(400, 300), Red);
}

TEST_F(AdZones, TheLibraryDoesNotStartWithoutItsFolder)
{
    TAdSettings s;
    s.Param2 = "nowhere";
    SetAdLibrary(std::make_unique<TRecordingLocalLibrary>(log));
    game.WriteFile("game1.ini", AdConfigFile(s));
    // Starts the game without the Start helper, which requires AdsOn to be true. A library that
    // fails to start does not stop the game.
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(AdsOn);
    game.Frames(385);
    // With advertising off the logo leads straight to the next screen, with no zone state in
    // between.
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_TRUE(log.Zones.empty());
}

TEST_F(AdZones, ABigPictureIsShrunkIntoTheBoxAndReportedAtItsDrawnSize)
{
    struct TCase {
        int W, H;
        const char* Box;
        int DrawnW, DrawnH;
    };
    const TCase cases[] = {
        {300, 200, "300 200", 300, 200},   // exactly the box: unscaled
        {600, 200, "300 200", 300, 100},   // twice as wide, as high: half size
        {100, 50, "300 200", 100, 50},     // never enlarged
        {101, 300, "300 150", 50, 150},    // 50.5 to the even neighbour
    };
    // Each case gets a game, a library and a log of its own; the fixture's game is not started
    // here. The manual library delivers before the logo ends, so the picture is ready at the
    // zone's first frame.
    for (const TCase& c : cases) {
        TAdLog caseLog;
        auto lib = std::make_unique<TManualLibrary>(caseLog);
        TManualLibrary& manual = *lib;
        SetAdLibrary(std::move(lib));
        TGameDriver g({.Start = false});
        TAdSettings s;
        s.Box = c.Box;
        g.WriteFile("game1.ini", AdConfigFile(s));
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        ASSERT_TRUE(g.Start());
        ASSERT_TRUE(manual.Deliver("promo", Picture(c.W, c.H, Red)));
        // With four reports a second the interval is 250 ms, or 22.5 frames, so 30 frames in the
        // zone include at least one report. Drawing is switched on for the last of them only, as
        // pixels are read just once.
        g.Frames(385 + 29);
        g.SetDrawing(true);
        g.Frame();
        ASSERT_FALSE(caseLog.Impressions.empty()) << c.W << "x" << c.H;
        EXPECT_EQ(caseLog.Impressions.front().W, c.DrawnW) << c.W << "x" << c.H << " in " << c.Box;
        EXPECT_EQ(caseLog.Impressions.front().H, c.DrawnH) << c.W << "x" << c.H << " in " << c.Box;
        // The picture's corners lie where the drawn size says, centred on (400, 300).
        const int left = 400 - c.DrawnW / 2, top = 300 - c.DrawnH / 2;
        // Probes one pixel inside two opposite corners. For the 50 x 150 result the left edge is
        // 375 and the top 225, so the probes are (376, 226) and (423, 373).
        EXPECT_EQ(g.Pixel(left + 1, top + 1), Red) << c.W << "x" << c.H;
        EXPECT_EQ(g.Pixel(left + c.DrawnW - 2, top + c.DrawnH - 2), Red)
            << c.W << "x" << c.H;
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

// Past 4096 pixels a side the advertisement does not load, like a file that
// is not a picture: the zone ends at once.
TEST_F(AdZones, AnAdvertisementOverTheSizeLimitEndsTheZoneLikeOneThatDoesNotLoad)
{
    // The last width that loads and the first that does not. A height of 1 keeps the files small.
    for (const int width : {4096, 4097}) {
        TAdLog caseLog;
        auto lib = std::make_unique<TManualLibrary>(caseLog);
        TManualLibrary& manual = *lib;
        SetAdLibrary(std::move(lib));
        TGameDriver g({.Start = false});
        g.WriteFile("game1.ini", AdConfigFile({}));
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        ASSERT_TRUE(g.Start());
        // Both widths are accepted and stored, since the name is wanted; the limit acts only when
        // the zone loads the file.
        ASSERT_TRUE(manual.Deliver("promo", Picture(width, 1, Red)));
        g.Frames(385);
        ASSERT_EQ(g.State(), gsAdZone);
        // The picture is loaded in the zone's first frame, so the state is still gsAdZone before
        // it and may have changed after it.
        g.Frame();
        const bool loads = width <= 4096;
        EXPECT_EQ(g.State(), loads ? gsAdZone : gsFirstProfile) << width;
        EXPECT_EQ(g.Form().ReklamaList.Count(), loads ? 2 : 0) << width;
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

TEST(AdFitScale, KeepsTheAspectAndNeverEnlarges)
{
    // The scale is the smallest of the width ratio, the height ratio and 1. For 300 x 800 in 300 x
    // 200 the ratios are 1 and 0.25, giving 0.25; for 10 x 10 they are 30 and 20, so 1 wins.
    EXPECT_DOUBLE_EQ(AdFitScale(300, 200, 300, 200), 1.0);
    EXPECT_DOUBLE_EQ(AdFitScale(600, 200, 300, 200), 0.5);
    EXPECT_DOUBLE_EQ(AdFitScale(300, 800, 300, 200), 0.25);
    EXPECT_DOUBLE_EQ(AdFitScale(10, 10, 300, 200), 1.0);
}

// ---- Waiting ----

TEST_F(AdZones, AnAdvertisementThatNeverArrivesEndsTheZoneWhenTheWaitRunsOut)
{
    game.SetDrawing(true);
    // The library offers "promo", which this zone does not accept.
    TAdSettings s;
    s.NameStart = "other";
    TRecordingLocalLibrary& lib = StartLocal(s);
    lib.WaitIdle();
    EXPECT_EQ(AdDownloadState.load(), 0);
    EXPECT_FALSE(game.FileExists("reklama.png"));
    WaitOutTheLogo();
    game.KeyDown(vk::Space);   // keys do nothing while waiting
    game.Frame();
    EXPECT_EQ(game.State(), gsAdZone);
    // The waiting picture of the start-up zone, centred.
    EXPECT_NE(Pixel(400, 300), 0xFF000000u);
    const int frames = 1 + FramesInTheZone(5 * 90 - 1);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_NEAR(frames, 3 * 90, 3) << "the wait time is 3 seconds";
    EXPECT_TRUE(log.Impressions.empty());
    EXPECT_EQ(log.Zones, (std::vector<std::string>{"enter start", "exit start", "exit start"}));
}

TEST_F(AdZones, ANegativeWaitTimeSwitchesAdvertisingOffInsteadOfWaitingForEver)
{
    // An advertisement the zone refuses never arrives.
    TAdSettings s;
    // Only the display times accept -1 as "no limit". A wait without a limit would keep the player
    // in the zone for good when nothing arrives.
    s.WaitTime = "-1";
    s.NameStart = "other";
    SetAdLibrary(std::make_unique<TRecordingLocalLibrary>(log));
    game.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
    game.WriteFile("game1.ini", AdConfigFile(s));
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(AdsOn);
    // One frame past the logo, so that a zone wrongly entered would show as gsAdZone here.
    game.Frames(385 + 1);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_TRUE(log.Zones.empty());
}

TEST_F(AdZones, TheWaitAndTheDisplayEndOnceTheirSecondsHavePassedBetweenTwoFrames)
{
    // The timers can count past the limit before the next frame looks.
    for (const bool arrives : {false, true}) {
        TAdLog caseLog;
        auto lib = std::make_unique<TManualLibrary>(caseLog);
        TManualLibrary& manual = *lib;
        SetAdLibrary(std::move(lib));
        TGameDriver g({.Start = false});
        g.WriteFile("game1.ini", AdConfigFile({}));   // a wait of 3 s, a display of 2 s
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        ASSERT_TRUE(g.Start());
        // Without a delivery the zone is waiting, limit 3; with one it is showing, limit 2. The
        // same jump in time then tests both limits.
        if (arrives) {
            ASSERT_TRUE(manual.Deliver("promo", Picture(200, 100, Red)));
        }
        g.Frames(385);
        // The first frame starts the wait or the display, so its one-second timer is running
        // before time jumps.
        g.Frame();
        ASSERT_EQ(g.State(), gsAdZone) << arrives;
        // Runs the timers for 5 seconds without a frame. The counter goes from below the limit to
        // 5, so a check for equality with 3 or 2 would miss it and the zone would go on.
        g.AdvanceTime(5.0);
        EXPECT_EQ(arrives ? AdShowTicks : AdWaitTicks, 5) << arrives;
        g.Frame();
        EXPECT_EQ(g.State(), gsFirstProfile) << arrives;
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

TEST_F(AdZones, AReportedFailureEndsTheZoneAtOnce)
{
    // A zone folder without a picture: the library reports a failure.
    auto lib = std::make_unique<TRecordingLocalLibrary>(log);
    TRecordingLocalLibrary& local = *lib;
    SetAdLibrary(std::move(lib));
    // The file makes the zone's folder exist, which lets the library start, but gives it no
    // picture to serve.
    game.WriteFile("ads/start/readme.txt", "nothing here");
    Start({}, "");
    local.WaitIdle();
    // A failure is -1, unlike the 0 of the refused offer, so a single frame of the zone is enough
    // to end it.
    EXPECT_EQ(AdDownloadState.load(), -1);
    game.Frames(385);
    EXPECT_EQ(game.State(), gsAdZone);
    game.Frame();
    EXPECT_EQ(game.State(), gsFirstProfile);
}

namespace {

// Bytes this process has read so far, from any file.
long long BytesRead()
{
    // The Linux kernel lists its counters here as pairs of a name and a number. The rchar counter
    // adds up what read calls returned, even when the data came from the page cache, so a file
    // read twice counts twice.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

} // namespace

// A zone's picture past the 16 MB a picture may have is a failed download:
// none of it is read or written, and the zone ends at once.
TEST_F(AdZones, APictureOverSixteenMegabytesIsAFailedDownloadThatReadsNothing)
{
    const long long limit = 16ll << 20;
    // Exactly 16777216 bytes must still be shown; one byte more must fail, and so must a far
    // larger file.
    for (const long long bytes : {limit, limit + 1, 800ll << 20}) {
        TAdLog caseLog;
        auto lib = std::make_unique<TRecordingLocalLibrary>(caseLog);
        TRecordingLocalLibrary& local = *lib;
        SetAdLibrary(std::move(lib));
        TGameDriver g({.Start = false, .LinkWdata = true});
        TAdSettings s;
        // Skips the start zone, so the exit zone entered below is the only one that loads a
        // picture.
        s.ShowStart = "0";
        g.WriteFile("game1.ini", AdConfigFile(s));
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        // A picture that loads, padded; past the limit sparse, costing no disk.
        const std::string small = Picture(200, 100, Red);
        g.WriteFile("ads/exit/promo.png", bytes == limit ? testpics::PadPng(small, limit) : small);
        // Leaves the padded file at its length of exactly the limit. The small picture is
        // stretched to the wanted size with a hole that reads as zeros.
        std::filesystem::resize_file(std::filesystem::path(g.Dir()) / "ads/exit/promo.png", bytes);
        ASSERT_TRUE(g.Start());
        g.Frames(385);
        // EnterState has no case for the zone, so the test does both halves of the change itself:
        // leave the current screen, then call EnterAdZone, where 1 selects the exit zone.
        g.Form().LeaveState(GameState);
        // Taken after start-up, so the game's own pictures are not in the difference.
        const long long readBefore = BytesRead();
        g.Form().EnterAdZone(1);
        local.WaitIdle();
        const long long read = BytesRead() - readBefore;
        g.Frame();
        if (bytes == limit) {
            EXPECT_EQ(AdDownloadState.load(), 1);
            EXPECT_EQ(g.State(), gsAdZone) << "shown";
            EXPECT_EQ(g.Form().ReklamaList.Count(), 2);
        } else {
            EXPECT_EQ(AdDownloadState.load(), -1) << bytes;
            EXPECT_FALSE(g.FileExists("reklama.png")) << bytes;
            // One megabyte leaves room for small reads by other code, yet is far below the 16 MB
            // that reading the smallest refused picture would add.
            EXPECT_LT(read, 1 << 20) << bytes << ": the picture was read";
            EXPECT_EQ(g.State(), gsExitScreen) << bytes << ": the zone ends at once";
        }
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

// Whatever library hands over more bytes than a picture may have, nothing is
// written and the zone ends as after a failed download.
TEST_F(AdZones, MoreBytesThanAPictureMayHaveAreAFailedDownload)
{
    TManualLibrary& lib = StartManual();
    // Deliver still returns true: the game is asked about the name before it learns the size, so
    // the refusal comes only with the bytes.
    ASSERT_TRUE(lib.Deliver("promo", testpics::PadPng(Picture(200, 100, Red), (16u << 20) + 1)));
    EXPECT_EQ(AdDownloadState.load(), -1);
    EXPECT_FALSE(game.FileExists("reklama.png"));
    WaitOutTheLogo();
    game.Frame();
    EXPECT_EQ(game.State(), gsFirstProfile);
}

namespace {

// Where the local library's download waits until the test lets it go, and
// what the game heard from it once the zone had been left.
struct TGate {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Reached = false, Open = false;
    bool Exiting = false, Left = false;   // an ExitZone has begun, has returned
    int CallbacksAfterLeaving = 0;
    bool HoldPreDownload = false;          // else the reading of the picture
    TAdPreDownloadFn GamePre = nullptr;
    TAdDownloadCompleteFn GameComplete = nullptr;

    void Wait()
    {
        std::unique_lock<std::mutex> hold(Lock);
        Reached = true;
        Changed.notify_all();
        Changed.wait(hold, [&] { return Open; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Open = true;
        Changed.notify_all();
    }
    // Waits up to `limit` for `what`; true when it came.
    template <class F>
    bool WaitFor(std::chrono::milliseconds limit, F what)
    {
        std::unique_lock<std::mutex> hold(Lock);
        return Changed.wait_for(hold, limit, what);
    }
    void Note(bool TGate::*flag)
    {
        std::lock_guard<std::mutex> hold(Lock);
        this->*flag = true;
        Changed.notify_all();
    }
    void CountIfLeft()
    {
        std::lock_guard<std::mutex> hold(Lock);
        CallbacksAfterLeaving += Left ? 1 : 0;
    }
};
// The callback is a plain function pointer with no room for an argument, so it has to find its
// gate through a global. It must be set before the library is started.
TGate* Gate = nullptr;

int HeldPreDownload(const char* name)
{
    if (Gate->HoldPreDownload)
        Gate->Wait();
    Gate->CountIfLeft();
    return Gate->GamePre(name);
}

void WatchedDownloadComplete(const char* text1, const char* text2, const unsigned char* data, size_t size,
                             int clickable)
{
    Gate->CountIfLeft();
    Gate->GameComplete(text1, text2, data, size, clickable);
}

bool HeldRead(const std::string& path, size_t limit, const std::atomic<bool>& stop, std::string& out)
{
    Gate->Wait();
    return TLocalAdLibrary::ReadPicture(path, limit, stop, out);
}

// The local library with its download held at the gate, timing ExitZone.
class TGatedLocalLibrary : public TRecordingLocalLibrary {
public:
    TGatedLocalLibrary(TAdLog& log, TGate& gate) : TRecordingLocalLibrary(log)
    {
        Gate = &gate;
        if (!gate.HoldPreDownload)
            FReadPicture = HeldRead;
    }
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override
    {
        Gate->GamePre = fn;
        TLocalAdLibrary::SetPreDownloadFunction(HeldPreDownload);
    }
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override
    {
        Gate->GameComplete = fn;
        TLocalAdLibrary::SetDownloadCompleteFunction(WatchedDownloadComplete);
    }
    void ExitZone(const char* zone) override
    {
        Gate->Note(&TGate::Exiting);
        const auto start = std::chrono::steady_clock::now();
        TRecordingLocalLibrary::ExitZone(zone);
        LongestExit = std::max(LongestExit, std::chrono::steady_clock::now() - start);
        Gate->Note(&TGate::Left);
    }
    std::chrono::steady_clock::duration LongestExit{};
};

// Opens the gate and lets the download end before the game goes, whatever
// the test's outcome.
struct TGateGuard {
    TGate& G;
    TGatedLocalLibrary& Lib;
    ~TGateGuard()
    {
        G.Release();
        Lib.WaitIdle();
        Gate = nullptr;
    }
};

} // namespace

// The reading of the picture held until the zone has been left: ExitZone
// does not wait for it, and the download then writes nothing.
TEST_F(AdZones, LeavingTheZoneDoesNotWaitForItsDownloadWhichThenWritesNothing)
{
    TGate gate;
    auto owned = std::make_unique<TGatedLocalLibrary>(log, gate);
    TGatedLocalLibrary& lib = *owned;
    SetAdLibrary(std::move(owned));
    TGateGuard guard{gate, lib};
    game.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
    Start({}, "");
    ASSERT_TRUE(gate.WaitFor(std::chrono::seconds(5), [&] { return gate.Reached; }));
    // An ExitZone that waits for the download is let go after 2 s, and fails.
    bool watchdogOpened = false;
    std::jthread watchdog([&] {
        if (!gate.WaitFor(std::chrono::seconds(2), [&] { return gate.Open; })) {
            watchdogOpened = true;
            gate.Release();
        }
    });
    // The wait of 3 seconds runs out while the download is held.
    WaitOutTheLogo();
    const int frames = FramesInTheZone(5 * 90);
    gate.Release();
    watchdog.join();
    EXPECT_FALSE(watchdogOpened) << "ExitZone waited for the held download";
    EXPECT_LT(std::chrono::duration<double>(lib.LongestExit).count(), 1.0);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_NEAR(frames, 3 * 90, 3);
    EXPECT_EQ(log.Zones, (std::vector<std::string>{"enter start", "exit start", "exit start"}));
    lib.WaitIdle();
    EXPECT_FALSE(game.FileExists("reklama.png")) << "written after the zone was left";
    EXPECT_EQ(AdDownloadState.load(), 0);
    EXPECT_EQ(gate.CallbacksAfterLeaving, 0);
}

// The game asked whether to download, its answer held while the zone is
// left: ExitZone waits for the answer, nothing reaches the game after it, and
// the download that was wanted writes nothing.
TEST_F(AdZones, LeavingTheZoneWhileTheGameIsAskedToDownloadWaitsForTheAnswerAndHearsNoMore)
{
    TGate gate;
    gate.HoldPreDownload = true;
    auto owned = std::make_unique<TGatedLocalLibrary>(log, gate);
    TGatedLocalLibrary& lib = *owned;
    SetAdLibrary(std::move(owned));
    TGateGuard guard{gate, lib};
    game.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
    Start({}, "");
    ASSERT_TRUE(gate.WaitFor(std::chrono::seconds(5), [&] { return gate.Reached; }));
    // Once the zone is being left, the answer goes when ExitZone has returned,
    // or 200 ms later if it has not (it waits for the answer).
    std::jthread opener([&] {
        gate.WaitFor(std::chrono::seconds(20), [&] { return gate.Exiting; });
        gate.WaitFor(std::chrono::milliseconds(200), [&] { return gate.Left; });
        gate.Release();
    });
    WaitOutTheLogo();
    FramesInTheZone(5 * 90);
    opener.join();
    EXPECT_EQ(game.State(), gsFirstProfile);
    lib.WaitIdle();
    EXPECT_EQ(gate.CallbacksAfterLeaving, 0) << "a callback came after ExitZone had returned";
    EXPECT_FALSE(game.FileExists("reklama.png"));
    EXPECT_EQ(AdDownloadState.load(), 0);
}

TEST_F(AdZones, AKeyHeldWhileWaitingEndsTheDisplayWhenTheAdvertisementArrives)
{
    game.SetDrawing(true);
    TManualLibrary& lib = StartManual();
    WaitOutTheLogo();
    game.KeyDown(vk::Space);
    // One second of the 3-second wait: the held key has no effect yet.
    game.Frames(90);
    EXPECT_EQ(game.State(), gsAdZone);
    ASSERT_TRUE(lib.Deliver("promo", Picture(200, 100, Red)));
    // One frame both draws the advertisement and sees the held key. The picture is therefore on
    // the screen although the state has already moved on.
    game.Frame();
    EXPECT_EQ(Pixel(400, 300), Red) << "shown once";
    EXPECT_EQ(game.State(), gsFirstProfile);
}

TEST_F(AdZones, AStoredFileThatIsNotAPictureEndsTheZone)
{
    TManualLibrary& lib = StartManual();
    ASSERT_TRUE(lib.Deliver("promo", "not a picture"));
    // The download state tells only that the bytes were stored. Whether they are a picture shows
    // when the zone loads them.
    EXPECT_EQ(AdDownloadState.load(), 1);
    WaitOutTheLogo();
    game.Frame();
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_EQ(f().ReklamaList.Count(), 0);
    EXPECT_FALSE(f().ReklamaTimer.Enabled());
}

// ---- A display until a key or a click ----

TEST_F(AdZones, ADisplayTimeOfMinusOneLastsUntilAKeyOrAClick)
{
    for (const bool byKey : {true, false}) {
        // Both rounds use the fixture's log, so the second must not see the impressions of the
        // first.
        log = {};
        TAdSettings s;
        s.ShowStart = "-1";
        TGameDriver g({.Start = false});
        auto lib = std::make_unique<TRecordingLocalLibrary>(log);
        TRecordingLocalLibrary& local = *lib;
        SetAdLibrary(std::move(lib));
        g.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        g.WriteFile("game1.ini", AdConfigFile(s));
        ASSERT_TRUE(g.Start());
        local.WaitIdle();
        g.Frames(385);
        // Ten seconds, five times the default display time of 2 seconds.
        g.Frames(10 * 90);
        EXPECT_EQ(g.State(), gsAdZone) << byKey;
        // With no limit to reach, the display seconds are not counted at all.
        EXPECT_EQ(AdShowTicks, 0) << byKey;
        if (byKey) {
            g.KeyDown(vk::Return);
            g.Frame();
        } else {
            // A click on the advertisement: it ends at the next report, which
            // reports no click outside the exit zone.
            const size_t before = log.Impressions.size();
            g.Click(400, 300);
            EXPECT_EQ(g.State(), gsAdZone);
            // The click only marks the display for closing; the next report ends it. Thirty frames
            // are 333 ms, longer than the 250 ms between two reports.
            g.Frames(30);
            ASSERT_GT(log.Impressions.size(), before);
            EXPECT_EQ(log.Impressions.back().Clicked, 0);
        }
        EXPECT_EQ(g.State(), gsFirstProfile) << byKey;
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

TEST_F(AdZones, AHugeImpressionRateStillLetsAClickEndTheAdvertisement)
{
    TAdSettings s;
    s.ShowStart = "-1";
    s.FrameRate = "2147483647";
    TManualLibrary& lib = StartManual(s);
    // Without the upper bound, 1000 / 2147483647 would round to an interval of 0 ms.
    EXPECT_EQ(f().ReklamaTimer.Interval(), 1) << "a thousand reports a second at most";
    ASSERT_TRUE(lib.Deliver("promo", Picture(200, 100, Red)));
    WaitOutTheLogo();
    game.Frame();
    ASSERT_EQ(game.State(), gsAdZone);
    game.Click(400, 300);
    // Two frames are about 22 ms, ample for a timer of 1 ms to make the report that ends the
    // display.
    game.Frames(2);
    EXPECT_EQ(game.State(), gsFirstProfile);
    EXPECT_FALSE(log.Impressions.empty());
}

// ---- Exit zone ----

TEST_F(AdZones, ExitZoneReportsAClickOnTheAdvertisementThenShowsTheExitScreen)
{
    struct TCase {
        int X, Y;
        int Clicked;
    };
    // The advertisement covers (300, 250) to (500, 350), bounds included.
    const TCase cases[] = {{400, 300, 1}, {300, 250, 1}, {500, 350, 1}, {299, 300, 0}, {700, 100, 0}};
    for (const TCase& c : cases) {
        log = {};
        // The exit screen reads its setup from the wdata folder, so this game needs that folder
        // linked in.
        TGameDriver g({.Start = false, .LinkWdata = true});
        auto lib = std::make_unique<TRecordingLocalLibrary>(log);
        TRecordingLocalLibrary& local = *lib;
        SetAdLibrary(std::move(lib));
        g.WriteFile("ads/exit/promo.png", Picture(200, 100, Red));
        g.WriteFile("backdrop.png", Picture(800, 600, Blue));
        TAdSettings s;
        // Without a start zone the log holds only exit zone entries, and with no display limit
        // nothing but the click can end the advertisement.
        s.ShowStart = "0";
        s.ShowExit = "-1";
        g.WriteFile("game1.ini", AdConfigFile(s));
        ASSERT_TRUE(g.Start());
        g.Frames(385);
        OpenMainMenu(g);
        // Opens the exit question as the menu would; Return then answers yes, and the following
        // frame enters the zone.
        g.Form().LeaveState(GameState);
        g.Form().EnterState(gsExitGame);
        g.Frame();
        g.KeyPress(vk::Return);
        g.Frame();
        ASSERT_EQ(g.State(), gsAdZone) << "yes leads to the exit advertisement";
        EXPECT_EQ(log.Zones, std::vector<std::string>{"enter exit"});
        local.WaitIdle();
        // Set only for the exit zone. The start zone's copy of the same picture is delivered with
        // this flag left at 0.
        EXPECT_EQ(AdClickable.load(), 1);
        g.SetDrawing(true);
        g.Frame();
        EXPECT_EQ(g.Pixel(400, 300), Red);
        // Reports may already have been made before the click, so the check further down counts
        // from here.
        const size_t before = log.Impressions.size();
        const double clockBefore = g.Clock.Now;
        g.Click(c.X, c.Y);
        EXPECT_EQ(AdClicked, c.Clicked) << c.X << "," << c.Y;
        // Long enough for the next report. A click beside the picture also ends the display, but
        // is reported as 0.
        g.Frames(30);
        EXPECT_EQ(g.State(), gsExitScreen) << c.X << "," << c.Y;
        ASSERT_EQ(log.Impressions.size(), before + 1) << "the click's report is the last";
        EXPECT_EQ(log.Impressions.back(), (TImpression{"promo", 200, 100, 1.0f, 800, 600, c.Clicked}))
            << c.X << "," << c.Y;
        // One second after a reported click, one more before the exit screen.
        EXPECT_GE(g.Clock.Now - clockBefore, 1.0 + c.Clicked) << c.X << "," << c.Y;
        // Both flags are unit-level variables that outlive the zone, so they have to be cleared
        // for the next display.
        EXPECT_EQ(AdClicked, 0);
        EXPECT_FALSE(AdClosing);
        EXPECT_EQ(log.Zones, (std::vector<std::string>{"enter exit", "exit exit", "exit exit"}));
        EXPECT_FALSE(g.Form().Closed()) << "the exit screen is up";
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

TEST(AdZonesLateClick, AClickTooLateForOneDisplayDoesNotActOnTheNext)
{
    TAdLog log;
    auto owned = std::make_unique<TManualLibrary>(log);
    TManualLibrary& lib = *owned;
    SetAdLibrary(std::move(owned));
    {
        TGameDriver game({.Start = false, .LinkWdata = true});
        TAdSettings s;
        s.ShowStart = "0";
        s.ShowExit = "-1";
        game.WriteFile("game1.ini", AdConfigFile(s));
        game.WriteFile("backdrop.png", Picture(800, 600, Blue));
        ASSERT_TRUE(game.Start());
        game.Frames(385);
        TForm1& f = game.Form();
        f.LeaveState(GameState);
        f.EnterAdZone(1);
        ASSERT_TRUE(lib.Deliver("promo", Picture(200, 100, Red)));
        // Shows the picture first: a click acts on an advertisement that is already displayed.
        game.Frame();
        // A click and, before its report, a held key that ends the display.
        game.Click(400, 300);
        EXPECT_EQ(AdClicked, 1);
        // The held key ends the display in the very next frame, well before the report that would
        // have dealt with the click. AdClicked is then still 1 unless the game clears it.
        game.KeyDown(vk::Space);
        game.Frame();
        ASSERT_EQ(game.State(), gsExitScreen);
        // A key still held would end the second display as well.
        game.KeyUp(vk::Space);
        // The next display starts without that click.
        log.Impressions.clear();
        f.EnterAdZone(1);
        ASSERT_TRUE(lib.Deliver("promo", Picture(200, 100, Red)));
        // Sixty frames are 667 ms, enough for two reports at 250 ms. A leftover click would end
        // the display at the first one.
        game.Frames(60);
        EXPECT_EQ(game.State(), gsAdZone);
        ASSERT_FALSE(log.Impressions.empty());
        for (const TImpression& i : log.Impressions)
            EXPECT_EQ(i.Clicked, 0);
        game.Destroy();
    }
    SetAdLibrary(nullptr);
}

// ---- Between races ----

TEST_F(AdZones, RaceZoneFollowsAFinishedRaceWhenTheCreditIsDue)
{
    TAdSettings s;
    s.ShowStart = "0";
    s.ShowRace = "1";
    TRecordingLocalLibrary& lib = StartLocal(s);
    game.Frames(385);
    StartNewGame(game);
    ASSERT_EQ(game.State(), gsRace);
    game.Frames(FramesToGo);
    MoveFinishLineOntoBike(game);
    game.Frames(151);
    ASSERT_EQ(game.State(), gsRaceOver);
    game.Frame();
    const int lights = game.CountSprites("light");
    f().RaceOverNextClick();
    ASSERT_EQ(game.State(), gsAdZone) << "the first race of a game is followed by an advertisement";
    EXPECT_EQ(log.Zones.back(), "enter race");
    lib.WaitIdle();
    const int frames = FramesInTheZone(3 * 90);
    EXPECT_EQ(game.State(), gsRace);
    EXPECT_EQ(Level, 2);
    EXPECT_NEAR(frames, 90, 3) << "shown for its one second";
    EXPECT_FALSE(log.Impressions.empty());
    EXPECT_EQ(log.Zones.back(), "exit race");
    EXPECT_LE(game.CountSprites("light"), lights) << "glints come only after the start-up zone";
}

// ---- The stored file ----

TEST(AdFileName, StaysInsideTheWorkingDirectory)
{
    struct TCase {
        const char* Name;
        bool Allowed;
    };
    // Backslashes separate folders just as slashes do, even on a system where they are ordinary
    // characters. Two dots are refused only as a whole part of the path: "x..y.png" is a plain
    // file name.
    const TCase cases[] = {
        {"reklama.png", true},       {"ads\\reklama.jpg", true}, {"ads/x..y.png", true},
        {"", false},                 {"/tmp/reklama.png", false}, {"\\reklama.png", false},
        {"C:\\reklama.png", false},  {"..\\reklama.png", false},  {"ads/../../reklama.png", false},
        {"ads\\..", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AdFileNameAllowed(c.Name), c.Allowed) << c.Name;
}

TEST(AdFileName, NeverNamesAFileOrFolderOfTheGamesOwn)
{
    namespace fs = std::filesystem;
    TGameDriver game({.Start = false, .LinkWdata = true, .LinkUrlFiles = true});
    WriteOneProfileSettings(game, "Ann");
    game.WriteFile("game1.ini", "3");
    game.WriteFile("ads/old.png", "an earlier advertisement");
    const fs::path exe = fs::canonical("/proc/self/exe");
    fs::create_directory_symlink(".", "here");
    fs::create_directory_symlink("Data", "pictures");
    fs::create_directory_symlink(exe.parent_path(), "bin");
    fs::create_symlink("Config.cfg", "alias.png");
    fs::create_symlink(exe, "kestrun");
    struct TCase {
        std::string Name;
        bool Allowed;
    };
    const TCase cases[] = {
        {"reklama.png", true},
        {"ads/reklama.png", true},
        {"ads/old.png", true},            // the last run's advertisement is replaced
        {"Config.cfg.png", true},
        {"Datafile.png", true},
        {"ads/play.url", true},            // the shortcuts live beside the game only
        {"Config.cfg", false},
        {"./Config.cfg", false},
        {".//Config.cfg", false},
        {"config.cfg", false},
        {"CONFIG.CFG", false},
        {"Config.cfg.kestrun-save.4242-00ab00ab00ab00ab.tmp", false},   // a save's own temporary file
        {"CONFIG.CFG.KESTRUN-SAVE.4242-00AB00AB00AB00AB.TMP", false},
        {"Config.cfg.kestrun-save.tmp", false},   // an earlier version's temporary name
        {"CONFIG.CFG.KESTRUN-SAVE.TMP", false},
        {"Config.cfg.kestrun-save.notes.tmp", true},
        {"game1.ini", false},
        {"Game1.INI", false},
        {"scores.cfg", false},             // the score service's address
        {"wdata\\config.ini", false},
        {"wdata/config.ini", false},
        {"Data/data1.oil", false},
        {"data\\data1.oil", false},
        {"Data/new.png", false},           // anything in the game's folders
        {"Sounds/1.xm", false},
        {"Data", false},
        {"website.url", false},
        {"MoreGames.URL", false},
        {"play.url", false},               // even before there is one
        {"here/Config.cfg", false},        // through a linked folder
        {"pictures/data1.oil", false},
        {"alias.png", false},              // a link to the settings file
        {"kestrun", false},                // a link to the program
        {"bin/" + exe.filename().string(), false},
        {"ads", false},                    // a folder can hold no advertisement
        {"ads/", false},
        {".", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AdFileNameAllowed(c.Name), c.Allowed) << c.Name;
}

TEST_F(AdZones, AnAdvertisementFileNamedAfterAFileOfTheGameSwitchesAdvertisingOff)
{
    for (const char* name : {"Config.cfg", "wdata\\config.ini"}) {
        TGameDriver g({.Start = false});
        auto owned = std::make_unique<TRecordingLocalLibrary>(log);
        TRecordingLocalLibrary& lib = *owned;
        SetAdLibrary(std::move(owned));
        log = {};
        WriteOneProfileSettings(g, "Ann");
        // Kept to compare with the file after the run. The settings hold one profile, which is
        // also why the logo leads to the main menu.
        const std::string settings = g.ReadFile("Config.cfg");
        g.WriteFile("wdata/config.ini", "the exit screen");
        g.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
        TAdSettings s;
        s.FileName = name;
        g.WriteFile("game1.ini", AdConfigFile(s));
        // Catches the start-up messages, which must quote the refused file name exactly as the
        // configuration file spells it.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(g.Start());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(AdsOn) << name;
        EXPECT_NE(err.find(std::string("\"") + name + "\""), std::string::npos) << err;
        // If a download had been started in spite of all, it would be over before the files are
        // compared.
        lib.WaitIdle();
        g.Frames(385 + 1);
        EXPECT_EQ(g.State(), gsMainMenu) << name;
        EXPECT_TRUE(log.Zones.empty()) << name;
        EXPECT_TRUE(g.ReadFile("Config.cfg") == settings) << name << ": the settings file changed";
        EXPECT_TRUE(g.ReadFile("wdata/config.ini") == "the exit screen") << name << ": the exit screen's file changed";
        g.Destroy();
        SetAdLibrary(nullptr);
    }
}

TEST(AdZonesKilled, TheSettingsFileSurvivesAnAdvertisementNamedAfterItWhenTheGameIsKilled)
{
    // The game writes the settings file again when it ends, which would hide
    // an overwrite; so the game is killed the moment the download is over.
    TGameDriver game({.Start = false});
    WriteOneProfileSettings(game, "Ann");
    const std::string settings = game.ReadFile("Config.cfg");
    TAdSettings s;
    s.FileName = "Config.cfg";
    game.WriteFile("game1.ini", AdConfigFile(s));   // the local library, serving ads/start
    game.WriteFile("ads/start/promo.png", Picture(200, 100, Red));
    int ready[2];
    // The child reports through this pipe when the download is over, so the parent needs no guess
    // about timing.
    ASSERT_EQ(pipe(ready), 0);
    // Text still buffered at the fork would be written by both processes.
    std::fflush(nullptr);
    // Forks before the game starts: a child gets only the thread that forks, so the library's
    // thread must be created inside the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The logo asks for the start-up advertisement; wait until it is stored.
        const char started = game.Start() ? '1' : '0';
        AdLibrary().WaitIdle();
        (void)!write(ready[1], &started, 1);
        // This signal cannot be caught, so no destructor and no saving at shutdown runs. It also
        // keeps the child from going on with the remaining tests.
        std::raise(SIGKILL);
    }
    // With the parent's copy of the writing end closed, the read below returns 0 if the child dies
    // early, instead of blocking for ever.
    close(ready[1]);
    char started = 0;
    EXPECT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died by its own kill and did not end normally, which would have
    // saved the settings again.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(started, '1') << "the game started in the child";
    EXPECT_TRUE(game.ReadFile("Config.cfg") == settings) << "the settings file changed";
}

TEST_F(AdZones, AFileNameOutsideTheWorkingDirectoryIsNeverWritten)
{
    TAdSettings s;
    s.FileName = "../reklama_outside.png";
    TManualLibrary& lib = StartManual(s);
    // The advertisement itself is wanted, so Deliver returns true; the file name is refused when
    // the bytes are to be stored, and that counts as a failed download.
    ASSERT_TRUE(lib.Deliver("promo", Picture(200, 100, Red)));
    EXPECT_EQ(AdDownloadState.load(), -1);
    EXPECT_FALSE(game.FileExists("../reklama_outside.png"));
    game.Frames(385);
    game.Frame();
    EXPECT_EQ(game.State(), gsFirstProfile);
}

// ---- The local library ----

namespace {

struct TCallbackLog {
    // The calls arrive on the library's thread while the test runs on its own.
    std::mutex Lock;
    std::vector<std::string> Calls;
    std::thread::id Thread;
};
// Reached through a global because the callbacks take no argument for it. It must be set before a
// zone is entered.
TCallbackLog* CallbackLog = nullptr;

int RecordPreDownload(const char* name)
{
    std::lock_guard<std::mutex> hold(CallbackLog->Lock);
    CallbackLog->Calls.push_back("pre " + std::string(name));
    CallbackLog->Thread = std::this_thread::get_id();
    // Any answer but 0 asks for the download.
    return 1;
}

void RecordDownloadComplete(const char* text1, const char* text2, const unsigned char*, size_t size, int clickable)
{
    std::lock_guard<std::mutex> hold(CallbackLog->Lock);
    // A null first text reports a failure; the second text is then not touched, as it may be null
    // too.
    CallbackLog->Calls.push_back(text1 ? "complete " + std::string(text1) + " " + text2 + " " + std::to_string(size)
                                             + " " + std::to_string(clickable)
                                       : "failed");
}

} // namespace

TEST(LocalAdLibrary, ServesAZonesPictureOnItsOwnThreadAndNothingOutsideItsFolder)
{
    TGameDriver game({.Start = false});   // a working directory of its own
    // The second name is written first, so the result shows that the choice goes by name and not
    // by age.
    game.WriteFile("ads/zone/b_second.png", Picture(4, 4, Red));
    game.WriteFile("ads/zone/a_first.png", Picture(2, 2, Red));
    game.WriteFile("ads/zone/notes.txt", "not a picture");
    game.WriteFile("ads/secret.png", Picture(2, 2, Red));
    TCallbackLog log;
    CallbackLog = &log;
    TLocalAdLibrary lib;
    // The first string must be "local". A refused start leaves the service number at 0, the value
    // FormCreate takes as "no library".
    EXPECT_FALSE(lib.InitializeEgoset("remote", "ads", 800, 600, 0));
    EXPECT_EQ(lib.GetEgosetService(), 0);
    ASSERT_TRUE(lib.InitializeEgoset("local", "ads", 800, 600, 0));
    EXPECT_NE(lib.GetEgosetService(), 0);
    lib.SetPreDownloadFunction(RecordPreDownload);
    lib.SetDownloadCompleteFunction(RecordDownloadComplete);

    lib.EnterZone("zone");
    lib.WaitIdle();
    const std::string first = Picture(2, 2, Red);
    // One picture is served for each entry: the first by name, offered without its extension, then
    // its zone, its size and a clickable flag of 1. The list is read without the lock because the
    // library is idle.
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"pre a_first",
                                                   "complete a_first zone " + std::to_string(first.size()) + " 1"}));
    EXPECT_NE(log.Thread, std::this_thread::get_id());

    // The names "zone/..", "..\ads" and the empty one all lead to the ads folder itself, which
    // holds a picture. Each must still give a single failure, with no advertisement offered first.
    for (const char* zone : {"..", "zone/..", "..\\ads", "", "missing"}) {
        log.Calls.clear();
        lib.EnterZone(zone);
        lib.WaitIdle();
        EXPECT_EQ(log.Calls, std::vector<std::string>{"failed"}) << zone;
    }
    CallbackLog = nullptr;
}
