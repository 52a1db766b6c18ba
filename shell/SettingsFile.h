#pragma once
// "Config.cfg": one codec-encoded value per line, CR LF line ends. The
// values are code page 1251 bytes in the file and UTF-8 in the game; most
// are filled up with "%" to a multiple of 5 or 10 bytes before encoding.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "menus/HighScores.h"
#include "menus/Profiles.h"

// Everything the file keeps (texts UTF-8).
struct TSettings {
    bool FullScreenOption = false;
    bool MusicOn = true;
    int VolumeStep = 0;
    std::string AddInfo;
    std::string PlayerName;
    std::array<THighScore, 10> HighScores{};   // Name and Score are stored, Rank is not
    int ProfileCount = 0;
    int CurrentProfile = 0;
    std::array<TProfile, 10> Profiles{};
};

// The characters the name and additional-text entry fields take.
constexpr size_t EntryFieldLength = 12;

// Reads a file's bytes over `s`, whose values are the defaults: a line that
// is missing or does not convert keeps its default (each such line is named
// in `problems`). Out-of-range numbers are clamped: the profile count to
// 0..10, the current profile to the slots in use, the volume step to 0..5.
// Names and the additional text are cut to EntryFieldLength characters.
void ReadSettings(const std::string& fileBytes, TSettings& s, std::vector<std::string>* problems = nullptr);

// The whole file. As the game has always done, AddInfo and PlayerName lose
// every "%" they end with (they are filled, written, and stripped again).
std::string WriteSettings(TSettings& s);

// Helpers of the line format (code page 1251 bytes).
std::string FillWithPercent(std::string bytes, size_t multiple);
void StripTrailingPercent(std::string& text);
std::string EncodeSettingsLine(const std::string& bytes);
std::string DecodeSettingsLine(const std::string& line);
