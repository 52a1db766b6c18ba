// "game1.ini": any text reads without fault, and advertising is never left on
// with a frame rate that gives no timer interval.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/AdConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAdConfig c;
    const bool adsOn = ReadAdConfig(std::string(reinterpret_cast<const char*>(data), size), c);
    if (adsOn && (c.FAdFrameRate <= 0 || c.FAdWaitTime == 0))
        std::abort();
    return 0;
}
