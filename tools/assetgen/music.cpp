// The three music modules: the menu's upbeat theme, the race's driving tune
// and the short sad one after a lost game. Instruments are synthesized here.
#include "audio.hpp"
#include "imagelist.hpp"
#include "xm.hpp"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace gen {

namespace {

using xm::Instrument;
using xm::Module;
using xm::Pattern;
using xm::Sample;

// ---- instruments ---------------------------------------------------------------------------

std::vector<int16_t> to_pcm(const std::vector<double>& v, double peak = 0.9)
{
    // The tiny starting peak keeps the division below from being by zero when the input is silent
    // or empty.
    double m = 1e-9;
    for (double x : v)
        m = std::max(m, std::abs(x));
    std::vector<int16_t> out(v.size());
    // Scaling by the loudest sample lets callers mix partials at any level: the largest one lands
    // on peak * 32767, about 29490 for 0.9. A peak above 1 would no longer fit in 16 bits.
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(v[i] / m * peak * 32767));
    return out;
}

// A seamless loop of `n` samples; every partial completes a whole number of cycles in it.
// `voices` are cycle counts of detuned copies; the base voice has `base` cycles.
Sample additive_loop(int n, int base, const std::vector<int>& voices, int harmonics,
                     const std::function<double(int h)>& amp)
{
    std::vector<double> v(n, 0.0);
    for (int c : voices)
        for (int h = 1; h <= harmonics; ++h) {
            // Harmonics the amplitude function sets to zero are skipped, which spares square_amp's
            // even ones a full pass over the loop.
            double a = amp(h);
            if (a == 0)
                continue;
            double ph = std::fmod(c * 0.6180339 * h, 1.0);  // spread phases so the voices don't peak together
            // c * h is an integer, so this partial ends the loop at the phase it began with. A
            // fractional cycle count would click at the loop point. The highest partial, largest
            // voice times harmonics, must also stay below n / 2 or it aliases: pad() reaches 128 *
            // 12 = 1536 of 2048.
            for (int i = 0; i < n; ++i)
                v[i] += a * std::sin(2 * M_PI * (static_cast<double>(c) * h * i / n + ph));
        }
    Sample s;
    s.data = to_pcm(v, 0.85);
    s.loop = true;
    s.loop_start = 0;
    s.loop_length = n;
    // The base voice makes `base` cycles in n samples: n / base samples a cycle at any rate.
    xm::tune(s, kRate * static_cast<double>(base) / n, kRate);
    return s;
}

// Wraps a rendered sound that plays once, without a loop. `hz` is the pitch the recording already
// has. The drums leave it at middle C and are written as C4, while pluck() and bell() pass the
// pitch they were synthesized at.
Sample one_shot(const Wave& w, double hz = 261.6256)
{
    std::vector<double> v(w.begin(), w.end());
    Sample s;
    s.data = to_pcm(v, 0.9);
    xm::tune(s, hz, kRate);
    return s;
}

// Takes the sample by value because it sets the default volume on its own copy. The scale is 0 to
// 64; a volume given in a pattern cell replaces this default when the note is played.
Instrument instrument(const std::string& name, Sample s, int volume = 64)
{
    Instrument i;
    i.name = name;
    s.volume = volume;
    i.sample = std::move(s);
    return i;
}

double saw_amp(int h) { return 1.0 / h; }
// Odd harmonics at 1/h make a square wave; the zero for even ones is what additive_loop tests for.
double square_amp(int h) { return h % 2 ? 1.0 / h : 0; }

Instrument kick()
{
    // The oscillator lives outside the lambda because its phase has to carry over from sample to
    // sample while the pitch slides.
    Osc o;
    Wave w = render(0.35, [&](int, double t) {
        // The pitch falls from 178 Hz towards 48 Hz with a 30 ms time constant, which gives the
        // thump. The tanh below thickens the body, and the constant 0.3 during the first 2 ms adds
        // the click of the beater.
        double f = 48 + 130 * std::exp(-t / 0.03);
        return std::tanh(1.6 * o.sine(f) * env_exp(t, 0.12)) + 0.3 * (t < 0.002 ? 1 : 0);
    });
    return instrument("kick", one_shot(w));
}

Instrument snare()
{
    Noise n(5);
    Biquad bp, hp;
    bp.set(Biquad::BandPass, 2000, 0.8);
    hp.set(Biquad::HighPass, 900, 0.7);
    Osc o;
    Wave w = render(0.22, [&](int, double t) {
        // Filtered noise forms the rattle and a shorter 185 Hz sine the drum's body. The sum may
        // exceed 1, since to_pcm rescales it later.
        return 0.8 * hp.run(bp.run(n.white())) * env_exp(t, 0.06) + 0.5 * o.sine(185) * env_exp(t, 0.04);
    });
    return instrument("snare", one_shot(w));
}

Instrument clap()
{
    Noise n(6);
    Biquad bp;
    bp.set(Biquad::BandPass, 1300, 1.2);
    Wave w = render(0.25, [&](int, double t) {
        // Three bursts 11 ms apart, then a longer tail from 30 ms, imitate several hands. The
        // comparisons act as 0 or 1 and keep a burst silent before its start, where t - at is
        // negative and a decay formula would give no useful level.
        double e = 0;
        for (double at : {0.0, 0.011, 0.022})
            e += env_exp(t - at, 0.006) * (t >= at);
        e += 0.6 * env_exp(t - 0.03, 0.07) * (t >= 0.03);
        return bp.run(n.white()) * e;
    });
    return instrument("clap", one_shot(w));
}

Instrument hat(bool open)
{
    Noise n(open ? 8 : 7);
    Biquad hp, hp2;
    hp.set(Biquad::HighPass, 7000, 0.8);
    hp2.set(Biquad::HighPass, 5000, 0.7);
    double len = open ? 0.35 : 0.06;
    // Open and closed hats share the same filtering and differ in length and decay: 110 ms against
    // 16 ms.
    Wave w = render(len, [&](int, double t) { return hp2.run(hp.run(n.white())) * env_exp(t, open ? 0.11 : 0.016); });
    return instrument(open ? "open hat" : "hat", one_shot(w));
}

Instrument crash()
{
    Noise n(9);
    Biquad hp;
    hp.set(Biquad::HighPass, 3500, 0.6);
    // The 2 ms ramp at the start keeps the noise from beginning with a click.
    Wave w = render(1.6, [&](int, double t) { return hp.run(n.white()) * env_exp(t, 0.45) * std::min(1.0, t / 0.002); });
    return instrument("crash", one_shot(w));
}

Instrument tom()
{
    Osc o;
    Wave w = render(0.4, [&](int, double t) { return o.sine(100 + 120 * std::exp(-t / 0.05)) * env_exp(t, 0.13); });
    return instrument("tom", one_shot(w));
}

// Plucked string (Karplus-Strong): the arpeggios and the piano-like part.
Instrument pluck(const std::string& name, double seconds, double damping, double brightness)
{
    const int period = 168;  // ~262 Hz at 44.1 kHz
    Noise n(11);
    std::vector<double> line(period);
    // The delay line starts as one period of noise. Its content sets the timbre and its length the
    // pitch.
    for (double& x : line)
        x = n.white();
    // Soften the initial noise for a rounder tone.
    for (int pass = 0; pass < static_cast<int>((1 - brightness) * 6); ++pass)
        for (int i = 0; i < period; ++i)
            line[i] = 0.5 * (line[i] + line[(i + 1) % period]);
    Wave w(static_cast<size_t>(seconds * kRate));
    int idx = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double a = line[idx], b = line[(idx + 1) % period];
        w[i] = static_cast<float>(a);
        // Writing back the average of two neighbours is a low-pass filter inside the loop, so high
        // partials die first, as on a real string. `damping` must stay below 1; the closer it is,
        // the longer the ring, as with the piano's 0.998 against 0.99 for the race's pluck.
        line[idx] = damping * 0.5 * (a + b);
        idx = (idx + 1) % period;
    }
    // The last 50 ms fade linearly to nearly zero, so a string still ringing at the end of the
    // sample isn't cut with a click.
    for (size_t i = 0; i < w.size(); ++i)
        w[i] *= static_cast<float>(std::min(1.0, (w.size() - i) / (0.05 * kRate)));
    // Averaging two neighbours delays the wave by half a sample, so the true period is 168.5
    // samples, or 261.7 Hz at 44.1 kHz. Tuning to 168 would leave the string slightly flat.
    return instrument(name, one_shot(w, static_cast<double>(kRate) / (period + 0.5)));
}

// FM bell.
Instrument bell()
{
    Osc c, m;
    const double f = 261.6256;
    Wave w = render(2.2, [&](int, double t) {
        // The modulation index decays faster than the loudness, so the strike is bright and
        // metallic and the tail becomes nearly a pure sine. The 3.5 ratio puts partials between
        // the whole harmonics, which makes the sound bell-like.
        double idx = 3.5 * env_exp(t, 0.4);
        return c.sine(f + idx * 3.5 * f * m.sine(3.5 * f)) * env_exp(t, 0.7) * std::min(1.0, t / 0.002);
    });
    return instrument("bell", one_shot(w, f));
}

// Envelope points are (tick, volume) with ticks in rising order, and `sustain` is the index of the
// point held until key-off. Callers here pass 2, the last of their three points, so after a
// release only `fadeout` lowers the note; a larger value ends it sooner. Without a fadeout a
// looped sample would go on sounding.
Instrument with_envelope(Instrument i, std::vector<std::pair<int, int>> env, int sustain, int fadeout)
{
    i.envelope = std::move(env);
    i.sustain = sustain;
    i.fadeout = fadeout;
    return i;
}

Instrument bass()
{
    // Even harmonics at 0.45 of their sawtooth level place the tone between a saw and a square.
    // With a single voice nothing beats, which keeps the low notes steady.
    Sample s = additive_loop(4096, 64, {64}, 18, [](int h) { return (h % 2 ? 1.0 : 0.45) / h; });
    // A plucky bass: a quick drop to a steady level.
    return with_envelope(instrument("bass", s, 56), {{0, 64}, {6, 46}, {40, 36}}, 2, 1024);
}

Instrument pad(const std::string& name, int harmonics, int attack)
{
    // Voices 63 and 65 lie about a quarter of a semitone either side of 64 and beat against it for
    // a chorus effect; 128 adds the octave. The amplitude function also tapers the top harmonic to
    // 0.4 of its sawtooth level for a softer sound.
    Sample s = additive_loop(4096, 64, {64, 65, 63, 128}, harmonics, [harmonics](int h) {
        return saw_amp(h) * (1.0 - 0.6 * h / harmonics);
    });
    return with_envelope(instrument(name, s, 44), {{0, 0}, {attack, 64}, {attack + 30, 52}}, 2, 384);
}

Instrument lead(const std::string& name, bool square_wave)
{
    // The pitch is the same as in a 4096 loop with 64 cycles, but with twice the length one extra
    // cycle detunes half as much: 129 against 128 is about 13 cents.
    Sample s = additive_loop(8192, 128, {128, 129}, 14, square_wave ? square_amp : saw_amp);
    Instrument i = with_envelope(instrument(name, s, 50), {{0, 64}, {10, 54}, {60, 44}}, 2, 768);
    i.vibrato_type = 0;
    // The sweep brings the vibrato in gradually, so short notes stay straight and held ones begin
    // to waver.
    i.vibrato_sweep = 24;
    i.vibrato_depth = 5;
    i.vibrato_rate = 22;
    return i;
}

Instrument power_chord()
{
    // Root and fifth (96 cycles against 64 is exactly 3:2) plus the octave, overdriven.
    std::vector<double> v(4096);
    for (int i = 0; i < 4096; ++i) {
        double x = 0;
        for (int c : {64, 96, 128, 65})
            for (int h = 1; h <= 10; ++h)
                x += std::sin(2 * M_PI * c * h * i / 4096.0 + h) / h;
        // Distorting after the mix makes the notes of the chord interact as in an overdriven
        // amplifier. tanh looks only at the current sample, so the result repeats after 4096
        // samples just as its input does and the loop stays seamless.
        v[i] = std::tanh(x * 0.9);
    }
    Sample s;
    s.data = to_pcm(v, 0.8);
    s.loop = true;
    s.loop_length = 4096;
    xm::tune(s, kRate * 64.0 / 4096, kRate);
    return with_envelope(instrument("power chord", s, 40), {{0, 64}, {4, 40}, {20, 30}}, 2, 2048);
}

Instrument flute()
{
    Sample s = additive_loop(8192, 128, {128}, 6, [](int h) { return h == 1 ? 1.0 : h == 2 ? 0.25 : h == 3 ? 0.12 : 0.03; });
    Instrument i = with_envelope(instrument("flute", s, 52), {{0, 0}, {8, 64}, {50, 50}}, 2, 512);
    i.vibrato_sweep = 40;
    i.vibrato_depth = 6;
    i.vibrato_rate = 18;
    return i;
}

// ---- notation ------------------------------------------------------------------------------

// "C4", "F#3": the XM note number (C-4 = 49, middle C).
int note(const std::string& name)
{
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    // An empty name or an unknown letter throws here, before name[1] is read. Flats have no
    // spelling; write A# for B flat.
    if (name.size() < 2 || !base.count(name[0]))
        throw std::runtime_error("bad note " + name);
    int semis = base.at(name[0]);
    size_t p = 1;
    if (name[p] == '#')
        ++semis, ++p;
    int octave = name[p] - '0';
    // XM numbers notes from 1 because 0 means an empty cell. C4 gives 4 * 12 + 0 + 1 = 49 and F#3
    // gives 36 + 6 + 1 = 43.
    return octave * 12 + semis + 1;
}

int transpose(int n, int semis) { return n + semis; }

struct Chord {
    std::vector<int> notes;  // from the root, in octave 4
    int root;                // bass root in octave 2
};

Chord chord(const std::string& name)
{
    // Major or minor triads ("C", "Am") rooted in octave 4.
    bool minor = name.size() > 1 && name.back() == 'm';
    std::string root = minor ? name.substr(0, name.size() - 1) : name;
    int r = note(root + "4");
    // The third is 3 semitones up for minor and 4 for major, the fifth 7. "Am" becomes {58, 61,
    // 65} with bass root 34. Notes are not inverted, so the upper ones may reach octave 5.
    return {{r, r + (minor ? 3 : 4), r + 7}, note(root + "2")};
}

// Writes one note into a cell, replacing whatever note, instrument and effect it held, so when two
// parts share a channel the later call wins. A negative `vol` leaves the volume column as it was.
void put(Pattern& p, int row, int ch, int n, int ins, int vol = -1, int fx = 0, int param = 0)
{
    // Rows outside the pattern are dropped silently, which lets callers compute rows without
    // checking them. The channel has no such check and must be below the module's channel count.
    if (row < 0 || row >= p.rows)
        return;
    xm::Cell& c = p.at(row, ch);
    c.note = static_cast<uint8_t>(n);
    c.instrument = static_cast<uint8_t>(ins);
    // In the XM volume column 0x10 to 0x50 mean volume 0 to 64, so 44 is stored as 0x3C. The clamp
    // keeps the value from running into the codes for volume effects.
    if (vol >= 0)
        c.volume = static_cast<uint8_t>(0x10 + std::clamp(vol, 0, 64));
    c.effect = static_cast<uint8_t>(fx);
    c.param = static_cast<uint8_t>(param);
}

// Key-off releases the envelope's sustain point, so the note fades out by its instrument's fadeout
// instead of stopping dead.
void off(Pattern& p, int row, int ch)
{
    if (row >= 0 && row < p.rows)
        p.at(row, ch).note = xm::kKeyOff;
}

// A line of "note/rows" tokens: "E5/2 G5/2 r/4"; "r" is a rest (the note is released).
void line(Pattern& p, int ch, int ins, const std::string& notes, int vol, int start = 0, int shift = 0)
{
    std::istringstream in(notes);
    std::string tok;
    int row = start;
    while (in >> tok) {
        size_t slash = tok.find('/');
        // A token without a slash lasts one row. The length only moves the next token: a note
        // sounds on until another note or an "r" arrives on its channel. "E5/2 G5/2 r/4" fills
        // rows 0, 2 and 4 and ends at row 8.
        int len = slash == std::string::npos ? 1 : std::stoi(tok.substr(slash + 1));
        std::string name = tok.substr(0, slash);
        if (name == "r")
            off(p, row, ch);
        else
            put(p, row, ch, transpose(note(name), shift), ins, vol);
        row += len;
    }
    // Catches a miscounted melody. The length is measured from `start`, so notes pushed past the
    // end by a later start are not reported; put() just drops them.
    if (row - start > p.rows)
        throw std::runtime_error("a line is longer than its pattern");
}

// Four-on-the-floor and friends: a drum row from a string of 16 steps ("x" hit, "o" soft).
void drums(Pattern& p, int ch, int ins, const std::string& steps, int loud, int soft, int bars = 4)
{
    for (int b = 0; b < bars; ++b)
        for (int i = 0; i < 16 && i < static_cast<int>(steps.size()); ++i) {
            // Other characters leave the cell untouched, so a second call on the same channel can
            // be laid over the first. A string shorter than 16 steps leaves the rest of the bar
            // empty.
            char c = steps[i];
            if (c == 'x')
                put(p, b * 16 + i, ch, note("C4"), ins, loud);
            else if (c == 'o')
                put(p, b * 16 + i, ch, note("C4"), ins, soft);
        }
}

// Spreads a triad over three neighbouring channels, because a channel plays one note at a time.
// The chord is struck once at the start of its bar and held by the instrument's sustain until the
// next. The channel enums below must keep their three pad entries consecutive.
void pads(Pattern& p, int first_ch, int ins, const std::vector<std::string>& chords, int vol, int bar_rows = 16)
{
    for (size_t b = 0; b < chords.size(); ++b) {
        Chord c = chord(chords[b]);
        for (int k = 0; k < 3; ++k)
            put(p, static_cast<int>(b) * bar_rows, first_ch + k, c.notes[k], ins, vol);
    }
}

void arpeggio(Pattern& p, int ch, int ins, const std::vector<std::string>& chords, int vol, int octave_shift,
              const std::vector<int>& shape, int step = 1)
{
    for (size_t b = 0; b < chords.size(); ++b) {
        Chord c = chord(chords[b]);
        // `shape` indexes these four tones: root, third, fifth and the root an octave up, so its
        // entries must be 0 to 3.
        std::vector<int> tones = {c.notes[0], c.notes[1], c.notes[2], c.notes[0] + 12};
        for (int i = 0; i < 16; i += step) {
            // The shape repeats within a bar but starts afresh with each chord. With six entries
            // and 16 steps, the last step uses entry 15 % 6 = 3, and the next bar then begins on
            // its own root instead of continuing the cycle.
            int t = tones[shape[(i / step) % shape.size()]] + 12 * octave_shift;
            // Every second note is 8 quieter, which gives the run a pulse.
            put(p, static_cast<int>(b) * 16 + i, ch, t, ins, vol - ((i / step) % 2) * 8);
        }
    }
}

void bassline(Pattern& p, int ch, int ins, const std::vector<std::string>& chords, int vol, const std::string& rhythm,
              int octave = 1)
{
    // rhythm: 16 steps, "R" root, "O" octave up, "F" fifth, "." nothing, "-" release
    for (size_t b = 0; b < chords.size(); ++b) {
        // The letters below add at least an octave to this, so at the default octave a C chord
        // plays R as C3 (37), F as G3 (44) and O as C4 (49).
        int r = chord(chords[b]).root + 12 * (octave - 1);
        for (int i = 0; i < 16; ++i) {
            // A rhythm shorter than a bar repeats, but it must not be empty, since its size is the
            // divisor.
            char c = rhythm[i % rhythm.size()];
            int row = static_cast<int>(b) * 16 + i;
            if (c == 'R')
                put(p, row, ch, r + 12, ins, vol);
            else if (c == 'O')
                put(p, row, ch, r + 24, ins, vol - 6);
            else if (c == 'F')
                put(p, row, ch, r + 19, ins, vol - 4);
            else if (c == '-')
                off(p, row, ch);
        }
    }
}

// An echo of a melody: the same notes later and quieter on another channel.
void echo(Pattern& p, int from, int to, int delay, int vol)
{
    // Call this after the melody is written, since it copies finished cells. Going from the last
    // row up means a copy is not read again later, so even an echo onto the same channel would not
    // repeat itself.
    for (int r = p.rows - 1; r >= 0; --r) {
        xm::Cell c = p.at(r, from);
        // Key-offs count as notes and are copied too, so the echo's rests follow the melody's.
        // Copies that would land past the last row are dropped, not carried into the next pattern.
        if (!c.note || r + delay >= p.rows)
            continue;
        // The volume is not clamped as in put(), so `vol` must be 0 to 64.
        c.volume = static_cast<uint8_t>(0x10 + vol);
        p.at(r + delay, to) = c;
    }
}

// ---- the menu theme: C major, upbeat ------------------------------------------------------------

Module menu_theme()
{
    Module m;
    m.name = "Kestrun menu";
    m.channels = 12;
    // An XM tick lasts 2.5 / bpm seconds and `speed` is the ticks in a row: 6 * 2.5 / 128 is about
    // 0.117 s. Four rows make a beat, 16 a bar, and a 64-row pattern lasts 7.5 s.
    m.speed = 6;
    m.bpm = 128;
    // Instrument numbers start at 1, as 0 means none in a cell. The order must match the list
    // assigned to m.instruments, or parts will play with the wrong sounds.
    enum { Kick = 1, Snare, Hat, OpenHat, Crash, Bass, Pad, Pluck, Lead, Bell, Clap };
    m.instruments = {kick(), snare(), hat(false), hat(true), crash(), bass(), pad("pad", 12, 10),
                     pluck("pluck", 1.0, 0.996, 0.8), lead("lead", true), bell(), clap()};
    // Channels count from 0, and the number of names here must equal m.channels.
    enum { cKick, cSnare, cHat, cBass, cPad, cPad2, cPad3, cArp, cLead, cEcho, cBell, cFx };

    // One chord lasts one bar, so four fill a pattern. The melodies below likewise add up to 16
    // rows a bar.
    const std::vector<std::string> verse = {"C", "G", "Am", "F"};
    const std::vector<std::string> chorus = {"F", "G", "C", "Am"};
    const std::vector<std::string> bridge = {"Am", "F", "C", "G"};
    const std::string melody_a = "E5/2 G5/2 C6/4 B5/2 C6/2 G5/4 "
                                 "D5/2 G5/2 B5/4 A5/2 G5/2 D5/4 "
                                 "C5/2 E5/2 A5/4 G5/2 A5/2 E5/4 "
                                 "F5/4 A5/4 G5/2 F5/2 E5/2 D5/2";
    const std::string melody_b = "A5/6 G5/2 F5/4 C6/4 "
                                 "B5/6 A5/2 G5/4 D6/4 "
                                 "C6/6 B5/2 G5/4 E5/4 "
                                 "A5/8 G5/4 E5/2 r/2";
    const std::string melody_c = "E5/4 C5/4 E5/4 A5/4 "
                                 "F5/4 C5/4 A5/4 C6/4 "
                                 "G5/4 E5/4 C5/4 E5/4 "
                                 "D5/4 G5/4 B5/8";

    auto beat = [&](Pattern& p, bool full) {
        drums(p, cKick, Kick, full ? "x...x...x...x..." : "x.........x.....", 64, 40);
        drums(p, cSnare, Clap, "....x.......x...", 50, 30);
        drums(p, cHat, Hat, "o.x.o.x.o.x.o.xo", 44, 24);
    };

    // The reference is good only until the next call, because adding a pattern may move the
    // earlier ones. That is why each block below fetches its own and finishes with it.
    auto pat = [&]() -> Pattern& { return m.patterns.emplace_back(64, m.channels); };
    {   // 0: intro, pads and arpeggio
        Pattern& p = pat();
        pads(p, cPad, Pad, verse, 40);
        arpeggio(p, cArp, Pluck, verse, 40, 0, {0, 1, 2, 3, 2, 1});
        drums(p, cHat, Hat, "..x...x...x...x.", 30, 20);
        put(p, 0, cFx, note("C4"), Crash, 30);
    }
    {   // 1: verse with the beat
        Pattern& p = pat();
        beat(p, true);
        pads(p, cPad, Pad, verse, 36);
        bassline(p, cBass, Bass, verse, 58, "R.O.R.O.R.O.R.OR");
        arpeggio(p, cArp, Pluck, verse, 34, 0, {0, 1, 2, 3});
        put(p, 0, cFx, note("C4"), Crash, 40);
    }
    {   // 2: verse with the tune
        Pattern& p = pat();
        beat(p, true);
        pads(p, cPad, Pad, verse, 34);
        bassline(p, cBass, Bass, verse, 58, "R.O.R.O.R.O.R.OR");
        arpeggio(p, cArp, Pluck, verse, 28, 0, {0, 1, 2, 3});
        line(p, cLead, Lead, melody_a, 46);
        echo(p, cLead, cEcho, 3, 16);
    }
    {   // 3: chorus
        Pattern& p = pat();
        beat(p, true);
        // This has to follow beat(): the open hat replaces the closed hits on steps 2, 6, 10 and
        // 14 of the same channel, and the next closed hit cuts it short.
        drums(p, cHat, OpenHat, "..x...x...x...x.", 30, 20);
        pads(p, cPad, Pad, chorus, 38);
        bassline(p, cBass, Bass, chorus, 60, "R.R.O.R.R.R.O.RO");
        line(p, cLead, Lead, melody_b, 50);
        echo(p, cLead, cEcho, 3, 18);
        line(p, cBell, Bell, "C6/16 D6/16 E6/16 C6/16", 26);
        put(p, 0, cFx, note("C4"), Crash, 44);
    }
    {   // 4: chorus again, the bell answering
        Pattern& p = pat();
        beat(p, true);
        drums(p, cHat, OpenHat, "..x...x...x...x.", 30, 20);
        pads(p, cPad, Pad, chorus, 38);
        bassline(p, cBass, Bass, chorus, 60, "R.R.O.R.R.R.O.RO");
        line(p, cLead, Lead, melody_b, 50, 0, 0);
        line(p, cBell, Bell, "r/8 A6/4 G6/4 r/8 B6/4 A6/4 r/8 G6/4 E6/4 r/8 E6/4 C6/4", 24);
        arpeggio(p, cArp, Pluck, chorus, 26, 1, {0, 2, 1, 3});
    }
    {   // 5: bridge, half time
        Pattern& p = pat();
        drums(p, cKick, Kick, "x.......x.......", 60, 40);
        drums(p, cSnare, Snare, "........x.......", 44, 30);
        drums(p, cHat, Hat, "x.o.x.o.x.o.x.o.", 34, 22);
        pads(p, cPad, Pad, bridge, 40);
        bassline(p, cBass, Bass, bridge, 56, "R.......R...O...");
        line(p, cLead, Lead, melody_c, 42);
        echo(p, cLead, cEcho, 6, 14);
        arpeggio(p, cArp, Pluck, bridge, 30, 0, {0, 1, 2, 1}, 2);
        // A snare roll into the return of the tune.
        for (int r = 56; r < 64; ++r)
            put(p, r, cSnare, note("C4"), Snare, 20 + (r - 56) * 5);
    }
    m.order = {0, 1, 2, 3, 4, 5, 2, 3, 4};
    // An index into `order`, not a pattern number: after the last entry the song resumes at the
    // verse and the intro is heard once.
    m.restart = 1;
    return m;
}

// ---- the race: E minor, driving -------------------------------------------------------------

Module race_theme()
{
    Module m;
    m.name = "Kestrun race";
    m.channels = 12;
    // At 150 bpm a row lasts 0.1 s and a pattern 6.4 s.
    m.speed = 6;
    m.bpm = 150;
    enum { Kick = 1, Snare, Hat, OpenHat, Crash, Bass, Power, Lead, Tom, Pad, Pluck };
    m.instruments = {kick(), snare(), hat(false), hat(true), crash(), bass(), power_chord(), lead("lead", false),
                     tom(), pad("strings", 8, 16), pluck("pluck", 0.6, 0.99, 1.0)};
    enum { cKick, cSnare, cHat, cBass, cPower, cLead, cEcho, cPad, cPad2, cPad3, cArp, cFx };

    const std::vector<std::string> a = {"Em", "C", "D", "Em"};
    const std::vector<std::string> b = {"Em", "G", "D", "C"};
    const std::vector<std::string> c = {"Am", "Em", "C", "D"};
    const std::string riff_a = "E5/2 E5/1 G5/1 A5/2 B5/2 A5/2 G5/2 E5/4 "
                               "E5/2 G5/2 C6/4 B5/2 A5/2 G5/4 "
                               "F#5/2 F#5/1 G5/1 A5/2 D6/2 C6/2 B5/2 A5/4 "
                               "G5/2 F#5/2 E5/8 r/4";
    const std::string riff_b = "B5/4 A5/2 G5/2 E5/4 G5/4 "
                               "D6/4 C6/2 B5/2 G5/4 B5/4 "
                               "A5/4 F#5/2 A5/2 D6/4 C6/4 "
                               "B5/4 G5/4 E5/6 r/2";
    const std::string riff_c = "A5/2 C6/2 E6/4 D6/2 C6/2 A5/4 "
                               "G5/2 B5/2 E6/4 D6/2 B5/2 G5/4 "
                               "E5/2 G5/2 C6/4 B5/2 A5/2 G5/4 "
                               "F#5/2 A5/2 D6/6 r/2";

    auto drive = [&](Pattern& p) {
        drums(p, cKick, Kick, "x...x...x.x.x...", 64, 48);
        drums(p, cSnare, Snare, "....x.......x...", 56, 36);
        drums(p, cHat, Hat, "xoxoxoxoxoxoxoxo", 40, 22);
    };
    // Repeats the chord's root on every second row, 10 quieter between the beats. The power chord
    // sample already contains the fifth and octave, so one channel is enough and major or minor
    // makes no difference. For Em the note is 29 + 24 = 53, E4.
    auto chug = [&](Pattern& p, const std::vector<std::string>& prog, int vol) {
        for (size_t bar = 0; bar < prog.size(); ++bar) {
            int r = chord(prog[bar]).root + 12;
            for (int i = 0; i < 16; i += 2)
                put(p, static_cast<int>(bar) * 16 + i, cPower, r + 12, Power, i % 4 ? vol - 10 : vol);
        }
    };
    auto pat = [&]() -> Pattern& { return m.patterns.emplace_back(64, m.channels); };
    {   // 0: engines start: bass and drums build up
        Pattern& p = pat();
        drums(p, cKick, Kick, "x...x...x...x...", 60, 40);
        drums(p, cHat, Hat, "x.x.x.x.x.x.x.x.", 30, 20);
        bassline(p, cBass, Bass, a, 58, "RRRRRRRRRRRRRRRR");
        // The roll fills the last bar, rising by 3 a row from 16 to 61, and leads into the main
        // riff.
        for (int r = 48; r < 64; ++r)
            put(p, r, cSnare, note("C4"), Snare, 16 + (r - 48) * 3);
    }
    {   // 1: main riff
        Pattern& p = pat();
        drive(p);
        bassline(p, cBass, Bass, a, 60, "RRRRRRORRRRRRROR");
        chug(p, a, 44);
        line(p, cLead, Lead, riff_a, 48);
        echo(p, cLead, cEcho, 3, 16);
        put(p, 0, cFx, note("C4"), Crash, 48);
    }
    {   // 2: second riff
        Pattern& p = pat();
        drive(p);
        bassline(p, cBass, Bass, b, 60, "RRRRRRORRRRRRROR");
        chug(p, b, 44);
        line(p, cLead, Lead, riff_b, 48);
        echo(p, cLead, cEcho, 3, 16);
        pads(p, cPad, Pad, b, 22);
    }
    {   // 3: climb
        Pattern& p = pat();
        drive(p);
        drums(p, cHat, OpenHat, "..x...x...x...x.", 28, 20);
        bassline(p, cBass, Bass, c, 60, "RRORRRORRRORRFOR");
        chug(p, c, 46);
        line(p, cLead, Lead, riff_c, 50);
        echo(p, cLead, cEcho, 3, 18);
        pads(p, cPad, Pad, c, 26);
        put(p, 0, cFx, note("C4"), Crash, 48);
    }
    {   // 4: breakdown, half time with arpeggios
        Pattern& p = pat();
        drums(p, cKick, Kick, "x.......x.......", 60, 40);
        drums(p, cSnare, Snare, "........x.......", 50, 30);
        drums(p, cHat, Hat, "x.x.x.x.x.x.x.x.", 30, 20);
        bassline(p, cBass, Bass, a, 56, "R.......R.R.....");
        pads(p, cPad, Pad, a, 34);
        arpeggio(p, cArp, Pluck, a, 40, 1, {0, 1, 2, 3, 2, 1, 0, 2});
    }
    {   // 5: build: toms and a snare roll
        Pattern& p = pat();
        drums(p, cKick, Kick, "x...x...x...x...", 62, 40);
        bassline(p, cBass, Bass, b, 58, "RRRRRRRRRRRRRRRR");
        chug(p, b, 40);
        arpeggio(p, cArp, Pluck, b, 36, 1, {0, 1, 2, 3});
        for (int r = 0; r < 32; r += 4)
            put(p, r + 2, cFx, note("G4") - (r / 8), Tom, 44);
        // The roll doubles its pace at row 48, from every second row to every row, while the
        // volume rises from 20 to 61. Multiplying before dividing keeps the integer ramp even.
        for (int r = 32; r < 64; r += (r < 48 ? 2 : 1))
            put(p, r, cSnare, note("C4"), Snare, 20 + (r - 32) * 4 / 3);
    }
    m.order = {0, 1, 2, 1, 3, 4, 5, 2, 3};
    m.restart = 1;
    return m;
}

// ---- after a lost game: A minor, slow and sad ----------------------------------------------------

Module lose_theme()
{
    Module m;
    m.name = "Kestrun game over";
    m.channels = 8;
    m.speed = 6;
    // A row lasts 0.1875 s here, so the three patterns take 36 s, the shortest of the songs and
    // not far above the limit write_music() enforces.
    m.bpm = 80;
    enum { Piano = 1, Strings, Flute, Bell, Bass };
    m.instruments = {pluck("piano", 2.0, 0.998, 0.45), pad("strings", 6, 24), flute(), bell(), bass()};
    enum { cPiano, cStr, cStr2, cStr3, cFlute, cBell, cBass, cEcho };

    const std::vector<std::string> prog = {"Am", "F", "Dm", "E"};
    auto pat = [&]() -> Pattern& { return m.patterns.emplace_back(64, m.channels); };
    auto piano = [&](Pattern& p, int vol) {
        for (size_t b = 0; b < prog.size(); ++b) {
            Chord c = chord(prog[b]);
            // A broken chord from the low root and fifth up through the triad and back to its
            // third. The six notes share one channel, so each cuts off the one before.
            const int tones[6] = {c.notes[0] - 12, c.notes[2] - 12, c.notes[0], c.notes[1], c.notes[2], c.notes[1]};
            for (int i = 0; i < 6; ++i)
                put(p, static_cast<int>(b) * 16 + i * 2 + (i > 2 ? 2 : 0), cPiano, tones[i], Piano, vol - i * 2);
        }
    };
    {   // 0: piano and strings alone
        Pattern& p = pat();
        piano(p, 60);
        pads(p, cStr, Strings, prog, 42);
        bassline(p, cBass, Bass, prog, 54, "R...............", 1);
    }
    {   // 1: the flute sighs
        Pattern& p = pat();
        piano(p, 56);
        pads(p, cStr, Strings, prog, 42);
        bassline(p, cBass, Bass, prog, 54, "R.......R.......", 1);
        line(p, cFlute, Flute, "A5/8 G5/4 E5/4 F5/8 E5/4 C5/4 D5/8 C5/4 B4/4 B4/8 G#4/6 r/2", 60);
        echo(p, cFlute, cEcho, 4, 14);
    }
    {   // 2: falling to rest
        Pattern& p = pat();
        piano(p, 52);
        pads(p, cStr, Strings, {"Am", "F", "Dm", "Am"}, 40);
        bassline(p, cBass, Bass, {"Am", "F", "Dm", "Am"}, 52, "R...............", 1);
        line(p, cFlute, Flute, "E5/6 D5/2 C5/8 C5/6 B4/2 A4/8 F4/4 A4/4 D5/8 C5/4 B4/4 A4/6 r/2", 58);
        line(p, cBell, Bell, "r/48 A5/16", 32);
        // Let everything ring out before the song starts over.
        for (int ch : {cStr, cStr2, cStr3})
            off(p, 60, ch);
    }
    m.order = {0, 1, 2};
    return m;
}

} // namespace

void write_music(const std::string& dir)
{
    // The songs are all composed before the first file is written, so a bad note name or an
    // overlong line throws without leaving output behind.
    const std::pair<const char*, Module> songs[] = {{"1", menu_theme()}, {"2", race_theme()}, {"3", lose_theme()}};
    for (const auto& [name, mod] : songs) {
        // This check runs just before its own song is written, so a failure on a later song leaves
        // the earlier files in place.
        if (xm::play_time(mod) < 30)
            throw std::runtime_error(std::string("song ") + name + " is shorter than 30 seconds");
        write_file(dir + "/" + name + ".xm", xm::write(mod));
    }
}

} // namespace gen
