/*
 * Converts text between UTF-8 and code page 1251 and holds small parsing, trimming and rounding
 * helpers. Both conversions go through an int code point: a byte passes Cp1251ToCodePoint and
 * AppendUtf8, UTF-8 passes NextCodePoint and CodePointToCp1251. NextCodePoint is the only UTF-8
 * decoder, so converting, counting and deleting agree on where a character ends. Nothing is kept
 * between calls.
 */
#include "platform/Text.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace text {

namespace {

// Code points of the bytes 0x80..0xBF. 0x98 has no character in the code
// page; it maps to the C1 control U+0098, as Windows does, so that every byte
// survives a round trip.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80..0x87
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88..0x8F
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90..0x97
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98..0x9F
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0..0xA7
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8..0xAF
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0..0xB7
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8..0xBF
};

int Cp1251ToCodePoint(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return 0x0410 + (b - 0xC0); // А..я in alphabet order
    return kHighHalf[b - 0x80];
}

// Each limit is the first value too large for 7, 11 or 16 payload bits. For example 0x0416 takes
// the two-byte branch and gives D0 96.
void AppendUtf8(std::string& out, int cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

// The inverse of Cp1251ToCodePoint. The -1 of a failed decode matches no range and no table entry,
// so it comes out as -1 again.
int CodePointToCp1251(int cp)
{
    if (cp >= 0 && cp < 0x80)
        return cp;
    if (cp >= 0x0410 && cp <= 0x044F)
        return 0xC0 + (cp - 0x0410);
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] == cp)
            return 0x80 + i;
    return -1;
}

// Moves i by at least one byte unless it is already at the end, so a loop on i < size()
// terminates. The end also returns -1, so callers must test i and not the result.
int NextCodePoint(std::string_view s, size_t& i)
{
    if (i >= s.size())
        return -1;
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    int cp = 0;
    // The smallest value that needs len bytes. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    int min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // Must come before the loop below, which reads s[i + k] without a bounds check.
    if (i + len > s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) {
            // Only the lead byte is skipped, so a good character right behind it survives: E2 41
            // 42 gives -1, then A, then B.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += len;
    return cp;
}

std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    // Every decode consumes at least one byte and adds exactly one, so the result never outgrows
    // this.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const int b = CodePointToCp1251(NextCodePoint(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    // Two bytes cover a Cyrillic letter; signs such as U+2026 take three, and the string then
    // grows by itself.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251)
        AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

size_t Utf8Length(std::string_view s)
{
    size_t n = 0;
    size_t i = 0;
    while (i < s.size()) {
        NextCodePoint(s, i); // a broken byte counts as one character
        ++n;
    }
    return n;
}

void Utf8PopBack(std::string& s)
{
    if (s.empty())
        return;
    // Back over at most three continuation bytes to the lead byte; if that
    // does not decode to exactly the tail, the last byte goes on its own.
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && IsContinuation(static_cast<unsigned char>(s[start])))
        --start;
    size_t i = start;
    // The end check matters for a stray tail: in 41 80 the step back reaches 41, which decodes but
    // stops at 1, so only the 80 is removed.
    if (NextCodePoint(s, i) >= 0 && i == s.size())
        s.erase(start);
    else
        s.pop_back();
}

// out is written only on success; a failed parse leaves the caller's value alone.
bool TryStrToInt(std::string_view s, long long& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Refuses both an empty text and a lone sign.
    if (i == s.size())
        return false;
    // Accumulate as a negative number so that -2147483648 fits.
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 - (s[i] - '0');
        // Checking after each digit keeps v small enough that the next v * 10 cannot overflow,
        // however long the text is.
        if (v < kMin)
            return false;
    }
    if (!negative) {
        // 2147483648 without a minus passes the check in the loop and is stopped here.
        if (-v > kMax)
            return false;
        v = -v;
    }
    out = v;
    return true;
}

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // A non-blank exists at this point, so the search from the end cannot fail.
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string IntToStr(long long v)
{
    return std::to_string(v);
}

long long RoundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    // Out of range has no integer; clamp rather than overflow.
    constexpr double kLimit = 9223372036854775807.0; // 2^63
    // 2^63 itself does not fit and is clamped, while -2^63 does fit, hence >= here and < below.
    if (x >= kLimit)
        return std::numeric_limits<long long>::max();
    if (x < -kLimit)
        return std::numeric_limits<long long>::min();
    const double floor = std::floor(x);
    const double diff = x - floor;
    long long r = static_cast<long long>(floor);
    // floor makes diff non-negative for either sign: -2.5 gives -3 and 0.5, and as -3 is odd the
    // result is -2.
    if (diff > 0.5 || (diff == 0.5 && (r & 1) != 0))
        ++r;
    return r;
}

} // namespace text
