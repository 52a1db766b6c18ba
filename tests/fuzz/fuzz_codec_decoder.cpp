// Any text decodes without fault; any bytes encode into the alphabet and
// decode back, with one NUL in front unless their length is a multiple of 5.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeText(input);
    if (decoded.size() > input.size())
        std::abort();

    const std::string code = EncodeText(input);
    for (char c : code) {
        bool inAlphabet = false;
        for (int i = 1; i <= 32; ++i)
            inAlphabet |= CodecAlphabet[i] == c;
        if (!inAlphabet)
            std::abort();
    }
    const std::string back = DecodeText(code);
    const std::string expected = size % 5 == 0 ? input : std::string(1, '\0') + input;
    if (back != expected)
        std::abort();
    return 0;
}
