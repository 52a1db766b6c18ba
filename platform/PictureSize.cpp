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

bool IsRestart(unsigned marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// RSTn and TEM have no length.
bool StandsAlone(unsigned marker)
{
    return marker == 0x01 || IsRestart(marker);
}

bool IsJpeg(std::string_view d)
{
    return d.size() >= 2 && Byte(d, 0) == 0xFF && Byte(d, 1) == 0xD8;
}

// libjpeg's way to the next marker: anything up to the next 0xFF is skipped,
// then any run of 0xFF fill bytes, and 0xFF 0x00 is no marker. 0 at the end.
unsigned NextMarker(std::string_view d, size_t& pos)
{
    for (;;) {
        while (pos < d.size() && Byte(d, pos) != 0xFF)
            ++pos;
        while (pos < d.size() && Byte(d, pos) == 0xFF)
            ++pos;
        if (pos >= d.size())
            return 0;
        const unsigned marker = Byte(d, pos++);
        if (marker != 0)
            return marker;
    }
}

// Past a segment by its length, which counts as 2 below 2 (the decoder then
// skips nothing more); false when it runs past the end.
bool SkipSegment(std::string_view d, size_t& pos)
{
    if (d.size() - pos < 2)
        return false;
    pos += std::max<size_t>(Big16(d, pos), 2);
    return pos <= d.size();
}

// The segments before the first frame header, walked as libjpeg does.
bool JpegSize(std::string_view d, long long& w, long long& h)
{
    if (!IsJpeg(d))
        return false;
    size_t pos = 2;
    for (;;) {
        const unsigned marker = NextMarker(d, pos);
        if (StandsAlone(marker))
            continue;
        // The end, a second start, or scan data before any frame: no picture.
        if (marker == 0 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return false;
        if (IsFrame(marker)) {
            // length, precision, height, width, components
            if (d.size() - pos < 8 || Big16(d, pos) < 8)
                return false;
            h = Big16(d, pos + 3);
            w = Big16(d, pos + 5);
            return w > 0 && h > 0;
        }
        if (!SkipSegment(d, pos))
            return false;
    }
}

} // namespace

// Segments are walked as before the frame. After a scan's header comes its
// data, up to the marker that ends it: in the data 0xFF 0x00 is a stuffed
// byte, RSTn a restart, and a marker below C0 is dropped by the decoder when
// the scan has restarts (it fails on one otherwise). So reading on past those
// may count a scan the decoder never reaches, and never misses one.
long long JpegScans(std::string_view bytes)
{
    if (!IsJpeg(bytes))
        return 0;
    long long scans = 0;
    bool inScan = false;
    size_t pos = 2;
    for (;;) {
        const unsigned marker = NextMarker(bytes, pos);
        // libjpeg stops at the end (it makes one up when the data runs out)
        // and fails on a second start.
        if (marker == 0 || marker == 0xD9 || marker == 0xD8)
            return scans;
        if (StandsAlone(marker) || (inScan && marker < 0xC0))
            continue;
        inScan = marker == 0xDA;
        scans += inScan;
        if (!SkipSegment(bytes, pos))
            return scans;
    }
}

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
