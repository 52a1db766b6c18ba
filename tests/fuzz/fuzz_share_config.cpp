// "wdata\config.ini": any text reads without fault; a screen left on has an
// exit button and a countdown that can run out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/Share.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TShareScreen s;
    s.ReadConfig(std::string(reinterpret_cast<const char*>(data), size));
    if (s.Countdown < 0)
        std::abort();
    if (s.Enabled && !s.ExitButton())
        std::abort();
    return 0;
}
