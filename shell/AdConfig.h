#pragma once
// "game1.ini": the advertising configuration, 20 plain text lines.
#include <string>
#include <vector>

struct TAdConfig {
    int FAdWaitTime = 0;            // line 1: seconds to wait for an advertisement; 0 or less = off
    int FAdShowTimeStart = 0;       // line 2: start-up display seconds; 0 = none, -1 = until a key or click
    int FAdShowTimeRace = 0;        // line 3: the same between races
    double FAdFrequency = 0.0;      // line 4: between-races credit per finished race
    int FAdShowTimeExit = 0;        // line 5: the same on exit
    int FAdFrameRate = 0;           // line 6: impression reports per second
    std::string FAdInitParam1;      // line 7: first init string of the library
    std::string FAdInitParam2;      // line 8: second init string
    std::string FAdZoneNameStart;   // line 9: the library's name of the start-up zone
    std::string FAdZoneNameRace;    // line 10: of the between-races zone
    std::string FAdZoneNameExit;    // line 11: of the exit zone
    std::string FAdNameStart;       // line 12: advertisement accepted in the start-up zone
    std::string FAdNameRace;        // line 13: between races
    std::string FAdNameExit;        // line 14: on exit
    std::string FAdFileName;        // line 15: file the download is stored in
    std::string FAdBackdropFile;    // line 16: picture behind the advertisement
    int FAdFrameMargin = 0;         // line 17: frame margin in pixels
    int FAdFrameColor[3] = {0, 0, 0};           // line 18: frame red, green, blue
    int FAdBoxWidth = 0, FAdBoxHeight = 0;      // line 19: largest drawn size
    int FAdBoxX = 0, FAdBoxY = 0;               // line 20: centre on the screen
};

// The most impression reports a second; a higher rate reads as this one.
constexpr int MaxAdFrameRate = 1000;

// Reads the file's text into `c`; the result is AdsOn: false on any fault of
// the file (too short, a bad number, a wait time or a frame rate of 0 or
// below). Once a fault is found no further line is read.
bool ReadAdConfig(const std::string& fileText, TAdConfig& c);

// The line readers, over the lines of the one open file.
class TAdConfigReader {
public:
    explicit TAdConfigReader(const std::string& fileText);
    bool AdsOn = true;
    // Up to `count` integers of one line, separated by exactly one space.
    void ReadIntLine(int count, int* const values[]);
    void ReadIntLine(int& value) { int* v[] = {&value}; ReadIntLine(1, v); }
    void ReadStrLine(std::string& value);
    // The whole line as a decimal number with "." (whatever the locale).
    void ReadFloatLine(double& value);
private:
    std::vector<std::string> FLines;
    size_t FNext = 0;
    bool AtEnd() const { return FNext >= FLines.size(); }
};

// A decimal number with "." as the separator: optional sign, digits with an
// optional fraction and exponent, optional spaces around it. False otherwise.
bool TryStrToFloatDot(const std::string& s, double& out);
