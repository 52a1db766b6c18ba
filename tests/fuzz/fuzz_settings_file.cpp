// The settings reader on raw bytes and on lines encoded as the game writes
// them; whatever it reads stays in range, its texts fit their entry fields,
// and it survives a write and a re-read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Text.h"
#include "shell/SettingsFile.h"
#include "shell/TextCodec.h"

namespace {

void Check(const std::string& file)
{
    TSettings s;
    ReadSettings(file, s);
    if (s.VolumeStep < 0 || s.VolumeStep > 5 || s.ProfileCount < 0 || s.ProfileCount > 10 ||
        s.CurrentProfile < 0 || (s.CurrentProfile > 0 && s.CurrentProfile >= s.ProfileCount))
        std::abort();
    // Names and the additional text fit their entry fields.
    auto fits = [](const std::string& t) { return text::Utf8Length(t) <= EntryFieldLength; };
    if (!fits(s.AddInfo) || !fits(s.PlayerName))
        std::abort();
    for (const THighScore& h : s.HighScores)
        if (!fits(h.Name))
            std::abort();
    for (const TProfile& p : s.Profiles)
        if (!fits(p.Name))
            std::abort();
    TSettings written = s;
    const std::string again = WriteSettings(written);
    TSettings back;
    ReadSettings(again, back);
    if (back.ProfileCount != s.ProfileCount || back.CurrentProfile != s.CurrentProfile ||
        back.VolumeStep != s.VolumeStep || back.MusicOn != s.MusicOn ||
        back.FullScreenOption != s.FullScreenOption)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(input);

    // The same bytes as plain lines, each encoded.
    std::string encoded;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        encoded += EncodeText(input.substr(start, end - start)) + "\r\n";
        start = end + 1;
    }
    Check(encoded);
    return 0;
}
