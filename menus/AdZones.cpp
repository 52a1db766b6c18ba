// State 29: the advertising zones. The library downloads a zone's
// advertisement, possibly on a thread of its own; the frame shows a waiting
// picture until it is stored, then the advertisement on its backdrop for the
// zone's display time, reporting impressions and clicks, and then goes on to
// the screen that follows the zone.
#include "menus/AdZones.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "menus/MenuDecorations.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/Unit_pr.h"

namespace {

// The library's callbacks read the zone fields from its own thread.
std::mutex& ZoneLock()
{
    static std::mutex lock;
    return lock;
}

const std::string& ZoneLibraryName(const TForm1& f, int zone)
{
    switch (zone) {
    case 0: return f.FAdZoneNameStart;
    case 1: return f.FAdZoneNameExit;
    default: return f.FAdZoneNameRace;
    }
}

const std::string& ZoneAdName(const TForm1& f, int zone)
{
    switch (zone) {
    case 0: return f.FAdNameStart;
    case 1: return f.FAdNameExit;
    default: return f.FAdNameRace;
    }
}

int ZoneShowTime(const TForm1& f, int zone)
{
    switch (zone) {
    case 0: return f.FAdShowTimeStart;
    case 1: return f.FAdShowTimeExit;
    default: return f.FAdShowTimeRace;
    }
}

// The one-second pauses block the UI thread, as the frames stop with them.
void SleepOneSecond()
{
    Application.Clock().SleepUntil(Application.Now() + 1.0);
}

namespace fs = std::filesystem;

// A path relative to the working directory that names one of the game's own
// files or folders, or the working directory itself. Case does not count, so
// that a game folder copied from a case-blind disk is covered too.
bool IsGameName(const fs::path& rel)
{
    auto part = rel.begin();
    if (part == rel.end())
        return true;
    const std::string first = text::AsciiLower(part->string());
    if (first == "." || first == "data" || first == "sounds" || first == "wdata")
        return true;
    if (++part != rel.end())
        return false;
    // The settings file is written through temporary files beside it.
    return first == "config.cfg" || paths::IsTempNameOf("config.cfg", first) || first == "game1.ini"
           || first == "scores.cfg" || first.ends_with(".url");
}

bool Within(const fs::path& p, const fs::path& folder)
{
    const fs::path rel = p.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

// Where the game's files and folders really are, links followed: the game's
// folders may be links to a shared install, and the program may sit anywhere.
struct TGameFiles {
    fs::path Dir;
    std::vector<fs::path> Files, Folders;

    bool Holds(const fs::path& p) const
    {
        if (Within(p, Dir) && IsGameName(p.lexically_relative(Dir)))
            return true;
        if (std::find(Files.begin(), Files.end(), p) != Files.end())
            return true;
        return std::any_of(Folders.begin(), Folders.end(), [&](const fs::path& f) { return Within(p, f); });
    }
};

TGameFiles FindGameFiles()
{
    TGameFiles own;
    std::error_code ec;
    own.Dir = fs::canonical(".", ec);
    auto add = [](std::vector<fs::path>& to, const fs::path& p) {
        std::error_code e;
        fs::path real = fs::canonical(p, e);
        if (!e)
            to.push_back(std::move(real));
    };
    add(own.Files, "/proc/self/exe");
    for (const char* file : {"Config.cfg", "game1.ini", "scores.cfg"})
        add(own.Files, file);
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
        if (text::AsciiLower(it->path().filename().string()).ends_with(".url"))
            add(own.Files, it->path());
    for (const char* folder : {"Data", "Sounds", "wdata"})
        add(own.Folders, folder);
    return own;
}

} // namespace

bool AdFileNameClashes(const std::string& gamePath)
{
    const fs::path name = fs::path(paths::Map(gamePath)).lexically_normal();
    if (name.empty() || name.filename().empty() || name.filename() == "." || name.filename() == "..")
        return true;
    std::error_code ec;
    if (fs::is_directory(name, ec))
        return true;
    const TGameFiles own = FindGameFiles();
    // The entry a write replaces: its folder with every link followed, its own
    // name as it stands (the file is renamed into place over a link).
    const fs::path folder = fs::absolute(name.has_parent_path() ? name.parent_path() : fs::path("."), ec);
    const fs::path written = fs::weakly_canonical(folder, ec) / name.filename();
    if (ec || own.Holds(written))
        return true;
    // The file a read opens, every link followed.
    const fs::path read = fs::canonical(name, ec);
    return !ec && own.Holds(read);
}

bool AdFileNameAllowed(const std::string& gamePath)
{
    if (gamePath.empty() || gamePath[0] == '/' || gamePath[0] == '\\')
        return false;
    if (gamePath.find(':') != std::string::npos)   // a drive or a stream
        return false;
    size_t start = 0;
    while (start <= gamePath.size()) {
        const size_t end = gamePath.find_first_of("/\\", start);
        const std::string part = gamePath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !AdFileNameClashes(gamePath);
}

double AdFitScale(int w, int h, int bw, int bh)
{
    if (w <= 0 || h <= 0)
        return 1.0;
    return std::min({1.0, static_cast<double>(bw) / w, static_cast<double>(bh) / h});
}

// ---- Entering a zone ----

void TForm1::EnterAdZone(int zone)
{
    // The menus' GUI stops taking the window's messages.
    OmegaGUI1.Deactivate();
    GameState = gsAdZone;
    AdLeft = false;
    {
        std::lock_guard<std::mutex> hold(ZoneLock());
        FAdZone = zone;
    }
    // A click that came too late for the previous display belongs to it.
    AdClicked = 0;
    AdClosing = false;
    // The start-up zone was opened when the logo was entered, so that its
    // download runs during the logo.
    if (zone == 1 || zone == 2) {
        AdPicturesReady = false;
        AdDownloadState = 0;
        AdZoneName = ZoneLibraryName(*this, zone);
        AdLibrary().EnterZone(AdZoneName.c_str());
    }
    // The seconds waited for the download.
    AdWaitTicks = 0;
    WaitGraphicsTimer.SetEnabled(true);
}

// ---- The library's callbacks (any thread) ----

int AdPreDownload(const char* adName)
{
    std::lock_guard<std::mutex> hold(ZoneLock());
    if (!Form1 || !adName)
        return 0;
    const std::string& accepted = ZoneAdName(*Form1, Form1->FAdZone);
    return !accepted.empty() && accepted == adName ? 1 : 0;
}

void AdDownloadComplete(const char* adName, const char* info, const unsigned char* data, size_t size,
                        int clickable)
{
    std::lock_guard<std::mutex> hold(ZoneLock());
    if (Form1 && adName && *adName && info && *info && data && size > 0) {
        // A file that cannot be written leaves no advertisement to show
        // (and never an old one from an earlier download); nor does one too
        // big to load, which is not written at all.
        std::string err;
        if (size > static_cast<size_t>(TOmegaImageList::MaxPictureFileBytes) || !AdFileNameAllowed(Form1->FAdFileName)
            || !paths::WriteFileAtomic(Form1->FAdFileName, std::string(reinterpret_cast<const char*>(data), size),
                                       err)) {
            AdDownloadState = -1;
            return;
        }
        // The flag goes first: the frame reads it once it sees the state.
        AdClickable = Form1->FAdZone == 1 ? clickable : 0;
        AdDownloadState = 1;
        return;
    }
    // Missing texts or data: the library reports a failure.
    AdDownloadState = -1;
}

// ---- The frame ----

void TForm1::AdDrawnSize(double& dw, double& dh) const
{
    dw = 0.0;
    dh = 0.0;
    const TImageListItem* ad = ReklamaList.Item(0);
    if (!ad)
        return;
    const double s = AdFitScale(ad->Width, ad->Height, FAdBoxWidth, FAdBoxHeight);
    dw = ad->Width * s;
    dh = ad->Height * s;
}

bool TForm1::InsideDrawnAd(double x, double y, double dw, double dh) const
{
    if (!ReklamaList.Item(0))
        return false;
    return FAdBoxX - dw / 2 <= x && x <= FAdBoxX + dw / 2 && FAdBoxY - dh / 2 <= y && y <= FAdBoxY + dh / 2;
}

void TForm1::AdZoneFrame()
{
    const int downloadState = AdDownloadState;
    if (downloadState != 1) {
        // Waiting: the zone's waiting picture, centred, and the plain pointer.
        OmegaScreen1.Clear(0, 0, 0);
        OmegaScreen1.BeginScene();
        if (TImageListItem* wait = OmegaImageList1.Find(FAdZone == 0 ? "logo_loading" : "logo_wait"))
            wait->Draw(OmegaScreen1, static_cast<float>(400 - wait->TileWidth / 2),
                       static_cast<float>(300 - wait->TileHeight / 2), 0);
        DrawAdPointer(0, 0);
        OmegaScreen1.EndScene();
        // Keys and clicks do nothing here; a failure or the wait time ends
        // the zone, and the seconds may have passed it before this frame.
        if (downloadState == -1 || AdWaitTicks >= FAdWaitTime) {
            WaitGraphicsTimer.SetEnabled(false);
            LeaveState(gsAdZone);
            ContinueAfterAdZone();
        }
        return;
    }

    if (!AdPicturesReady)
        BuildAdPictures();
    // A stored advertisement that is not a picture ends the zone as a failed
    // download does.
    TImageListItem* ad = ReklamaList.Item(0);
    if (!ad) {
        WaitGraphicsTimer.SetEnabled(false);
        ReklamaTimer.SetEnabled(false);
        LeaveState(gsAdZone);
        ContinueAfterAdZone();
        return;
    }
    double dw = 0, dh = 0;
    AdDrawnSize(dw, dh);
    const double s = AdFitScale(ad->Width, ad->Height, FAdBoxWidth, FAdBoxHeight);
    OmegaScreen1.Clear(0, 0, 0);
    OmegaScreen1.BeginScene();
    // The backdrop over the whole screen; without one the advertisement
    // shows on black.
    if (TImageListItem* backdrop = ReklamaList.Item(1)) {
        TDrawParams p;
        p.OriginX = 0;
        p.OriginY = 0;
        backdrop->DrawBox(OmegaScreen1, 0, 0, 800, 600, 0, p);
    }
    // The coloured frame, exceeding the advertisement by the margin on each
    // side, both corners included.
    const int left = static_cast<int>(text::RoundHalfEven(FAdBoxX - dw / 2));
    const int top = static_cast<int>(text::RoundHalfEven(FAdBoxY - dh / 2));
    const int right = static_cast<int>(text::RoundHalfEven(FAdBoxX + dw / 2));
    const int bottom = static_cast<int>(text::RoundHalfEven(FAdBoxY + dh / 2));
    {
        const float x0 = static_cast<float>(left - FAdFrameMargin), y0 = static_cast<float>(top - FAdFrameMargin);
        const float x1 = static_cast<float>(right + FAdFrameMargin + 1), y1 = static_cast<float>(bottom + FAdFrameMargin + 1);
        auto channel = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
        const uint32_t color = 0xFF000000u | channel(FAdFrameColor[0]) << 16 | channel(FAdFrameColor[1]) << 8
                               | channel(FAdFrameColor[2]);
        TQuadVertex q[4];
        q[0].X = x0; q[0].Y = y0;
        q[1].X = x1; q[1].Y = y0;
        q[2].X = x1; q[2].Y = y1;
        q[3].X = x0; q[3].Y = y1;
        for (TQuadVertex& v : q)
            v.Color = color;
        OmegaScreen1.DrawQuad(nullptr, q);
    }
    // The advertisement, fitted into the box.
    {
        TDrawParams p;
        p.ScaleX = static_cast<float>(s);
        p.ScaleY = static_cast<float>(s);
        p.OriginX = 0;
        p.OriginY = 0;
        ad->DrawEx(OmegaScreen1, static_cast<float>(left), static_cast<float>(top), 0, p);
    }
    DrawAdPointer(dw, dh);
    OmegaScreen1.EndScene();
    // A held key or the display time ends it; a key still held from the
    // screen before ends it at once.
    const bool anyKey = std::any_of(KeysDown.begin(), KeysDown.end(), [](bool k) { return k; });
    const int showTime = ZoneShowTime(*this, FAdZone);
    // The seconds may have passed the limit before this frame looks.
    const bool timeUp = showTime != -1 && AdShowTicks >= showTime;
    if (anyKey || timeUp) {
        ReklamaTimer.SetEnabled(false);
        LeaveState(gsAdZone);
        ContinueAfterAdZone();
    }
}

void TForm1::BuildAdPictures()
{
    if (AdsOn && ReklamaList.Count() == 0) {
        // Item 0 the advertisement, item 1 the backdrop; no backdrop
        // without an advertisement, so the indexes keep their meaning.
        if (AdFileNameAllowed(FAdFileName) && ReklamaList.AddFromFile(FAdFileName) == 0) {
            ReklamaList.Item(0)->Name = "reklama";
            if (ReklamaList.AddFromFile(FAdBackdropFile) == 1)
                ReklamaList.Item(1)->Name = "reklama";
        }
        ReklamaList.CreateTextures(OmegaScreen1);
    }
    AdPicturesReady = true;
    AdShowTicks = 0;
    ReklamaTimer.SetEnabled(true);
    WaitGraphicsTimer.SetEnabled(false);
    TimerShowReklama.SetEnabled(true);
}

void TForm1::DrawAdPointer(double dw, double dh)
{
    // The platform already gives the pointer in the 800x600 picture,
    // windowed or full screen.
    const TPoint p = Mouse::CursorPos();
    const bool overAd = AdDownloadState == 1 && AdClickable == 1 && InsideDrawnAd(p.X, p.Y, dw, dh);
    if (TImageListItem* ec = OmegaImageList1.Find("ec"))
        ec->Draw(OmegaScreen1, static_cast<float>(p.X), static_cast<float>(p.Y), overAd ? 1 : 0);
}

// ---- Timers ----

void TForm1::WaitGraphicsTimerTimer()
{
    AdWaitTicks += 1;
}

void TForm1::TimerShowReklamaTimer()
{
    if (ZoneShowTime(*this, FAdZone) != -1)
        AdShowTicks += 1;
}

void TForm1::ReklamaTimerTimer()
{
    ReklamaTimer.SetEnabled(false);
    // The report carries a click made since the last one.
    double dw = 0, dh = 0;
    AdDrawnSize(dw, dh);
    AdImpressionName = ZoneAdName(*this, FAdZone);
    AdLibrary().ReportImpression(AdImpressionName.c_str(), static_cast<int>(text::RoundHalfEven(dw)),
                                 static_cast<int>(text::RoundHalfEven(dh)), 1.0f, 800, 600, AdClicked);
    if (AdClicked == 1) {
        AdClicked = 0;
        SleepOneSecond();
    }
    // A click asked to end the display: it ends after its report.
    if (AdClosing) {
        AdClosing = false;
        WaitGraphicsTimer.SetEnabled(false);
        ReklamaTimer.SetEnabled(false);
        AdLeft = true;
        LeaveState(gsAdZone);
        ContinueAfterAdZone();
    }
    // Once the display has ended the timer must not start itself again.
    if (!AdLeft)
        ReklamaTimer.SetEnabled(true);
}

// ---- The mouse ----

void TForm1::AdZoneMouseDown(TMouseButton /*button*/, int x, int y)
{
    if (AdDownloadState != 1)
        return;
    double dw = 0, dh = 0;
    AdDrawnSize(dw, dh);
    if (AdClickable == 1 && !AdClosing && InsideDrawnAd(x, y, dw, dh))
        AdClicked = 1;
    AdClosing = true;
}

// ---- Leaving ----

void TForm1::LeaveAdZone()
{
    AdLibrary().ExitZone(AdZoneName.c_str());
    ReklamaList.Clear();
    TimerShowReklama.SetEnabled(false);
    OmegaGUI1.Activate();
    ReklamaTimer.SetEnabled(false);
    // The library hears of the zone's end once more, by the zone's own name.
    AdZoneName = ZoneLibraryName(*this, FAdZone);
    AdLibrary().ExitZone(AdZoneName.c_str());
    // The main menu's glints, after the start-up zone only.
    if (FAdZone == 0) {
        FMenuLight1 = new TLight(OmegaSprite1, 376, 353, 0);
        FMenuLight2 = new TLight(OmegaSprite1, 403, 370, 1);
    }
}

void TForm1::ContinueAfterAdZone()
{
    switch (FAdZone) {
    case 0:   // start-up
        EnterState(FProfileCount == 0 ? gsFirstProfile : gsMainMenu);
        break;
    case 1:   // exit
        SleepOneSecond();
        EnterState(gsExitScreen);
        break;
    case 2:   // between races
        EnterState(gsRace);
        break;
    default:
        break;
    }
}
