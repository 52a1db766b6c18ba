#pragma once
#include <string>
#include <string_view>

// The game holds text as UTF-8; files, the codec and the bitmap font work on
// code page 1251 bytes. These convert at those boundaries.
namespace text {

// UTF-8 -> CP1251; characters without a CP1251 form become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// CP1251 -> UTF-8; every byte has a character (0x98, unassigned, is U+0098).
std::string Cp1251ToUtf8(std::string_view cp1251);
// Decodes one UTF-8 code point at s[i], advancing i; returns -1 on a bad sequence (and skips one byte).
int NextCodePoint(std::string_view s, size_t& i);
// CP1251 byte for a code point, or -1 if it has none.
int CodePointToCp1251(int cp);
// Number of characters (code points) in a UTF-8 text.
size_t Utf8Length(std::string_view s);
// Removes the last character of a UTF-8 text (no-op on empty).
void Utf8PopBack(std::string& s);

// ASCII letters to lower case; other bytes (UTF-8 and CP1251 letters among
// them) stay as they are.
std::string AsciiLower(std::string s);
// Without the spaces, tabs and line ends at either end.
std::string Trim(const std::string& s);

// Pascal-style conversions used by the readers: optional sign, decimal
// digits, nothing else (no spaces, no hex), within the 32-bit Integer range.
bool TryStrToInt(std::string_view s, long long& out);
std::string IntToStr(long long v);
// Round half to even, as the runtime's Round does (2.5 -> 2, 3.5 -> 4).
// NaN gives 0; values past the 64-bit range are clamped.
long long RoundHalfEven(double x);

} // namespace text
