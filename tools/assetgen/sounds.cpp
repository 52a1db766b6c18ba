// The game's sound effects, synthesized.
#include "audio.hpp"
#include "imagelist.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace gen {

namespace {

// Equal temperament, twelve steps to the octave: 0 gives 440 Hz, 12 gives 880, -9 about 261.6.
double note_hz(double semis_from_a4) { return 440.0 * std::pow(2.0, semis_from_a4 / 12.0); }

// A noise burst through a band-pass, for clicks, cracks and clacks.
Wave burst(double len, double f, double q, double decay, uint32_t seed)
{
    Noise n(seed);
    Biquad bp;
    bp.set(Biquad::BandPass, f, q);
    return render(len, [&](int, double t) { return bp.run(n.white()) * env_exp(t, decay); });
}

// A thump: a sine falling in pitch.
Wave thump(double len, double f0, double f1, double decay)
{
    // The pitch settles twice as fast as the level fades. With 220, 80 and a decay of 0.03, the
    // frequency after 15 ms is 80 + 140 * 0.37, about 131 Hz.
    Osc o;
    return render(len, [&](int, double t) {
        double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.5));
        return o.sine(f) * env_exp(t, decay);
    });
}

// Noise with a falling low-pass cutoff: the body of shots and blasts.
Wave roar(double len, double f0, double f1, double attack, double decay, uint32_t seed)
{
    Noise n(seed);
    Biquad lp, lp2;
    return render(len, [&](int i, double t) {
        // Coefficients are refreshed every 32 samples to spare the trigonometry in set. Sample 0
        // passes the test too, so both filters are set before their first run.
        if (i % 32 == 0) {
            double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.8));
            lp.set(Biquad::LowPass, f, 0.8);
            // The second low-pass, slightly higher, runs in series with the first and makes the
            // cut above the cutoff steeper.
            lp2.set(Biquad::LowPass, f * 1.2, 0.7);
        }
        // The linear rise reaches 1 at t = attack and the decay is timed from there, so the two
        // parts join without a step. An attack of 0 skips the division.
        double e = t < attack ? t / attack : env_exp(t - attack, decay);
        return lp2.run(lp.run(n.white())) * e;
    });
}

// Shape 0 is a sine, 1 a square and any other value a saw. The last two are scaled down because
// their harmonics make them louder at equal peak. A decay much longer than len gives a nearly
// steady note that is still loud at its end, so callers then fade it with declick.
Wave tone(double len, double f, double attack, double decay, int shape = 0)
{
    Osc o;
    return render(len, [&](int, double t) {
        double e = t < attack ? t / attack : env_exp(t - attack, decay);
        double s = shape == 0 ? o.sine(f) : shape == 1 ? o.square(f) * 0.5 : o.saw(f) * 0.6;
        return s * e;
    });
}

Wave click()
{
    Wave w = tone(0.05, 2300, 0.0005, 0.007);
    // All layers start at time 0, and gains matter only relative to each other, since write_sounds
    // scales the finished wave to its own peak.
    mix_into(w, tone(0.05, 3500, 0.0005, 0.004), 0, 0.5);
    mix_into(w, burst(0.01, 5000, 1.5, 0.0015, 3), 0, 0.6);
    return w;
}

Wave click2()
{
    Osc o, o2;
    return render(0.1, [&](int, double t) {
        // The pitch drops from 1300 Hz towards 700 and passes about 921 Hz after 15 ms.
        double f = 700 + 600 * std::exp(-t / 0.015);
        return (o.sine(f) + 0.4 * o2.sine(f * 1.5)) * env_exp(t, 0.022);
    });
}

Wave start_signal()
{
    Osc a, b;
    Biquad lp;
    lp.set(Biquad::LowPass, 3500, 0.7);
    return render(0.5, [&](int, double t) {
        // The envelope's length equals the render's, so the release reaches zero just as the wave
        // ends. Change both together.
        return lp.run(0.5 * a.square(880) + 0.5 * b.sine(1760)) * env_ar(t, 0.005, 0.08, 0.5);
    });
}

// A brassy note: two detuned saws through a low-pass that opens with the attack.
Wave brass(double len, double f, double vib = 0)
{
    Osc a, b, v;
    Biquad lp;
    return render(len, [&](int i, double t) {
        // vib is the vibrato depth in percent: 1.2 sways the pitch by 1.2 %. The depth grows over
        // the first third of a second, so a note starts on pitch.
        double fm = f * (1 + vib * 0.01 * v.sine(5.5) * std::min(1.0, t * 3));
        // The cutoff starts at 600 Hz, reaches about 3925 at 40 ms and then sinks towards 2700 as
        // the envelope term dies away.
        if (i % 32 == 0)
            lp.set(Biquad::LowPass, 600 + 3500 * std::min(1.0, t / 0.04) * (0.6 + 0.4 * env_exp(t, 0.3)), 1.2);
        // The second saw is 0.4 % sharp, so the pair beats slowly, about twice a second at 523 Hz.
        return lp.run(a.saw(fm) + b.saw(fm * 1.004)) * 0.5 * env_ar(t, 0.015, 0.08, len);
    });
}

Wave finish()
{
    Wave w;
    const double steps[] = {-9, -5, -2, 3};  // C5 E5 G5 C6
    // Notes start 0.13 s apart but the short ones last 0.16 s, so each overlaps the next by 30 ms.
    // The fourth is held and has vibrato.
    for (int k = 0; k < 4; ++k)
        mix_into(w, brass(k == 3 ? 0.9 : 0.16, note_hz(steps[k]), k == 3 ? 1.2 : 0), 0.13 * k, 0.8);
    // 0.39 is 3 * 0.13, the start of the held note. The harmony and the cymbal-like noise must
    // move with it if the spacing changes.
    mix_into(w, brass(0.9, note_hz(-2), 1.0), 0.39, 0.5);
    mix_into(w, roar(0.6, 8000, 2000, 0.002, 0.15, 9), 0.39, 0.35);
    return w;
}

Wave times_up()
{
    Wave w;
    Osc a, v;
    Biquad lp;
    const double notes[] = {-2, -3, -4, -5};  // G4 down to E4
    double at = 0;
    for (int k = 0; k < 4; ++k) {
        double len = k == 3 ? 0.9 : 0.3;
        double f = note_hz(notes[k]);
        Wave n = render(len, [&](int i, double t) {
            // The wah: the filter opens and closes on each note.
            double open = std::sin(M_PI * std::min(1.0, t / std::min(len, 0.35)));
            // A 0.3 s note peaks at 2100 Hz halfway through. On the 0.9 s note the sweep is over
            // after 0.35 s and the filter then stays at 300 Hz.
            if (i % 32 == 0)
                lp.set(Biquad::LowPass, 300 + 1800 * open, 3);
            double fm = f * (1 + (k == 3 ? 0.012 * v.sine(6) : 0));
            return lp.run(a.saw(fm)) * env_ar(t, 0.02, 0.06, len);
        });
        mix_into(w, n, at);
        // Each note starts where the previous one ended, so the whole lasts 3 * 0.3 + 0.9 = 1.8 s.
        at += len;
    }
    return w;
}

Wave puncture()
{
    Noise n(21);
    Biquad bp;
    Wave w = render(0.7, [&](int i, double t) {
        // The band slides from 3500 Hz down towards 900, like air escaping under falling pressure.
        if (i % 32 == 0)
            bp.set(Biquad::BandPass, 900 + 2600 * std::exp(-t / 0.25), 1.2);
        return bp.run(n.white()) * env_ar(t, 0.01, 0.3, 0.7);
    });
    mix_into(w, thump(0.12, 220, 80, 0.03), 0, 1.2);
    mix_into(w, burst(0.03, 2500, 2, 0.006, 22), 0, 1.0);
    return w;
}

Wave beep()
{
    Osc a, b;
    return render(0.16, [&](int, double t) { return (a.sine(1000) + 0.3 * b.sine(2000)) * env_ar(t, 0.003, 0.04, 0.16); });
}

Wave explosion(uint32_t seed, double len, double size)
{
    // size scales both the starting cutoff and the decay, so a smaller blast is duller and
    // shorter-lived.
    Wave w = roar(len, 3500 * size, 150, 0.004, 0.32 * size, seed);
    mix_into(w, thump(len * 0.6, 90, 32, 0.28 * size), 0, 1.3);
    // Crackle of debris.
    Noise n(seed + 5);
    for (int k = 0; k < 18; ++k) {
        // The absolute value keeps the start time positive, as mix_into turns it into an unsigned
        // offset. Drawing it in its own statement also fixes the order of the random draws.
        double at = 0.05 + std::abs(n.white()) * len * 0.6;
        // Later debris is quieter: a piece landing at 0.7 s in a 1.4 s blast gets a gain of 0.25.
        mix_into(w, burst(0.02, 1500 + 2500 * std::abs(n.white()), 3, 0.004, seed + k), at, 0.5 * (1 - at / len));
    }
    return w;
}

Wave coin()
{
    // With a decay of 1.0 the first note is still at about 92 % when it stops after 80 ms, hence
    // the declick. The second note enters 5 ms before that.
    Wave w = tone(0.08, 987.77, 0.001, 1.0, 1);
    declick(w);
    Wave b = tone(0.35, 1318.51, 0.001, 0.12, 1);
    mix_into(w, b, 0.075);
    Biquad lp;
    lp.set(Biquad::LowPass, 6000, 0.7);
    // One filter runs over the finished mix in sample order, softening the upper harmonics of both
    // square notes.
    for (float& v : w)
        v = static_cast<float>(lp.run(v));
    return w;
}

Wave skid()
{
    Osc o, o2;
    Noise n(31), jitter(32);
    Biquad bp;
    bp.set(Biquad::BandPass, 1250, 6);
    double drift = 0;
    return render(0.8, [&](int, double t) {
        // A leaky sum of noise: each step keeps 99.9 % of the old value, so the pitch wanders
        // smoothly instead of jumping or drifting off for good.
        drift = drift * 0.999 + jitter.white() * 0.8;
        double f = 1150 + drift * 2 + 40 * std::sin(t * 23);
        // The factor 2.02 puts the upper partial slightly off the octave, which makes the squeal
        // rough.
        double s = 0.6 * o.sine(f) + 0.25 * o2.sine(f * 2.02) + 0.7 * bp.run(n.white());
        return s * env_ar(t, 0.03, 0.25, 0.8) * (0.8 + 0.2 * std::sin(t * 61));
    });
}

Wave repair()
{
    Wave w;
    // Six ratchet clicks, 50 ms apart, end at 0.28 s, just before the chime begins at 0.32.
    for (int k = 0; k < 6; ++k)
        mix_into(w, burst(0.03, 3200, 4, 0.005, 40 + k), 0.05 * k, 0.9);
    const double chime[] = {3, 7, 10, 15};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k)
        mix_into(w, tone(0.35, note_hz(chime[k]), 0.002, 0.1), 0.32 + 0.07 * k, 0.45);
    return w;
}

Wave horn()
{
    Osc a, b;
    Biquad lp;
    lp.set(Biquad::LowPass, 2200, 0.9);
    return render(0.55, [&](int, double t) {
        double s = a.saw(415) + b.saw(522);
        // tanh rounds off the peaks and holds the signal within 1 before the envelope, adding some
        // grit to the two-note chord.
        return std::tanh(lp.run(s) * 1.6) * env_ar(t, 0.012, 0.06, 0.55);
    });
}

Wave fuel()
{
    Wave w;
    for (int k = 0; k < 3; ++k) {
        // A new oscillator for each gulp, so that all three start from the same state and sound
        // alike.
        Osc o;
        // The pitch climbs in a straight line from 220 Hz to 544 over the 90 ms.
        Wave g = render(0.09, [&](int, double t) { return o.sine(220 + 3600 * t) * env_ar(t, 0.005, 0.04, 0.09); });
        mix_into(w, g, 0.1 * k, 0.9);
    }
    mix_into(w, tone(0.5, note_hz(10), 0.002, 0.15), 0.32, 0.5);  // G6
    mix_into(w, tone(0.5, note_hz(15), 0.002, 0.12), 0.32, 0.35); // C7
    return w;
}

Wave extra_life()
{
    Wave w;
    const double notes[] = {7, 10, 19, 15, 17, 22};  // E5 G5 E6 C6 D6 G6
    for (int k = 0; k < 6; ++k) {
        // The first five notes are nearly steady and get cut off while loud; only the last one
        // rings out. Without the declick below, each cut would be heard.
        Wave n = tone(k == 5 ? 0.3 : 0.08, note_hz(notes[k]), 0.002, k == 5 ? 0.12 : 1.0, 1);
        declick(n);
        mix_into(w, n, 0.08 * k, 0.7);
    }
    return w;
}

Wave bazooka()
{
    Noise n(51);
    Biquad bp;
    Wave w = render(0.85, [&](int i, double t) {
        // The band rises from 400 Hz to 3000 over 0.6 s and then holds, as the rocket rushes away.
        if (i % 32 == 0)
            bp.set(Biquad::BandPass, 400 + 2600 * std::min(1.0, t / 0.6), 1.5);
        return bp.run(n.white()) * env_ar(t, 0.02, 0.35, 0.85);
    });
    mix_into(w, thump(0.3, 120, 40, 0.08), 0, 1.6);
    mix_into(w, roar(0.2, 5000, 800, 0.001, 0.03, 52), 0, 0.9);
    return w;
}

// body lengthens the decay and strengthens the thump, bright raises the starting cutoff, and tail
// sets the length. For the rifle's 0.2, 1.0 and 0.12 the main roar lasts 0.4 s and starts at 7500
// Hz.
Wave gunshot(uint32_t seed, double body, double bright, double tail)
{
    Wave w = roar(0.1 + tail * 2.5, 2500 + 5000 * bright, 300, 0.0008, 0.02 + 0.03 * body, seed);
    mix_into(w, thump(0.2, 160, 55, 0.03 + 0.05 * body), 0, 0.9 + body);
    // A quiet tail stands in for the echo.
    mix_into(w, roar(tail * 3, 900, 200, 0.01, tail, seed + 1), 0.02, 0.25);
    return w;
}

Wave rifle()
{
    Wave w = gunshot(61, 0.2, 1.0, 0.12);
    mix_into(w, tone(0.06, 2400, 0.0005, 0.015), 0, 0.3);
    Noise n(62);
    Biquad hp;
    hp.set(Biquad::HighPass, 2500, 0.7);
    // The high-pass leaves a 20 ms crack on top of the softer layers.
    mix_into(w, render(0.02, [&](int, double t) { return hp.run(n.white()) * env_exp(t, 0.004); }), 0, 1.0);
    return w;
}

Wave shotgun()
{
    Wave w = gunshot(71, 1.0, 0.3, 0.15);
    // The pump action: back, slide and forward, placed as the shot dies away. The last burst
    // extends the wave to 0.5 s.
    mix_into(w, burst(0.03, 2600, 3, 0.006, 72), 0.36, 0.6);
    mix_into(w, burst(0.06, 1400, 2, 0.02, 73), 0.39, 0.35);
    mix_into(w, burst(0.03, 2900, 3, 0.006, 74), 0.47, 0.7);
    return w;
}

Wave ricochet()
{
    Osc o;
    Wave w = render(0.3, [&](int, double t) {
        double f = 1300 + 2200 * std::exp(-t / 0.06);
        return o.sine(f) * env_exp(t, 0.07) * 0.6;
    });
    mix_into(w, burst(0.02, 3000, 1.5, 0.003, 81), 0, 1.0);
    return w;
}

// Metal: inharmonic partials ringing out, each with its own decay.
Wave clang(double base, double len, uint32_t seed)
{
    const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
    Wave w(static_cast<size_t>(len * kRate), 0.0f);
    // Higher partials are weaker and fade sooner: the first has gain 0.5 and decay 0.25 s, the
    // fifth about 0.19 and 0.066 s. The count must match ratios.
    for (int k = 0; k < 5; ++k)
        mix_into(w, tone(len, base * ratios[k], 0.0005, 0.25 / (1 + k * 0.7)), 0, 0.5 / (1 + k * 0.4));
    mix_into(w, burst(0.03, 3500, 1.2, 0.006, seed), 0, 0.8);
    return w;
}

Wave car_crush()
{
    Wave w = explosion(91, 1.1, 0.8);
    Noise n(92);
    for (int k = 0; k < 6; ++k) {
        double at = 0.02 + 0.05 * k;
        mix_into(w, burst(0.12, 500 + 1800 * std::abs(n.white()), 4, 0.04, 93 + k), at, 0.7);
    }
    mix_into(w, clang(310, 0.8, 99), 0.03, 0.4);
    return w;
}

Wave death()
{
    Wave w = explosion(101, 1.3, 0.9);
    Noise n(102);
    // Glass and metal scattering.
    for (int k = 0; k < 14; ++k) {
        double at = 0.05 + std::abs(n.white()) * 0.7;
        mix_into(w, burst(0.05, 4000 + 3000 * std::abs(n.white()), 8, 0.01, 103 + k), at, 0.35);
    }
    Osc o;
    // A falling groan under the debris: the saw glides from 300 Hz to about 61 in one second.
    mix_into(w, render(1.0, [&](int, double t) { return o.saw(300 * std::exp(-t * 1.6)) * env_ar(t, 0.02, 0.3, 1.0) * 0.25; }),
             0.1);
    return w;
}

Wave shield()
{
    Osc c, m, trem;
    return render(0.85, [&](int, double t) {
        // The rise is exponential, so it sounds even: 400 Hz at the start, 800 at 0.3 s, 1600 from
        // 0.6 s on.
        double f = 400 * std::pow(4.0, std::min(1.0, t / 0.6));
        // Frequency modulation: the carrier swings by f either way at a rate of 2f, which keeps
        // the overtones at odd multiples of f.
        double s = c.sine(f + 2 * f * m.sine(2 * f) * 0.5);
        return s * (0.7 + 0.3 * trem.sine(18)) * env_ar(t, 0.03, 0.25, 0.85);
    });
}

Wave weapon_pickup()
{
    Wave w;
    mix_into(w, burst(0.03, 3000, 5, 0.005, 111), 0, 1.0);
    mix_into(w, burst(0.09, 1500, 1.5, 0.03, 112), 0.05, 0.5);
    mix_into(w, burst(0.03, 2600, 5, 0.005, 113), 0.16, 1.0);
    mix_into(w, clang(900, 0.2, 114), 0.2, 0.4);
    return w;
}

Wave wood_break()
{
    Wave w;
    Noise n(121);
    for (int k = 0; k < 4; ++k) {
        // A little random delay breaks up the even 70 ms spacing of the four cracks, which get
        // quieter and higher in tone.
        double at = 0.07 * k + 0.02 * std::abs(n.white());
        mix_into(w, burst(0.08, 700 + 700 * std::abs(n.white()), 3, 0.018, 122 + k), at, 1.0 - 0.15 * k);
        mix_into(w, tone(0.12, 190 + 60 * k, 0.001, 0.04), at, 0.5);
    }
    for (int k = 0; k < 10; ++k)
        mix_into(w, burst(0.03, 1800, 2, 0.006, 130 + k), 0.2 + 0.03 * k, 0.25);
    return w;
}

Wave siren()
{
    // One wail up and down, about as long as the pause between two plays.
    Osc a, b;
    Biquad lp;
    lp.set(Biquad::LowPass, 3000, 0.7);
    const double len = 0.66;
    return render(len, [&](int, double t) {
        // One full cosine period over len: 650 Hz at the start, 1300 in the middle, 650 again at
        // the end.
        double f = 975 - 325 * std::cos(2 * M_PI * t / len);
        return lp.run(0.6 * a.square(f) + 0.4 * b.saw(f)) * env_ar(t, 0.02, 0.05, len);
    });
}

Wave metal_break() { return clang(380, 0.7, 141); }

} // namespace

void write_sounds(const std::string& dir)
{
    // Interface sounds sit lower than the race's.
    const std::vector<std::tuple<const char*, std::function<Wave()>, double>> sounds = {
        {"check1", click, 0.55},
        {"check2", click2, 0.55},
        {"start", start_signal, 0.8},
        {"finish", finish, 0.89},
        {"timesup", times_up, 0.89},
        {"sweep", puncture, 0.85},
        {"time", beep, 0.6},
        {"exp", [] { return explosion(11, 1.4, 1.0); }, 0.89},
        {"coin", coin, 0.7},
        {"skid", skid, 0.75},
        {"repair", repair, 0.8},
        {"horn", horn, 0.85},
        {"oil", fuel, 0.8},
        {"life", extra_life, 0.75},
        {"bazooka", bazooka, 0.89},
        {"rifle", rifle, 0.85},
        {"gun", [] { return gunshot(41, 0.5, 0.6, 0.1); }, 0.85},
        {"shotgun", shotgun, 0.89},
        {"pula", ricochet, 0.7},
        {"carcrush", car_crush, 0.89},
        {"death", death, 0.89},
        {"shield", shield, 0.75},
        {"weapon", weapon_pickup, 0.8},
        {"woodbreak", wood_break, 0.85},
        {"siren", siren, 0.7},
        {"metalbreak", metal_break, 0.8},
    };
    // The fade comes before the scaling, so the peak is measured on the samples that are written.
    // The peaks stay below 1, so wav_bytes has nothing to clip.
    for (const auto& [name, make, peak] : sounds) {
        Wave w = make();
        declick(w);
        normalise(w, peak);
        write_file(dir + "/" + name + ".wav", wav_bytes(w));
    }
}

} // namespace gen
