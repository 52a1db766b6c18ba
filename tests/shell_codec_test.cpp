// The text codec: known vectors, the round trip for every length mod 5, and
// what decoding does with characters outside the alphabet.
#include "shell/TextCodec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace std::string_literals;

TEST(TextCodecTest, AlphabetHasThirtyTwoDistinctCapitalsAndDigits)
{
    std::set<char> seen;
    for (int i = 1; i <= 32; ++i) {
        const char c = CodecAlphabet[i];
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '1' && c <= '9')) << "index " << i << ": " << c;
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_EQ(CodecAlphabet[33], '\0');
}

TEST(TextCodecTest, EncodesKnownVectors)
{
    struct Case {
        std::string Bytes, Code;
    };
    const Case cases[] = {
        {"", ""},
        {"\xFF", "A6"},                        // 00111 11111: indices 8 and 32
        {"\x00"s, "KK"},
        {"A", "4W"},
        {"true", "WJAZQ27"},
        {"false", "TNVB3D87"},                 // 5 bytes, 8 symbols, no padding bits
        {"3%%%%%%%%%", "MT11PFF7ZL11PFF7"},    // volume step 3 as the settings file stores it
        {"\xDD\xEB\xEC\xEE%", "8Y5SN8E7"},     // a Cyrillic name in code page 1251
        {"\x01\x02\x03\x04", "KKVZK3Z"},
        {"\xFF\xFF\xFF\xFF\xFF", "66666666"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeText(c.Bytes), c.Code) << testing::PrintToString(c.Bytes);
        EXPECT_EQ(BitStringToBase32(BytesToBitString(c.Bytes)), c.Code);
    }
    EXPECT_EQ(CodecAlphabet[8], 'A');
    EXPECT_EQ(CodecAlphabet[32], '6');
}

TEST(TextCodecTest, BitStringsAreMostSignificantBitFirst)
{
    EXPECT_EQ(BytesToBitString("\x80\x01"), "1000000000000001");
    EXPECT_EQ(BitStringToBytes("1"), "\x01");
    EXPECT_EQ(BitStringToBytes("100000000"), "\x01\x00"s);   // padded in front to 16 bits
    EXPECT_EQ(BitGroupToByte("11111111"), 255);
    EXPECT_EQ(BitGroupToSymbolIndex("00000"), 1);
    EXPECT_EQ(BitGroupToSymbolIndex("11111"), 32);
    EXPECT_EQ(Base32ToBitString("A6"), "0011111111");
}

// n bytes give ceil(8n / 5) symbols; a multiple of 5 decodes exactly, any
// other length with exactly one NUL byte in front.
TEST(TextCodecTest, RoundTripsEveryLengthModFive)
{
    for (size_t n = 0; n <= 15; ++n) {
        std::string bytes;
        for (size_t i = 0; i < n; ++i)
            bytes += static_cast<char>((i * 97 + 200) & 0xFF);
        const std::string code = EncodeText(bytes);
        EXPECT_EQ(code.size(), (8 * n + 4) / 5) << n;
        const std::string back = DecodeText(code);
        if (n % 5 == 0)
            EXPECT_EQ(back, bytes) << n;
        else
            EXPECT_EQ(back, "\x00"s + bytes) << n;
    }
}

TEST(TextCodecTest, DecodeSkipsCharactersOutsideTheAlphabet)
{
    const std::string code = EncodeText("false");
    const std::string noisy = "\r\n" + code.substr(0, 3) + "x 0%" + code.substr(3) + "\r\n";
    EXPECT_EQ(DecodeText(noisy), "false");
    EXPECT_EQ(DecodeText("#"), "");          // index 0 is no symbol
    EXPECT_EQ(DecodeText("kk"), "");         // lower case is not the alphabet
}
