#include "platform/PictureSize.h"

#include <algorithm>
#include <cstdint>

namespace pictures {

namespace {

unsigned Byte(std::string_view d, size_t at)
{
    return static_cast<unsigned char>(d[at]);
}

uint32_t Big16(std::string_view d, size_t at)
{
    return (Byte(d, at) << 8) | Byte(d, at + 1);
}

uint32_t Big32(std::string_view d, size_t at)
{
    return (Big16(d, at) << 16) | Big16(d, at + 2);
}

uint32_t Little16(std::string_view d, size_t at)
{
    return Byte(d, at) | (Byte(d, at + 1) << 8);
}

uint32_t Little32(std::string_view d, size_t at)
{
    return Little16(d, at) | (Little16(d, at + 2) << 16);
}

// libpng takes the first IHDR chunk (13 bytes long); a chunk it skips may
// come before it, image data may not.
bool PngSize(std::string_view d, long long& w, long long& h)
{
    if (d.size() < 8 || d.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
        return false;
    size_t pos = 8;
    while (d.size() - pos >= 8) {
        const uint32_t length = Big32(d, pos);
        const std::string_view type = d.substr(pos + 4, 4);
        if (type == "IHDR") {
            if (length != 13 || d.size() - pos < 16)
                return false;
            w = Big32(d, pos + 8);
            h = Big32(d, pos + 12);
            return w > 0 && h > 0;
        }
        if (type == "IDAT" || type == "IEND" || length > 0x7FFFFFFFu)
            return false;
        if (d.size() - pos - 8 < static_cast<size_t>(length) + 4)
            return false;
        pos += 12 + static_cast<size_t>(length);
    }
    return false;
}

// SDL's reader: the old OS/2 header (12 bytes) holds 16-bit sizes, every
// other one signed 32-bit sizes, a negative height for rows top-down.
bool BmpSize(std::string_view d, long long& w, long long& h)
{
    if (d.size() < 18 || d.substr(0, 2) != "BM")
        return false;
    if (Little32(d, 14) == 12) {
        if (d.size() < 22)
            return false;
        w = Little16(d, 18);
        h = Little16(d, 20);
    } else {
        if (d.size() < 26)
            return false;
        w = static_cast<int32_t>(Little32(d, 18));
        h = static_cast<int32_t>(Little32(d, 22));
    }
    h = h < 0 ? -h : h;
    return w > 0 && h > 0;
}

// The start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8
// (reserved) and CC (arithmetic conditioning).
bool IsFrame(unsigned marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// libjpeg's way through the segments before the first frame header: after
// the start marker, anything up to the next 0xFF is skipped, then any run of
// 0xFF fill bytes, and 0xFF 0x00 is no marker; RSTn and TEM stand alone;
// every other segment is skipped by its length.
bool JpegSize(std::string_view d, long long& w, long long& h)
{
    if (d.size() < 2 || Byte(d, 0) != 0xFF || Byte(d, 1) != 0xD8)
        return false;
    size_t pos = 2;
    for (;;) {
        unsigned marker = 0;
        while (marker == 0) {
            while (pos < d.size() && Byte(d, pos) != 0xFF)
                ++pos;
            while (pos < d.size() && Byte(d, pos) == 0xFF)
                ++pos;
            if (pos >= d.size())
                return false;
            marker = Byte(d, pos++);
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // A second start, the end, or scan data before any frame: no picture.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return false;
        if (d.size() - pos < 2)
            return false;
        const size_t length = Big16(d, pos);
        if (IsFrame(marker)) {
            // length, precision, height, width, components
            if (length < 8 || d.size() - pos < 8)
                return false;
            h = Big16(d, pos + 3);
            w = Big16(d, pos + 5);
            return w > 0 && h > 0;
        }
        // A length below 2 counts as 2: the decoder skips nothing more.
        pos += std::max<size_t>(length, 2);
        if (pos > d.size())
            return false;
    }
}

} // namespace

bool HeaderSize(std::string_view type, std::string_view bytes, long long& width, long long& height)
{
    long long w = 0, h = 0;
    bool ok = false;
    if (type == "png")
        ok = PngSize(bytes, w, h);
    else if (type == "bmp")
        ok = BmpSize(bytes, w, h);
    else if (type == "jpg" || type == "jpeg")
        ok = JpegSize(bytes, w, h);
    if (ok) {
        width = w;
        height = h;
    }
    return ok;
}

} // namespace pictures
