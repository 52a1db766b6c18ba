/*
 * Turns functions of time into sample buffers and packs them as WAV data. render samples a
 * function at kRate, usually one that combines sources, filters and the envelopes here. mix_into
 * then layers the results at time offsets. Levels may exceed 1 while mixing, so normalise should
 * come before wav_bytes, which clips.
 */
#include "audio.hpp"

#include <algorithm>

namespace gen {

void Biquad::set(Kind k, double f, double q)
{
    // Keeps the cutoff above zero and below half the sample rate, where these formulas break down.
    f = std::clamp(f, 10.0, kRate * 0.45);
    double w0 = 2 * M_PI * f / kRate, c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    double a0 = 1 + alpha;
    switch (k) {
    case LowPass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
    case HighPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
    case BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    a1 = -2 * c;
    a2 = 1 - alpha;
    // Dividing by a0 lets run assume a leading coefficient of 1. Only coefficients change here, so
    // a filter can be retuned mid-sound.
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
}

Wave render(double seconds, const std::function<double(int, double)>& f)
{
    int n = static_cast<int>(seconds * kRate);
    Wave w(n);
    for (int i = 0; i < n; ++i)
        w[i] = static_cast<float>(f(i, static_cast<double>(i) / kRate));
    return w;
}

void mix_into(Wave& a, const Wave& b, double at, double gain)
{
    // at must not be negative, because the offset is unsigned. The buffer grows when needed and
    // never shrinks.
    size_t off = static_cast<size_t>(at * kRate);
    if (a.size() < off + b.size())
        a.resize(off + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        a[off + i] += static_cast<float>(b[i] * gain);
}

void normalise(Wave& w, double peak)
{
    float m = 0;
    for (float v : w)
        m = std::max(m, std::abs(v));
    // Silence is left alone, avoiding a division by zero.
    if (m <= 0)
        return;
    float k = static_cast<float>(peak / m);
    for (float& v : w)
        v *= k;
}

void declick(Wave& w, double in, double out)
{
    size_t ni = std::min(w.size(), static_cast<size_t>(in * kRate)),
           no = std::min(w.size(), static_cast<size_t>(out * kRate));
    for (size_t i = 0; i < ni; ++i)
        w[i] *= static_cast<float>(i) / ni;
    for (size_t i = 0; i < no; ++i)
        w[w.size() - 1 - i] *= static_cast<float>(i) / no;
}

double env_exp(double t, double decay) { return t < 0 ? 0 : std::exp(-t / decay); }

double env_ar(double t, double attack, double release, double length)
{
    if (t < 0 || t > length)
        return 0;
    if (t < attack)
        return t / attack;
    if (t > length - release)
        return (length - t) / release;
    return 1;
}

std::string wav_bytes(const Wave& w, int rate)
{
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string s = "RIFF";
    uint32_t data = static_cast<uint32_t>(w.size() * 2);
    // The RIFF size omits its own first 8 bytes: 4 + 24 + 8 header bytes, plus the samples.
    u32(s, 36 + data);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);  // PCM
    u16(s, 1);  // mono
    u32(s, static_cast<uint32_t>(rate));
    u32(s, static_cast<uint32_t>(rate * 2));
    u16(s, 2);
    u16(s, 16);
    s += "data";
    u32(s, data);
    for (float v : w) {
        int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(s, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return s;
}

} // namespace gen
