#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

// The advertising library, behind an interface. The default stand-in says
// that the library did not start, so no advertisement is ever shown, unless
// "game1.ini" names the local library (first init string "local", second the
// folder it serves from).

// Whether to download the advertisement of this name (non-zero: yes).
using TAdPreDownloadFn = int (*)(const char* adName);
// The downloaded bytes; missing texts or data report a failure.
using TAdDownloadCompleteFn = void (*)(const char* text1, const char* text2,
                                       const unsigned char* data, int size, int clickable);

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
};

// A library on the local disk. Entering zone Z "downloads" the first picture
// (.png, .jpg, .jpeg, .bmp, by name) in the folder's sub-folder Z; the
// picture's name without its extension is the advertisement's name, and every
// advertisement may be clicked. A zone without a picture reports a failure.
// The callbacks run on a thread of the library's own, one download at a time.
class TLocalAdLibrary : public TAdLibrary {
public:
    ~TLocalAdLibrary() override;
    // Starts when param1 is "local" and param2 names a folder (a game path).
    bool InitializeEgoset(const char* param1, const char* param2, int width, int height, int flags) override;
    intptr_t GetEgosetService() override;
    void SetPreDownloadFunction(TAdPreDownloadFn fn) override;
    void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn) override;
    void EnterZone(const char* zone) override;
    // Waits for a download still running, so no callback comes after the zone.
    void ExitZone(const char* zone = "") override;
    // Waits until the download thread has ended (tests).
    void WaitIdle();
    const std::string& Folder() const { return FFolder; }

private:
    std::string FFolder;
    bool FStarted = false;
    TAdPreDownloadFn FPreDownload = nullptr;
    TAdDownloadCompleteFn FDownloadComplete = nullptr;
    std::thread FWorker;
    void Download(const std::string& zone);
};

// The library in use: the installed one, else the default stand-in.
TAdLibrary& AdLibrary();
// Installs a library (nullptr returns to the stand-in).
void SetAdLibrary(std::unique_ptr<TAdLibrary> lib);
