#pragma once
// "game1.ini": the advertising configuration, 20 plain text lines.
#include <string>
#include <vector>

struct TAdConfig {
    int FAdWaitTime = 0;            // 1: seconds to wait for an advertisement; 0 = off
    int FAdShowTimeStart = 0;       // 2: display seconds; 0 = none, -1 = until a key or click
    int FAdShowTimeRace = 0;        // 3
    double FAdFrequency = 0.0;      // 4: between-races credit per finished race
    int FAdShowTimeExit = 0;        // 5
    int FAdFrameRate = 0;           // 6: impression reports per second
    std::string FAdInitParam1;      // 7
    std::string FAdInitParam2;      // 8
    std::string FAdZoneNameStart;   // 9
    std::string FAdZoneNameRace;    // 10
    std::string FAdZoneNameExit;    // 11
    std::string FAdNameStart;       // 12
    std::string FAdNameRace;        // 13
    std::string FAdNameExit;        // 14
    std::string FAdFileName;        // 15
    std::string FAdBackdropFile;    // 16
    int FAdFrameMargin = 0;         // 17
    int FAdFrameColor[3] = {0, 0, 0};           // 18
    int FAdBoxWidth = 0, FAdBoxHeight = 0;      // 19
    int FAdBoxX = 0, FAdBoxY = 0;               // 20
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
