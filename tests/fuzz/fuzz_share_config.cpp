// "wdata\config.ini": any text reads without fault; a screen left on has an
// exit button, at most the buttons a screen keeps, and a countdown that runs
// out within a minute.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/Share.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TShareScreen s;
    s.ReadConfig(std::string(reinterpret_cast<const char*>(data), size));
    if (s.Countdown < 0 || s.Countdown > (TShareScreen::MaxCountdownSeconds - 1) * 100)
        std::abort();
    if (s.Enabled && !s.ExitButton())
        std::abort();
    int buttons = 0;
    for (const share::TButton* b = s.FirstButton; b; b = b->Next)
        ++buttons;
    if (buttons > TShareScreen::MaxButtons)
        std::abort();
    return 0;
}
