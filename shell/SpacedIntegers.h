#pragma once
// The number lines of the two plain configuration files: leading spaces
// skipped, then values separated by exactly one space each.
#include <algorithm>
#include <string>

#include "platform/Text.h"

// Reads `count` integers from the left of `line`. A value that is missing or
// not an integer reads as 0; the rest are still read. False when the line is
// empty or any value was bad. Values beyond `count` are ignored.
inline bool ReadSpacedIntegers(const std::string& line, int count, int* const values[])
{
    size_t pos = line.find_first_not_of(' ');
    if (pos == std::string::npos) {
        for (int i = 0; i < count; ++i)
            *values[i] = 0;
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        std::string value;
        if (pos <= line.size()) {
            const size_t end = std::min(line.find(' ', pos), line.size());
            value = line.substr(pos, end - pos);
            pos = end + 1;   // past exactly one space
        }
        long long v = 0;
        if (!text::TryStrToInt(value, v)) {
            v = 0;
            ok = false;
        }
        *values[i] = static_cast<int>(v);
    }
    return ok;
}
