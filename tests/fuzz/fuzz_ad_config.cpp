// "game1.ini": any text reads without fault, and advertising is never left on
// with a frame rate that gives no timer interval or a wait that never runs out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Text.h"
#include "shell/AdConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAdConfig c;
    const bool adsOn = ReadAdConfig(std::string(reinterpret_cast<const char*>(data), size), c);
    if (adsOn && (c.FAdFrameRate <= 0 || text::RoundHalfEven(1000.0 / c.FAdFrameRate) < 1 || c.FAdWaitTime <= 0))
        std::abort();
    return 0;
}
