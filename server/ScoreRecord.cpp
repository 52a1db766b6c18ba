#include "server/ScoreRecord.h"

#include <algorithm>

#include "menus/ScoreService.h"
#include "platform/Text.h"
#include "shell/TextCodec.h"

namespace {

bool InAlphabet(char c)
{
    return std::find(CodecAlphabet + 1, CodecAlphabet + 33, c) != CodecAlphabet + 33;
}

// Takes `marker` off the front of `rest`.
bool Take(std::string_view& rest, std::string_view marker)
{
    if (rest.substr(0, marker.size()) != marker) return false;
    rest.remove_prefix(marker.size());
    return true;
}

// The text up to the first `marker`, taking both off `rest`.
bool TakeUntil(std::string_view& rest, std::string_view marker, std::string_view& field)
{
    const size_t at = rest.find(marker);
    if (at == std::string_view::npos) return false;
    field = rest.substr(0, at);
    rest.remove_prefix(at + marker.size());
    return true;
}

// Printable code page 1251: no control bytes and not 0x98, which has no character.
bool Printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b != 0x7F && b != 0x98;
    });
}

// Decimal as the game writes it: digits only, no sign, no leading zero.
bool ReadScore(std::string_view digits, long long& score)
{
    if (digits.empty() || digits.size() > 8 || (digits.size() > 1 && digits[0] == '0')) return false;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMaxScore) return false;
    score = v;
    return true;
}

} // namespace

bool IsTokenForm(std::string_view text)
{
    return text.size() == kTokenLength
           && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DecodeScoreRecord(std::string_view code, TScoreEntry& entry)
{
    // Whole 8-symbol groups decode to whole 5-byte groups with no stray bits;
    // the game's records always are, and anything else is not one of them.
    if (code.empty() || code.size() % 8 != 0) return "not a whole record";
    if (!std::all_of(code.begin(), code.end(), InAlphabet)) return "not codec text";
    const std::string bytes = DecodeText(code);
    std::string_view rest = bytes;

    if (!Take(rest, "type=0|name=")) return "not a record of type 0";
    // The name ends at the first "|score=": a name holding that text (which
    // the game's entry fields cannot type) is refused below, not misread.
    std::string_view name, score, p, add;
    if (!TakeUntil(rest, "|score=", name)) return "no score";
    if (!TakeUntil(rest, "|key=", score)) return "no key";
    long long value = 0;
    if (!ReadScore(score, value)) return "bad score";
    if (rest.empty() || rest[0] != TScoreServiceSettings{}.Key) return "wrong key";
    rest.remove_prefix(1);
    if (!Take(rest, "|p=")) return "wrong key";
    // P holds no "|", so the first "|add=" ends it.
    if (!TakeUntil(rest, "|add=", p) || !IsTokenForm(p)) return "bad p";
    // The fill holds no "|", so the last "|z=" starts it.
    const size_t z = rest.rfind("|z=");
    if (z == std::string_view::npos) return "no fill";
    add = rest.substr(0, z);
    const std::string_view fill = rest.substr(z + 3);
    if (fill.size() > 4 || fill.find_first_not_of('0') != std::string_view::npos) return "bad fill";

    if (name.empty() || name.size() > kMaxNameLength || !Printable(name)) return "bad name";
    if (add.size() > kMaxAddInfoLength || !Printable(add)) return "bad additional text";

    entry.Name = text::Cp1251ToUtf8(name);
    entry.Score = value;
    entry.AddInfo = text::Cp1251ToUtf8(add);
    entry.P = std::string(p);
    return {};
}
