#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The advertising library, behind an interface. The default stand-in says
// that the library did not start, so no advertisement is ever shown.
using TAdPreDownloadFn = int (*)(const char* adName);
using TAdDownloadCompleteFn = void (*)(const char* adName, const char* info,
                                       const unsigned char* data, int size, int clickable);

class TAdLibrary {
public:
    virtual ~TAdLibrary() = default;
    virtual bool InitializeEgoset(const char* param1, const char* param2, int width, int height, int flags);
    virtual intptr_t GetEgosetService();
    virtual void SetPreDownloadFunction(TAdPreDownloadFn fn);
    virtual void SetDownloadCompleteFunction(TAdDownloadCompleteFn fn);
    virtual void EnterZone(const char* zone);
    virtual void ExitZone();
    virtual void ReportImpression(const char* adName);
};

// The library in use: the stand-in until one is installed.
TAdLibrary& AdLibrary();
// Installs a library (nullptr returns to the stand-in).
void SetAdLibrary(std::unique_ptr<TAdLibrary> lib);
