#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The advertising library, behind an interface. The default stand-in says
// that the library did not start, so no advertisement is ever shown, unless
// "game1.ini" names the local library (first init string "local", second the
// folder it serves from).

// Whether to download the advertisement of this name (non-zero: yes).
using TAdPreDownloadFn = int (*)(const char* adName);
// The downloaded bytes; missing texts or data report a failure.
using TAdDownloadCompleteFn = void (*)(const char* text1, const char* text2,
                                       const unsigned char* data, size_t size, int clickable);

class TAdLibrary {
public:
    virtual ~TAdLibrary() = default;
    virtual bool InitializeEgoset(const char* param1, const char* param2, int width, int height, int flags);
    virtual intptr_t GetEgosetService();
    virtual void SetPreDownloadFunction(TAdPreDownloadFn fn);
    virtual void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn);
    // Asks for the zone's advertisement; the callbacks may follow on another thread.
    virtual void EnterZone(const char* zone);
    virtual void ExitZone(const char* zone = "");
    virtual void ReportImpression(const char* adName, int width, int height, float scale,
                                  int screenWidth, int screenHeight, int clicked);
    // Waits until no download of the library's is running (tests).
    virtual void WaitIdle() {}
};

// A library on the local disk. Entering zone Z "downloads" the first picture
// (.png, .jpg, .jpeg, .bmp, by name) in the folder's sub-folder Z; the
// picture's name without its extension is the advertisement's name, and every
// advertisement may be clicked. A zone without a picture, or a picture of more
// than MaxAdBytes, reports a failure.
// The callbacks run on a thread of the download's own. Leaving the zone (or
// entering the next) stops the download without waiting for its reading; it
// waits only for a callback already running: once ExitZone has returned, no
// callback of that download comes.
class TLocalAdLibrary : public TAdLibrary {
public:
    // The largest picture handed over: the most the game loads.
    static constexpr size_t MaxAdBytes = 16u << 20;

    ~TLocalAdLibrary() override;
    // Starts when param1 is "local" and param2 names a folder (a game path).
    bool InitializeEgoset(const char* param1, const char* param2, int width, int height, int flags) override;
    intptr_t GetEgosetService() override;
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override;
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override;
    void EnterZone(const char* zone) override;
    void ExitZone(const char* zone = "") override;
    // Waits until the last download has ended (tests).
    void WaitIdle() override;
    const std::string& Folder() const { return FFolder; }

    struct TDownload;
    // Reads a picture of at most `limit` bytes, giving up once `stop` is set;
    // true when read whole. A plain function: the download may outlive us.
    using TReadFn = bool (*)(const std::string& path, size_t limit, const std::atomic<bool>& stop,
                             std::string& out);
    static bool ReadPicture(const std::string& path, size_t limit, const std::atomic<bool>& stop, std::string& out);

protected:
    // How the downloads started from now on read (tests hold a download here).
    TReadFn FReadPicture = ReadPicture;

private:
    std::string FFolder;
    bool FStarted = false;
    TAdPreDownloadFn FPreDownload = nullptr;
    TAdDownloadCompleteFn FDownloadComplete = nullptr;
    std::shared_ptr<TDownload> FDownload;   // the last one started
    void Stop();
};

// The library in use: the installed one, else the default stand-in.
TAdLibrary& AdLibrary();
// Installs a library (nullptr returns to the stand-in).
void SetAdLibrary(std::unique_ptr<TAdLibrary> lib);
