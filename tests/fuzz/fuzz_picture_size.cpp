// Picture headers: any bytes read without fault, as any of the types; a size
// given is above 0 and within what the type can state, and "jpg" and "jpeg"
// read alike. A JPEG's scans are counted without fault, each at a marker of
// its own.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/PictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    struct TType {
        const char* Name;
        long long Most;
    };
    for (const TType type : {TType{"png", 0xFFFFFFFFll}, TType{"jpg", 0xFFFFll}, TType{"bmp", 1ll << 31}}) {
        long long w = -1, h = -1;
        if (pictures::HeaderSize(type.Name, bytes, w, h) && (w <= 0 || h <= 0 || w > type.Most || h > type.Most))
            std::abort();
    }
    long long w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const bool jpg = pictures::HeaderSize("jpg", bytes, w1, h1);
    const bool jpeg = pictures::HeaderSize("jpeg", bytes, w2, h2);
    if (jpg != jpeg || w1 != w2 || h1 != h2)
        std::abort();
    long long markers = 0;
    for (size_t i = 1; i < size; ++i)
        markers += data[i - 1] == 0xFF && data[i] == 0xDA;
    const long long scans = pictures::JpegScans(bytes);
    if (scans < 0 || scans > markers)
        std::abort();
    return 0;
}
