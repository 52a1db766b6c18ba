#pragma once
// The text codec: any byte string <-> printable symbols of a 32-character
// alphabet, by way of a string of bit characters ("0"/"1", most significant
// first). The settings file stores every value this way and the score record
// travels this way, so both must use this one alphabet.
#include <string>
#include <string_view>

// Index 0 is not used; entries 1..32 are the symbols of the values 0..31.
extern const char CodecAlphabet[34];

std::string BytesToBitString(std::string_view text);
std::string BitStringToBase32(std::string_view bits);
std::string Base32ToBitString(std::string_view code);
std::string BitStringToBytes(std::string_view bits);

// 8 bit characters to a byte.
unsigned char BitGroupToByte(std::string_view group);
// 5 bit characters to 1 + their value: the alphabet index.
int BitGroupToSymbolIndex(std::string_view group);

// Encoding: BitStringToBase32 of BytesToBitString; decoding the reverse.
std::string EncodeText(std::string_view bytes);
std::string DecodeText(std::string_view code);
