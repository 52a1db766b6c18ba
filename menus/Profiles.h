#pragma once
#include <string>

// One player profile slot.
struct TProfile {
    std::string Name;   // UTF-8
    int Value = 0;
};

// A typed name without the spaces at its start and end.
std::string TrimProfileName(std::string name);
