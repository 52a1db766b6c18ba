/*
 * Builds PNG, JPEG, BMP and image-list files byte by byte in strings, without a codec library.
 * Every PNG chunk goes through Chunk, which adds the length and the CRC. PadPng and PngClaiming
 * cut a finished PNG at fixed offsets, so they depend on the exact layout that EncodePng writes.
 * PNG and JPEG numbers are written high byte first, BMP and image-list numbers low byte first.
 */
#include "TestPictures.h"

#include <array>
#include <fstream>

namespace testpics {

namespace {

// The reflected CRC-32 that PNG prescribes: it starts with all bits set, takes one table step per
// byte and inverts the result, so an empty string gives 0. The table is built once, on the first
// call.
uint32_t Crc32(const std::string& data)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Be32(std::string& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>((v >> s) & 0xFF);
}

// Writes the low 16 bits and drops the rest: 70000 comes out as 4464.
void Le16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Le32(std::string& out, uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out += static_cast<char>((v >> s) & 0xFF);
}

// `type` must point to at least four characters. The length counts the body alone, while the CRC
// covers type and body; an empty body makes a chunk of 12 bytes.
void Chunk(std::string& png, const char* type, const std::string& body)
{
    Be32(png, static_cast<uint32_t>(body.size()));
    std::string typed = std::string(type, 4) + body;
    png += typed;
    Be32(png, Crc32(typed));
}

} // namespace

// Clips at the right and bottom edges only, so x and y must not be negative. In a picture 4 wide,
// x = 3 with w = 5 fills just column 3.
void TPicture::Fill(int x, int y, int w, int h, uint32_t argb)
{
    for (int j = y; j < y + h && j < H; ++j)
        for (int i = x; i < x + w && i < W; ++i)
            Pixels[static_cast<size_t>(j * W + i)] = argb;
}

std::string EncodePng(const TPicture& picture)
{
    std::string raw;
    for (int y = 0; y < picture.H; ++y) {
        raw += '\0';   // no filter
        for (int x = 0; x < picture.W; ++x) {
            const uint32_t p = picture.Pixels[static_cast<size_t>(y * picture.W + x)];
            // The file wants red, green, blue, alpha, while the pixel has alpha on top: 0x80112233
            // becomes 11 22 33 80.
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
            raw += static_cast<char>((p >> 24) & 0xFF);
        }
    }
    // zlib stream of stored deflate blocks.
    std::string z = "\x78\x01";
    size_t pos = 0;
    // A stored block's length has 16 bits, hence the limit: 70000 bytes become blocks of 65535 and
    // 4465, the second marked as last. The test comes at the end so that an empty picture still
    // gets its one final block.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        Le16(z, static_cast<uint32_t>(n));
        // The length again with its bits inverted, which inflaters compare with the first.
        Le16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // The zlib trailer is an Adler-32 of the uncompressed bytes, not of the blocks. A single byte
    // 5 gives a = 6 and b = 6, so 0x00060006.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, static_cast<uint32_t>(picture.W));
    Be32(ihdr, static_cast<uint32_t>(picture.H));
    ihdr += '\x08';   // bit depth
    ihdr += '\x06';   // RGBA
    ihdr += std::string(3, '\0');
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

std::string PngChunk(const char* type, const std::string& body)
{
    std::string chunk;
    Chunk(chunk, type, body);
    return chunk;
}

std::string PadPng(const std::string& png, size_t bytes)
{
    const size_t end = png.size() - 12;   // the IEND chunk
    std::string padded = png.substr(0, end);
    // The new chunk costs 12 bytes beyond its body: a PNG of 70 bytes padded to 100 gets a body of
    // 18.
    std::string filler(bytes - png.size() - 12, '\0');
    Chunk(padded, "prVt", filler);
    padded += png.substr(end);
    return padded;
}

std::string PngClaiming(int w, int h)
{
    std::string png = EncodePng(TPicture(1, 1));
    std::string ihdr;
    Be32(ihdr, static_cast<uint32_t>(w));
    Be32(ihdr, static_cast<uint32_t>(h));
    // The header's body starts at 16 (signature 8, length 4, type 4), and its two sizes end at 24.
    // Five more bytes and the CRC bring the next chunk to 33. Chunk computes a new CRC, so the
    // false size still passes a checksum test.
    ihdr += png.substr(24, 5);   // depth, colour type, methods
    std::string out = png.substr(0, 8);
    Chunk(out, "IHDR", ihdr);
    out += png.substr(33);       // the one pixel's data and the end
    return out;
}

namespace {

// Bits, most significant first, with a 0x00 stuffed after every 0xFF.
struct TBitWriter {
    std::string Out;
    uint32_t Acc = 0;
    int Count = 0;
    void Put(uint32_t bits, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            Acc = (Acc << 1) | ((bits >> i) & 1);
            if (++Count == 8) {
                Out += static_cast<char>(Acc);
                if (Acc == 0xFF)
                    Out += '\0';
                Acc = 0;
                Count = 0;
            }
        }
    }
    // Fills the last byte with 1 bits, as JPEG asks; with 3 bits pending it adds 5, and on a byte
    // boundary none.
    void Flush()
    {
        while (Count != 0)
            Put(1, 1);
    }
};

// The length counts its own two bytes but not the marker: the 65-byte quantization table is
// announced as 67.
void Segment(std::string& jpeg, int marker, const std::string& body)
{
    jpeg += '\xFF';
    jpeg += static_cast<char>(marker);
    jpeg += static_cast<char>(((body.size() + 2) >> 8) & 0xFF);
    jpeg += static_cast<char>((body.size() + 2) & 0xFF);
    jpeg += body;
}

} // namespace

std::string EncodeGreyJpeg(int w, int h, uint8_t grey, int frame, const std::string& afterStart)
{
    auto be16 = [](int v) { return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; };
    std::string jpeg = std::string("\xFF\xD8", 2) + afterStart;
    Segment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\1'));   // every step 1
    Segment(jpeg, frame, std::string("\x08", 1) + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4));
    // DC: the twelve sizes 0..11, four bits each; AC: only the end of block, one bit "0".
    std::string dc(1, '\x00');
    // With all twelve codes four bits long, canonical numbering gives size s the code s, so the
    // block loop can write the size itself as its code.
    for (int len = 1; len <= 16; ++len)
        dc += static_cast<char>(len == 4 ? 12 : 0);
    for (int s = 0; s < 12; ++s)
        dc += static_cast<char>(s);
    Segment(jpeg, 0xC4, dc);
    std::string ac(1, '\x10');
    for (int len = 1; len <= 16; ++len)
        ac += static_cast<char>(len == 1 ? 1 : 0);
    ac += '\0';
    Segment(jpeg, 0xC4, ac);
    const bool progressive = frame == 0xC2;
    // The progressive scan covers coefficient 0 alone, the others 0 to 63. That is why only the
    // latter write an end of block below.
    Segment(jpeg, 0xDA, std::string("\x01\x01\x00\x00", 4) + static_cast<char>(progressive ? 0 : 63) + '\0');
    // A flat block has only its DC term, 8 * (grey - 128) at step 1; every
    // block after the first repeats it (a difference of 0).
    TBitWriter bits;
    // Partial blocks count as whole ones: 9 x 8 pixels take 2 blocks.
    const long long blocks = static_cast<long long>((w + 7) / 8) * ((h + 7) / 8);
    for (long long b = 0; b < blocks; ++b) {
        const int diff = b == 0 ? 8 * (grey - 128) : 0;
        int size = 0;
        for (int m = diff < 0 ? -diff : diff; m; m >>= 1)
            ++size;
        bits.Put(static_cast<uint32_t>(size), 4);
        // Negative differences are stored as diff + 2^size - 1. Grey 127 gives -8, size 4, bits
        // 0111; grey 200 gives 576, size 10, written as it is. Grey 0 gives -1024, whose size 11
        // is the largest in the table.
        if (size)
            bits.Put(static_cast<uint32_t>(diff < 0 ? diff + (1 << size) - 1 : diff), size);
        if (!progressive)
            bits.Put(0, 1);   // end of block
    }
    bits.Flush();
    return jpeg + bits.Out + std::string("\xFF\xD9", 2);
}

std::string EncodeBmp(const TPicture& picture)
{
    // Rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and occupy 8.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.W) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(picture.H);
    std::string bmp = "BM";
    Le32(bmp, 54 + pixelBytes);
    Le32(bmp, 0);
    Le32(bmp, 54);
    Le32(bmp, 40);
    Le32(bmp, static_cast<uint32_t>(picture.W));
    Le32(bmp, static_cast<uint32_t>(picture.H));
    Le16(bmp, 1);
    Le16(bmp, 24);
    // Of the six remaining header fields only the second, the size of the pixel data, is not 0.
    for (int i = 0; i < 6; ++i)
        Le32(bmp, i == 1 ? pixelBytes : 0);
    for (int y = picture.H - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < picture.W; ++x) {
            const uint32_t p = picture.Pixels[static_cast<size_t>(y * picture.W + x)];
            row += static_cast<char>(p & 0xFF);
            row += static_cast<char>((p >> 8) & 0xFF);
            row += static_cast<char>((p >> 16) & 0xFF);
        }
        row.resize(rowBytes, '\0');
        bmp += row;
    }
    return bmp;
}

// Items follow each other without padding or an index, so a reader finds the next one only through
// the name and PNG lengths.
std::string ImageList(const std::vector<TItem>& items, uint32_t version)
{
    std::string out = "KOIL";
    Le32(out, version);
    Le32(out, static_cast<uint32_t>(items.size()));
    for (const TItem& item : items) {
        Le16(out, static_cast<uint32_t>(item.Name.size()));
        out += item.Name;
        Le16(out, static_cast<uint32_t>(item.TileW));
        Le16(out, static_cast<uint32_t>(item.TileH));
        Le32(out, static_cast<uint32_t>(item.Png.size()));
        out += item.Png;
    }
    return out;
}

// Replaces an existing file; a path that cannot be opened gives false.
bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace testpics
