#include "platform/Egoset.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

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

TLocalAdLibrary::~TLocalAdLibrary()
{
    WaitIdle();
}

bool TLocalAdLibrary::InitializeEgoset(const char* param1, const char* param2, int, int, int)
{
    WaitIdle();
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

void TLocalAdLibrary::EnterZone(const char* zone)
{
    WaitIdle();
    if (!FStarted)
        return;
    FWorker = std::thread(&TLocalAdLibrary::Download, this, std::string(zone ? zone : ""));
}

void TLocalAdLibrary::ExitZone(const char*)
{
    WaitIdle();
}

void TLocalAdLibrary::WaitIdle()
{
    if (FWorker.joinable())
        FWorker.join();
}

namespace {

bool IsPicture(const fs::path& p)
{
    const std::string ext = text::AsciiLower(p.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

} // namespace

// Runs on the download thread.
void TLocalAdLibrary::Download(const std::string& zone)
{
    // The zone's folder: one plain name inside ours, nothing above it.
    std::vector<fs::path> pictures;
    if (!zone.empty() && zone.find_first_of("/\\:") == std::string::npos && zone != "." && zone != "..") {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(FFolder) / zone, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && IsPicture(it->path()))
                pictures.push_back(it->path());
    }
    std::sort(pictures.begin(), pictures.end());
    if (pictures.empty()) {
        if (FDownloadComplete)
            FDownloadComplete(nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    const std::string adName = pictures.front().stem().string();
    if (!FPreDownload || !FPreDownload(adName.c_str()))
        return;   // refused: nothing more comes for this zone
    if (!FDownloadComplete)
        return;
    std::ifstream in(pictures.front(), std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        FDownloadComplete(nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    FDownloadComplete(adName.c_str(), zone.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()), 1);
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
