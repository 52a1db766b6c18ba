#include "shell/SettingsFile.h"

#include <algorithm>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/TextCodec.h"

std::string FillWithPercent(std::string bytes, size_t multiple)
{
    while (bytes.size() % multiple != 0)
        bytes += '%';
    return bytes;
}

void StripTrailingPercent(std::string& text)
{
    while (!text.empty() && text.back() == '%')
        text.pop_back();
}

std::string EncodeSettingsLine(const std::string& bytes)
{
    return EncodeText(bytes);
}

std::string DecodeSettingsLine(const std::string& line)
{
    return DecodeText(line);
}

namespace {

// A text value as it goes into the file: code page 1251, filled.
std::string TextLine(const std::string& utf8, size_t multiple)
{
    return EncodeSettingsLine(FillWithPercent(text::Utf8ToCp1251(utf8), multiple));
}

std::string NumberLine(long long v)
{
    return EncodeSettingsLine(FillWithPercent(text::IntToStr(v), 10));
}

// A name or the additional text as read: less its trailing "%" and no longer
// than its entry field allows (a byte of code page 1251 is a character).
std::string FieldText(std::string decoded)
{
    StripTrailingPercent(decoded);
    if (decoded.size() > EntryFieldLength)
        decoded.resize(EntryFieldLength);
    return text::Cp1251ToUtf8(decoded);
}

class TSettingsReader {
public:
    TSettingsReader(const std::string& bytes, std::vector<std::string>* problems)
        : FProblems(problems)
    {
        paths::SplitLines(bytes, FLines);
    }

    // Line n (from 1), decoded; false when the file has no such line.
    bool Line(int n, const char* what, std::string& decoded)
    {
        if (n < 1 || static_cast<size_t>(n) > FLines.size()) {
            Problem(n, what, "missing, the default stays");
            return false;
        }
        decoded = DecodeSettingsLine(FLines[static_cast<size_t>(n - 1)]);
        return true;
    }

    // A text line less its trailing "%", as UTF-8.
    bool Text(int n, const char* what, std::string& out)
    {
        std::string decoded;
        if (!Line(n, what, decoded))
            return false;
        out = FieldText(decoded);
        return true;
    }

    // A number line: trailing "%" removed, then an optional sign and digits.
    bool Number(int n, const char* what, int& out)
    {
        std::string decoded;
        if (!Line(n, what, decoded))
            return false;
        StripTrailingPercent(decoded);
        long long v = 0;
        if (!text::TryStrToInt(decoded, v)) {
            Problem(n, what, "not a number, the default stays");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }

    void Problem(int n, const char* what, const char* why)
    {
        if (FProblems)
            FProblems->push_back("line " + std::to_string(n) + " (" + what + "): " + why);
    }

private:
    std::vector<std::string> FLines;
    std::vector<std::string>* FProblems;
};

void Clamp(TSettingsReader& r, int n, const char* what, int& v, int lo, int hi)
{
    if (v < lo || v > hi) {
        r.Problem(n, what, "out of range, clamped");
        v = std::clamp(v, lo, hi);
    }
}

} // namespace

void ReadSettings(const std::string& fileBytes, TSettings& s, std::vector<std::string>* problems)
{
    TSettingsReader r(fileBytes, problems);
    std::string decoded;

    // Anything but "false" is full screen ("true" decodes with a NUL in front).
    if (r.Line(1, "full screen", decoded) && decoded != "false")
        s.FullScreenOption = true;
    // Music stays on unless the line says "false".
    if (r.Line(2, "music", decoded) && decoded == "false")
        s.MusicOn = false;
    if (r.Number(3, "volume step", s.VolumeStep))
        Clamp(r, 3, "volume step", s.VolumeStep, 0, 5);
    // The two texts are taken also when empty.
    r.Text(4, "additional text", s.AddInfo);
    r.Text(5, "player name", s.PlayerName);
    // High scores: an empty line keeps the row's default.
    for (int row = 0; row < 10; ++row) {
        THighScore& h = s.HighScores[static_cast<size_t>(row)];
        if (r.Line(6 + 2 * row, "high-score name", decoded) && !decoded.empty())
            h.Name = FieldText(decoded);
        if (r.Line(7 + 2 * row, "high-score score", decoded) && !decoded.empty()) {
            StripTrailingPercent(decoded);
            h.Score = text::Cp1251ToUtf8(decoded);
        }
    }
    if (r.Number(26, "profile count", s.ProfileCount))
        Clamp(r, 26, "profile count", s.ProfileCount, 0, 10);
    s.ProfileCount = std::clamp(s.ProfileCount, 0, 10);
    if (r.Number(27, "current profile", s.CurrentProfile))
        Clamp(r, 27, "current profile", s.CurrentProfile, 0, std::max(0, s.ProfileCount - 1));
    s.CurrentProfile = std::clamp(s.CurrentProfile, 0, std::max(0, s.ProfileCount - 1));
    // A name and a value for each profile in use.
    for (int i = 0; i < s.ProfileCount; ++i) {
        TProfile& p = s.Profiles[static_cast<size_t>(i)];
        r.Text(28 + 2 * i, "profile name", p.Name);
        r.Number(29 + 2 * i, "profile value", p.Value);
    }
}

std::string WriteSettings(TSettings& s)
{
    static const char* const CrLf = "\r\n";
    std::string out;
    auto put = [&](const std::string& line) { out += line; out += CrLf; };

    put(EncodeSettingsLine(s.FullScreenOption ? "true" : "false"));
    put(EncodeSettingsLine(s.MusicOn ? "true" : "false"));
    put(NumberLine(s.VolumeStep));
    // Filled in the values themselves, then stripped again.
    for (std::string* value : {&s.AddInfo, &s.PlayerName}) {
        const std::string bytes = text::Utf8ToCp1251(*value);
        value->append(FillWithPercent(bytes, 5).size() - bytes.size(), '%');
        put(EncodeSettingsLine(FillWithPercent(bytes, 5)));
        StripTrailingPercent(*value);
    }
    for (const THighScore& h : s.HighScores) {
        put(TextLine(h.Name, 5));
        put(TextLine(h.Score, 5));
    }
    const int count = std::clamp(s.ProfileCount, 0, 10);
    put(NumberLine(count));
    put(NumberLine(s.CurrentProfile));
    for (int i = 0; i < count; ++i) {
        const TProfile& p = s.Profiles[static_cast<size_t>(i)];
        put(TextLine(p.Name, 10));
        put(NumberLine(p.Value));
    }
    return out;
}
