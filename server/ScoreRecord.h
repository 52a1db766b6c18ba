#pragma once
// The score record as the game sends it: codec text whose bytes read
// "type=0|name=N|score=S|key=K|p=P|add=A|z=" and then "0"s up to a multiple
// of 5 bytes. Decoding checks every field; nothing half-good gets through.
#include <string>
#include <string_view>

// What a record may hold. The game's entry fields take 12 characters; the
// settings file can bring longer ones, so a little room is left.
constexpr size_t kMaxNameLength = 32;      // 1..32 characters
constexpr size_t kMaxAddInfoLength = 32;   // 0..32 characters
constexpr long long kMaxScore = 99'999'999;

// P as the version reply hands it out (server/VersionTokens.h lays it out):
// lower-case hex, never a "|", which would break the reply and the record apart.
constexpr size_t kTokenLength = 112;
bool IsTokenForm(std::string_view text);

struct TScoreEntry {
    std::string Name;      // UTF-8
    long long Score = 0;
    std::string AddInfo;   // UTF-8
    std::string P;         // the value the version reply handed out
};

// Decodes the codec text of a record into `entry`. Returns an empty string
// when every field is sound, else why the record is refused ("wrong key", ...).
std::string DecodeScoreRecord(std::string_view code, TScoreEntry& entry);
