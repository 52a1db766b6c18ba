// Synthesis helpers, the sound effects and the music.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

inline constexpr int kRate = 44100;

using Wave = std::vector<float>;

// Small building blocks of the synthesizer; time in seconds, frequency in Hz.
struct Osc {
    double phase = 0;
    // f: frequency now; returns a sample of the chosen shape.
    double sine(double f) { return std::sin(2 * M_PI * step(f)); }
    double saw(double f) { return 2 * step(f) - 1; }
    double square(double f, double duty = 0.5) { return step(f) < duty ? 1 : -1; }
    double tri(double f) { double p = step(f); return p < 0.5 ? 4 * p - 1 : 3 - 4 * p; }

private:
    double step(double f)
    {
        double p = phase;
        phase += f / kRate;
        phase -= std::floor(phase);
        return p;
    }
};

struct Noise {
    uint32_t s = 0x12345678;
    explicit Noise(uint32_t seed = 1) : s(seed * 2654435761u + 1) {}
    double white()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967296.0) * 2 - 1;
    }
};

// RBJ biquad.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum Kind { LowPass, HighPass, BandPass };
    void set(Kind k, double f, double q);
    double run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Generates n samples with f(i, t).
Wave render(double seconds, const std::function<double(int i, double t)>& f);
// Mixes b into a starting at `at` seconds, scaled by gain.
void mix_into(Wave& a, const Wave& b, double at = 0, double gain = 1);
// Scales so the peak sits just below full scale.
void normalise(Wave& w, double peak = 0.89);
// Short fades against clicks at both ends.
void declick(Wave& w, double in = 0.001, double out = 0.005);
double env_exp(double t, double decay);  // 1 at 0, falling by e every `decay` seconds
double env_ar(double t, double attack, double release, double length);

std::string wav_bytes(const Wave& w, int rate = kRate);

void write_sounds(const std::string& dir);
void write_music(const std::string& dir);

} // namespace gen
