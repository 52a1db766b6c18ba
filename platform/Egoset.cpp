#include "platform/Egoset.h"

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

void TAdLibrary::ExitZone() {}

void TAdLibrary::ReportImpression(const char*) {}

namespace {

std::unique_ptr<TAdLibrary>& Installed()
{
    static std::unique_ptr<TAdLibrary> library;
    return library;
}

} // namespace

TAdLibrary& AdLibrary()
{
    static TAdLibrary standIn;
    auto& installed = Installed();
    return installed ? *installed : standIn;
}

void SetAdLibrary(std::unique_ptr<TAdLibrary> lib)
{
    Installed() = std::move(lib);
}
