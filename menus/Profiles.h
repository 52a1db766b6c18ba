#pragma once
#include <string>

// One player profile slot.
struct TProfile {
    std::string Name;   // UTF-8
    int Value = 0;
};
