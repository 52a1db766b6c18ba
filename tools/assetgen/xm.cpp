/*
 * Serialises an in-memory module into the bytes of an .xm file, and supplies the sample tuning and
 * song length that go with it. write() appends everything in file order to one string: header,
 * order table, patterns, then each instrument with its single sample. The little-endian helpers at
 * the top do the appending, and pack() compresses the cells of each pattern. The size fields are
 * literals, so adding or removing a field means updating the matching one. tune() has to run
 * before write(), which copies the note and finetune it stores.
 */
#include "xm.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen::xm {

namespace {

// Keeps the low eight bits, so negative values come out in two's complement: a finetune of -28 is
// written as 0xE4.
void u8(std::string& s, int v) { s.push_back(static_cast<char>(v & 0xff)); }
void u16(std::string& s, int v)
{
    u8(s, v);
    u8(s, v >> 8);
}
void u32(std::string& s, uint32_t v)
{
    u16(s, static_cast<int>(v & 0xffff));
    u16(s, static_cast<int>(v >> 16));
}
// Writes exactly len bytes, cutting longer text and padding shorter, so the fields after it keep
// their offsets.
void text(std::string& s, const std::string& t, size_t len, char pad = 0)
{
    for (size_t i = 0; i < len; ++i)
        s.push_back(i < t.size() ? t[i] : pad);
}

std::string pack(const Pattern& p)
{
    std::string out;
    for (const Cell& c : p.cells) {
        int flags = (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) | (c.param ? 16 : 0);
        if (flags == 31) {
            u8(out, c.note), u8(out, c.instrument), u8(out, c.volume), u8(out, c.effect), u8(out, c.param);
            continue;
        }
        // The high bit tells a mask from a plain note, which stays below 0x80. Note 49 with
        // instrument 1 becomes 0x83, 49, 1; an empty cell is the single byte 0x80.
        u8(out, 0x80 | flags);
        if (c.note)
            u8(out, c.note);
        if (c.instrument)
            u8(out, c.instrument);
        if (c.volume)
            u8(out, c.volume);
        if (c.effect)
            u8(out, c.effect);
        if (c.param)
            u8(out, c.param);
    }
    return out;
}

} // namespace

void tune(Sample& s, double hz, double rate)
{
    // Note C-4 with relative note 0 plays the sample at 8363 Hz.
    double semis = 12.0 * std::log2(261.6256 * rate / (8363.0 * hz));
    int whole = static_cast<int>(std::floor(semis));
    // Finetune counts 1/128 semitones. A 440 Hz sample at 44100 gives about 19.78 semitones, so
    // whole 19 and fine 100, which the step below turns into 20 and -28.
    int fine = static_cast<int>(std::lround((semis - whole) * 128));
    if (fine >= 128)
        ++whole, fine -= 128;
    if (fine > 127 - 64) {  // finetune is signed: prefer the nearer whole note
        ++whole;
        fine -= 128;
    }
    s.relative_note = whole;
    s.finetune = fine;
}

double play_time(const Module& m)
{
    // A tick lasts 2.5 / bpm seconds: speed 6 at 125 bpm gives 0.12 s a row, or 7.68 s for 64
    // rows.
    double row_seconds = m.speed * 2.5 / m.bpm;
    double total = 0;
    for (int p : m.order)
        total += m.patterns.at(p).rows * row_seconds;
    return total;
}

std::string write(const Module& m)
{
    if (m.channels < 2 || m.channels > 32 || m.channels % 2)
        throw std::runtime_error("an XM module needs an even number of channels up to 32");
    if (m.order.empty() || m.order.size() > 256 || m.patterns.size() > 256 || m.instruments.size() > 128)
        throw std::runtime_error("XM module out of range");
    std::string s;
    s += "Extended Module: ";
    text(s, m.name, 20, ' ');
    u8(s, 0x1a);
    text(s, "Kestrun generator", 20, ' ');
    u16(s, 0x0104);
    u32(s, 276);  // header size from this field on
    u16(s, static_cast<int>(m.order.size()));
    u16(s, m.restart);
    u16(s, m.channels);
    u16(s, static_cast<int>(m.patterns.size()));
    u16(s, static_cast<int>(m.instruments.size()));
    u16(s, 1);  // linear frequency table
    u16(s, m.speed);
    u16(s, m.bpm);
    // The table always fills 256 bytes; the order count above says how many are used.
    for (int i = 0; i < 256; ++i)
        u8(s, i < static_cast<int>(m.order.size()) ? m.order[i] : 0);

    for (const Pattern& p : m.patterns) {
        if (p.channels != m.channels)
            throw std::runtime_error("pattern channel count differs from the module's");
        std::string data = pack(p);
        u32(s, 9);
        u8(s, 0);
        u16(s, p.rows);
        u16(s, static_cast<int>(data.size()));
        s += data;
    }

    for (const Instrument& ins : m.instruments) {
        const Sample& sm = ins.sample;
        u32(s, 263);
        text(s, ins.name, 22);
        u8(s, 0);
        u16(s, 1);
        u32(s, 40);
        // Maps all 96 notes to sample 0, the only one.
        for (int i = 0; i < 96; ++i)
            u8(s, 0);
        for (int i = 0; i < 12; ++i) {
            bool has = i < static_cast<int>(ins.envelope.size());
            u16(s, has ? ins.envelope[i].first : 0);
            u16(s, has ? ins.envelope[i].second : 0);
        }
        for (int i = 0; i < 12; ++i)
            u16(s, 0), u16(s, 32);  // no panning envelope
        u8(s, static_cast<int>(ins.envelope.size()));
        u8(s, 0);
        u8(s, std::max(ins.sustain, 0));
        u8(s, 0), u8(s, 0);
        u8(s, 0), u8(s, 0), u8(s, 0);
        // Bit 0 enables the envelope and bit 1 its sustain point, so the 0 written for a sustain
        // of -1 is ignored.
        int vol_type = ins.envelope.empty() ? 0 : (1 | (ins.sustain >= 0 ? 2 : 0));
        u8(s, vol_type);
        u8(s, 0);
        u8(s, ins.vibrato_type), u8(s, ins.vibrato_sweep), u8(s, ins.vibrato_depth), u8(s, ins.vibrato_rate);
        u16(s, ins.fadeout);
        for (int i = 0; i < 22; ++i)
            u8(s, 0);

        // Length and loop fields are in bytes, hence twice the 16-bit sample counts.
        u32(s, static_cast<uint32_t>(sm.data.size() * 2));
        u32(s, static_cast<uint32_t>(sm.loop ? sm.loop_start * 2 : 0));
        u32(s, static_cast<uint32_t>(sm.loop ? sm.loop_length * 2 : 0));
        u8(s, sm.volume);
        u8(s, sm.finetune);
        u8(s, (sm.loop ? 1 : 0) | 0x10);  // forward loop, 16-bit
        u8(s, sm.panning);
        u8(s, sm.relative_note);
        u8(s, 0);
        text(s, ins.name, 22);
        // Sample data as differences from the previous sample.
        int16_t prev = 0;
        for (int16_t v : sm.data) {
            // The difference may wrap: 20000 to -30000 stores 15536, and adding that back in 16
            // bits restores -30000.
            u16(s, static_cast<uint16_t>(static_cast<int16_t>(v - prev)));
            prev = v;
        }
    }
    return s;
}

} // namespace gen::xm
