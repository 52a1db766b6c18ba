#pragma once
// Degrees, as the race measures every angle.
#include <cmath>
#include <numbers>

inline double DegToRad(double deg) { return deg * (std::numbers::pi / 180.0); }
inline double CosDeg(double deg) { return std::cos(DegToRad(deg)); }
inline double SinDeg(double deg) { return std::sin(DegToRad(deg)); }

// ArcTan(num / den) in degrees; a zero denominator (a picture that did not
// load has no size) gives +-90, or 0 when both are zero, instead of NaN.
inline double ArcTanDeg(double num, double den) {
    if (den == 0) return num == 0 ? 0.0 : (num > 0 ? 90.0 : -90.0);
    return std::atan(num / den) * (180.0 / std::numbers::pi);
}
