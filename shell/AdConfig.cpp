/*
 * Turns the text of the advertising configuration into a TAdConfig, strictly by line position.
 * ReadAdConfig calls the line readers in the order of the file, and each takes the next line from
 * a shared index. AdsOn works as a latch: the first fault clears it, nothing sets it again, and
 * the readers after that consume no lines, so the calls need no checks between them.
 */
#include "shell/AdConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/SpacedIntegers.h"

TAdConfigReader::TAdConfigReader(const std::string& fileText)
{
    paths::SplitLines(fileText, FLines);
}

// Past the end or after a fault the values are left as they were, so the fields keep what the
// caller's TAdConfig held.
void TAdConfigReader::ReadIntLine(int count, int* const values[])
{
    if (AtEnd() || !AdsOn) {
        AdsOn = false;
        return;
    }
    if (!ReadSpacedIntegers(FLines[FNext++], count, values))
        AdsOn = false;
}

void TAdConfigReader::ReadStrLine(std::string& value)
{
    if (AtEnd() || !AdsOn) {
        AdsOn = false;
        value.clear();
        return;
    }
    const std::string& line = FLines[FNext++];
    const size_t pos = line.find_first_not_of(' ');
    // A line of nothing but spaces gives an empty string and is no fault; trailing spaces stay in
    // the value.
    value = pos == std::string::npos ? std::string() : line.substr(pos);
}

void TAdConfigReader::ReadFloatLine(double& value)
{
    if (AtEnd() || !AdsOn) {
        value = 0.0;   // the end of the file alone is left to the next reader
        return;
    }
    if (!TryStrToFloatDot(FLines[FNext++], value)) {
        value = 0.0;
        AdsOn = false;
    }
}

bool TryStrToFloatDot(const std::string& s, double& out)
{
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    // One past the last character that is not a space: " 1.5 " gives b = 1 and e = 4.
    size_t e = s.find_last_not_of(' ') + 1;
    const char* first = s.data() + b;
    const char* last = s.data() + e;
    // The shape first: from_chars would also take "inf", "nan" and hex.
    const char* p = first;
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    // std::from_chars takes a leading minus but no plus, so a plus is stepped over at the call.
    const bool plus = first < last && *first == '+';
    int digits = 0;
    while (p < last && *p >= '0' && *p <= '9') { ++p; ++digits; }
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9') { ++p; ++digits; }
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, "." and "-" do
    // not.
    if (digits == 0)
        return false;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        int expDigits = 0;
        while (p < last && *p >= '0' && *p <= '9') { ++p; ++expDigits; }
        // Without this "1e" would pass the shape check, though it has no exponent.
        if (expDigits == 0)
            return false;
    }
    if (p != last)
        return false;
    double v = 0.0;
    const auto r = std::from_chars(plus ? first + 1 : first, last, v);
    // A number of good shape can still be out of range, such as "1e999"; `out` then keeps its old
    // value.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ReadAdConfig(const std::string& fileText, TAdConfig& c)
{
    TAdConfigReader r(fileText);
    r.ReadIntLine(c.FAdWaitTime);
    // A wait below 0 would never run out, and keys do nothing while waiting.
    if (c.FAdWaitTime <= 0)
        r.AdsOn = false;
    r.ReadIntLine(c.FAdShowTimeStart);
    r.ReadIntLine(c.FAdShowTimeRace);
    r.ReadFloatLine(c.FAdFrequency);
    r.ReadIntLine(c.FAdShowTimeExit);
    r.ReadIntLine(c.FAdFrameRate);
    r.ReadStrLine(c.FAdInitParam1);
    r.ReadStrLine(c.FAdInitParam2);
    r.ReadStrLine(c.FAdZoneNameStart);
    r.ReadStrLine(c.FAdZoneNameRace);
    r.ReadStrLine(c.FAdZoneNameExit);
    r.ReadStrLine(c.FAdNameStart);
    r.ReadStrLine(c.FAdNameRace);
    r.ReadStrLine(c.FAdNameExit);
    r.ReadStrLine(c.FAdFileName);
    r.ReadStrLine(c.FAdBackdropFile);
    r.ReadIntLine(c.FAdFrameMargin);
    {
        int* color[] = {&c.FAdFrameColor[0], &c.FAdFrameColor[1], &c.FAdFrameColor[2]};
        r.ReadIntLine(3, color);
    }
    {
        int* box[] = {&c.FAdBoxWidth, &c.FAdBoxHeight};
        r.ReadIntLine(2, box);
    }
    {
        int* centre[] = {&c.FAdBoxX, &c.FAdBoxY};
        r.ReadIntLine(2, centre);
    }
    // No usable impression timer without a positive rate; past a thousand a
    // second the interval would round to nothing, so a click could never end
    // the display.
    if (c.FAdFrameRate <= 0)
        r.AdsOn = false;
    // A rate that is too high is no fault: 5000 becomes 1000 and the advertisements stay on.
    c.FAdFrameRate = std::min(c.FAdFrameRate, MaxAdFrameRate);
    return r.AdsOn;
}
