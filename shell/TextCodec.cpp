/*
 * Turns bytes into alphabet symbols and back through an intermediate string of "0" and "1"
 * characters, which is regrouped from eights to fives for encoding and from fives to eights for
 * decoding. Both directions look characters up in two tables built from CodecAlphabet on first use
 * and only read afterwards. A bit string that does not divide evenly is filled up with zeros at
 * its front, not at its end.
 */
#include "shell/TextCodec.h"

#include <array>

// Capital Latin letters without I, O and U (easily misread) and the digits
// 1 to 9, shuffled. Changing it makes every saved settings file unreadable.
const char CodecAlphabet[34] = "#KW4RZ7MAXFP2TCH9VE1GL5BY3NJ8DQS6";

namespace {

struct TCodecTables {
    std::array<std::string, 256> ByteBits;     // each byte's 8 bit characters
    std::array<std::string, 256> SymbolBits;   // 5 bit characters per alphabet symbol, else empty
};

void BuildByteBitTable(TCodecTables& t)
{
    for (int b = 0; b < 256; ++b) {
        std::string bits(8, '0');
        for (int i = 0; i < 8; ++i)
            if (b & (0x80 >> i))
                bits[static_cast<size_t>(i)] = '1';
        t.ByteBits[static_cast<size_t>(b)] = bits;
    }
}

// Inverts the alphabet: K at index 1 gets "00000", W at index 2 gets "00001". The character at
// index 0 is left out, so its entry stays empty and decoding skips it.
void BuildSymbolBitTable(TCodecTables& t)
{
    for (int index = 1; index <= 32; ++index) {
        const int v = index - 1;
        std::string bits(5, '0');
        for (int i = 0; i < 5; ++i)
            if (v & (0x10 >> i))
                bits[static_cast<size_t>(i)] = '1';
        t.SymbolBits[static_cast<unsigned char>(CodecAlphabet[index])] = bits;
    }
}

const TCodecTables& Tables()
{
    // A local static is built once, on the first call, even when threads race for it.
    static const TCodecTables tables = [] {
        TCodecTables t;
        BuildByteBitTable(t);
        BuildSymbolBitTable(t);
        return t;
    }();
    return tables;
}

} // namespace

unsigned char BitGroupToByte(std::string_view group)
{
    unsigned v = 0;
    for (char c : group)
        v = (v << 1) | (c == '1' ? 1u : 0u);
    return static_cast<unsigned char>(v);
}

// The mask keeps the index within 1 to 32 for a group of any length. For example "00101" is 5, so
// the index is 6 and the symbol is 7.
int BitGroupToSymbolIndex(std::string_view group)
{
    int v = 0;
    for (char c : group)
        v = (v << 1) | (c == '1' ? 1 : 0);
    return (v & 31) + 1;
}

std::string BytesToBitString(std::string_view text)
{
    const TCodecTables& t = Tables();
    std::string bits;
    bits.reserve(text.size() * 8);
    for (char c : text)
        bits += t.ByteBits[static_cast<unsigned char>(c)];
    return bits;
}

std::string BitStringToBase32(std::string_view bits)
{
    // The outer remainder turns a pad of 5 into 0 for lengths that already divide. Eight bits get
    // two zeros and become two symbols; 40 bits get none and become eight.
    const size_t pad = (5 - bits.size() % 5) % 5;
    std::string padded(pad, '0');
    padded.append(bits);
    std::string code;
    code.reserve(padded.size() / 5);
    for (size_t i = 0; i < padded.size(); i += 5)
        code += CodecAlphabet[BitGroupToSymbolIndex(std::string_view(padded).substr(i, 5))];
    return code;
}

std::string Base32ToBitString(std::string_view code)
{
    const TCodecTables& t = Tables();
    std::string bits;
    bits.reserve(code.size() * 5);
    for (char c : code)
        bits += t.SymbolBits[static_cast<unsigned char>(c)];   // foreign characters add nothing
    return bits;
}

std::string BitStringToBytes(std::string_view bits)
{
    // Zeros in front leave the number the bits spell unchanged: "00101" becomes "00000101", still
    // 5.
    const size_t pad = (8 - bits.size() % 8) % 8;
    std::string padded(pad, '0');
    padded.append(bits);
    std::string bytes;
    bytes.reserve(padded.size() / 8);
    for (size_t i = 0; i < padded.size(); i += 8)
        bytes += static_cast<char>(BitGroupToByte(std::string_view(padded).substr(i, 8)));
    return bytes;
}

std::string EncodeText(std::string_view bytes)
{
    return BitStringToBase32(BytesToBitString(bytes));
}

std::string DecodeText(std::string_view code)
{
    return BitStringToBytes(Base32ToBitString(code));
}
