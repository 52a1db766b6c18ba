#include "platform/Egoset.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/OmegaImageList.h"
#include "platform/Paths.h"
#include "platform/Text.h"

// The stand-in: the library never starts, so the game switches advertising
// off after the first call and makes none of the others.
bool TAdLibrary::InitializeEgoset(const char*, const char*, int, int, int)
{
    return false;
}

intptr_t TAdLibrary::GetEgosetService()
{
    return 0;
}

void TAdLibrary::SetPreDownloadFunction(TAdPreDownloadFn) {}

void TAdLibrary::SetDownloadCompleteFunction(TAdDownloadCompleteFn) {}

void TAdLibrary::EnterZone(const char*) {}

void TAdLibrary::ExitZone(const char*) {}

void TAdLibrary::ReportImpression(const char*, int, int, float, int, int, int) {}

// ---- The local library ----

namespace fs = std::filesystem;

static_assert(TLocalAdLibrary::MaxAdBytes == TOmegaImageList::MaxPictureFileBytes,
              "the library hands over no more than the game loads");

// What a download thread shares with the library. The thread keeps it alive
// (it is never joined), so the library may go while a read still hangs.
struct TLocalAdLibrary::TDownload {
    std::mutex Lock;
    std::condition_variable Ended;
    std::atomic<bool> Stopped{false};   // the zone was left: no callback may come
    bool Done = false;
};

TLocalAdLibrary::~TLocalAdLibrary()
{
    Stop();
}

void TLocalAdLibrary::Stop()
{
    if (!FDownload)
        return;
    // Set before the lock is waited for, so that no callback starts from
    // now on; the lock is held while one runs, so none still runs once
    // this returns.
    FDownload->Stopped = true;
    std::lock_guard<std::mutex> hold(FDownload->Lock);
}

bool TLocalAdLibrary::InitializeEgoset(const char* param1, const char* param2, int, int, int)
{
    Stop();
    FStarted = false;
    if (!param1 || !param2 || std::strcmp(param1, "local") != 0 || !*param2)
        return false;
    std::error_code ec;
    if (!fs::is_directory(paths::Map(param2), ec))
        return false;
    FFolder = paths::Map(param2);
    FStarted = true;
    return true;
}

intptr_t TLocalAdLibrary::GetEgosetService()
{
    return FStarted ? 1 : 0;
}

void TLocalAdLibrary::SetPreDownloadFunction(TAdPreDownloadFn fn)
{
    FPreDownload = fn;
}

void TLocalAdLibrary::SetDownloadCompleteFunction(TAdDownloadCompleteFn fn)
{
    FDownloadComplete = fn;
}

bool TLocalAdLibrary::ReadPicture(const std::string& path, size_t limit, const std::atomic<bool>& stop,
                                  std::string& out)
{
    return paths::ReadFileAtMost(path, limit, out, &stop) == paths::TReadResult::Read;
}

void TLocalAdLibrary::ExitZone(const char*)
{
    Stop();
}

void TLocalAdLibrary::WaitIdle()
{
    if (!FDownload)
        return;
    std::unique_lock<std::mutex> hold(FDownload->Lock);
    FDownload->Ended.wait(hold, [&] { return FDownload->Done; });
}

namespace {

bool IsPicture(const fs::path& p)
{
    const std::string ext = text::AsciiLower(p.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

// Runs on the download's own thread, with copies of all it needs.
void Download(std::shared_ptr<TLocalAdLibrary::TDownload> state, std::string folder, std::string zone,
              TAdPreDownloadFn preDownload, TAdDownloadCompleteFn downloadComplete,
              TLocalAdLibrary::TReadFn readPicture)
{
    // Tells the game, unless the zone was left meanwhile; the lock keeps
    // ExitZone from returning while the game is being told.
    auto finish = [&](auto&& tell) {
        {
            std::lock_guard<std::mutex> hold(state->Lock);
            if (!state->Stopped && downloadComplete)
                tell();
            state->Done = true;
        }
        state->Ended.notify_all();
    };
    auto failed = [&] { downloadComplete(nullptr, nullptr, nullptr, 0, 0); };

    // The zone's folder: one plain name inside ours, nothing above it.
    std::vector<fs::path> pictures;
    if (!zone.empty() && zone.find_first_of("/\\:") == std::string::npos && zone != "." && zone != "..") {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(folder) / zone, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && IsPicture(it->path()))
                pictures.push_back(it->path());
    }
    std::sort(pictures.begin(), pictures.end());
    if (pictures.empty()) {
        finish(failed);
        return;
    }
    const std::string adName = pictures.front().stem().string();
    bool wanted = false;
    {
        // Asked under the lock, as the game is told below; the reading is not.
        std::lock_guard<std::mutex> hold(state->Lock);
        wanted = !state->Stopped && preDownload && preDownload(adName.c_str());
    }
    if (!wanted) {
        finish([] {});   // refused: nothing more comes for this zone
        return;
    }
    std::string bytes;
    if (!readPicture(pictures.front().string(), TLocalAdLibrary::MaxAdBytes, state->Stopped, bytes)) {
        finish(failed);
        return;
    }
    finish([&] {
        downloadComplete(adName.c_str(), zone.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), 1);
    });
}

} // namespace

void TLocalAdLibrary::EnterZone(const char* zone)
{
    Stop();
    if (!FStarted)
        return;
    auto state = std::make_shared<TDownload>();
    try {
        std::thread(Download, state, FFolder, std::string(zone ? zone : ""), FPreDownload, FDownloadComplete,
                    FReadPicture)
            .detach();
    } catch (const std::system_error&) {
        // No thread to download on: the download failed.
        state->Done = true;
        if (FDownloadComplete)
            FDownloadComplete(nullptr, nullptr, nullptr, 0, 0);
    }
    FDownload = std::move(state);
}

// ---- The library in use ----

namespace {

// The default: the stand-in that never starts, or the local library when
// the init strings name it.
class TDefaultAdLibrary : public TAdLibrary {
public:
    bool InitializeEgoset(const char* param1, const char* param2, int width, int height, int flags) override
    {
        FLocal.reset();
        if (param1 && std::strcmp(param1, "local") == 0) {
            auto local = std::make_unique<TLocalAdLibrary>();
            if (local->InitializeEgoset(param1, param2, width, height, flags)) {
                FLocal = std::move(local);
                return true;
            }
        }
        return false;
    }
    intptr_t GetEgosetService() override { return FLocal ? FLocal->GetEgosetService() : 0; }
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override
    {
        if (FLocal)
            FLocal->SetPreDownloadFunction(fn);
    }
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override
    {
        if (FLocal)
            FLocal->SetDownloadCompleteFunction(fn);
    }
    void EnterZone(const char* zone) override
    {
        if (FLocal)
            FLocal->EnterZone(zone);
    }
    void ExitZone(const char* zone) override
    {
        if (FLocal)
            FLocal->ExitZone(zone);
    }
    void ReportImpression(const char* adName, int width, int height, float scale, int screenWidth,
                          int screenHeight, int clicked) override
    {
        if (FLocal)
            FLocal->ReportImpression(adName, width, height, scale, screenWidth, screenHeight, clicked);
    }
    void WaitIdle() override
    {
        if (FLocal)
            FLocal->WaitIdle();
    }

private:
    std::unique_ptr<TLocalAdLibrary> FLocal;
};

std::unique_ptr<TAdLibrary>& Installed()
{
    static std::unique_ptr<TAdLibrary> library;
    return library;
}

} // namespace

TAdLibrary& AdLibrary()
{
    static TDefaultAdLibrary standIn;
    auto& installed = Installed();
    return installed ? *installed : standIn;
}

void SetAdLibrary(std::unique_ptr<TAdLibrary> lib)
{
    Installed() = std::move(lib);
}
