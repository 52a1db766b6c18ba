// A FastTracker 2 extended module (".xm") in memory, and its writer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gen::xm {

inline constexpr int kKeyOff = 97;

struct Sample {
    std::vector<int16_t> data;
    bool loop = false;
    int loop_start = 0, loop_length = 0;  // in samples
    int volume = 64;                      // 0..64
    int finetune = 0;                     // -128..127
    int relative_note = 0;
    int panning = 128;
};

struct Instrument {
    std::string name;
    Sample sample;
    std::vector<std::pair<int, int>> envelope;  // (tick, volume 0..64); empty for none
    int sustain = -1;                           // envelope point held until key-off
    int fadeout = 0;
    // Automatic vibrato: waveform 0 sine, sweep in ticks, depth and rate in tracker units.
    int vibrato_type = 0, vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;
};

struct Cell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct Pattern {
    int rows = 64, channels = 8;
    std::vector<Cell> cells;
    Pattern(int r, int c) : rows(r), channels(c), cells(static_cast<size_t>(r) * c) {}
    Cell& at(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6, bpm = 125;  // ticks per row, beats per minute
    int restart = 0;
    std::vector<int> order;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::string write(const Module& m);

// Tunes a sample whose fundamental is `hz` at `rate` samples a second so that note C-4 plays at
// middle C; sets relative_note and finetune.
void tune(Sample& s, double hz, double rate);

// Seconds the order list takes to play once (speed and tempo changes inside it are not counted).
double play_time(const Module& m);

} // namespace gen::xm
