// The score service's record decoder on any query text, and on any bytes
// encoded as the game encodes its record. A record it takes is laid out
// exactly as the game lays one out, with every field within its limits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/ScoreService.h"
#include "platform/Text.h"
#include "server/ScoreRecord.h"
#include "shell/TextCodec.h"

namespace {

void Check(const std::string& code)
{
    TScoreEntry entry;
    if (!DecodeScoreRecord(code, entry).empty()) return;
    const std::string name = text::Utf8ToCp1251(entry.Name);
    const std::string add = text::Utf8ToCp1251(entry.AddInfo);
    if (name.empty() || name.size() > kMaxNameLength || add.size() > kMaxAddInfoLength || entry.Score < 0
        || entry.Score > kMaxScore || !IsTokenForm(entry.P))
        std::abort();
    std::string laid = "type=0|name=" + name + "|score=" + std::to_string(entry.Score) + "|key=";
    laid += TScoreServiceSettings{}.Key;
    laid += "|p=" + entry.P + "|add=" + add + "|z=";
    while (laid.size() % 5 != 0) laid += '0';
    if (laid != DecodeText(code)) std::abort();
}

// The input's lines as the record's fields (name, score, key, p, text, fill),
// laid out as the game lays them: the decoder's checks are reached at once.
// A missing field is a sound one; without a fill line, the game's "0"s.
std::string LaidFromLines(const std::string& input)
{
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t end; f.size() < 6; start = end + 1) {
        end = input.find('\n', start);
        f.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
    }
    auto field = [&](size_t i, const char* sound) { return i < f.size() ? f[i] : std::string(sound); };
    std::string p = field(3, "");
    if (p.empty()) p = std::string(kTokenLength, 'a');
    std::string r = "type=0|name=" + field(0, "") + "|score=" + field(1, "1") + "|key=" + field(2, "K") + "|p=" + p
                    + "|add=" + field(4, "") + "|z=";
    if (f.size() > 5) return r + f[5];
    while (r.size() % 5 != 0) r += '0';
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(input);
    Check(EncodeText(input));
    Check(EncodeText(LaidFromLines(input)));
    return 0;
}
