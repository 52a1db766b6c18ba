#pragma once
#include <array>
#include <string>

// One row of the high-score table, all held as text (UTF-8).
struct THighScore {
    std::string Rank, Name, Score;
};

extern std::array<THighScore, 10> HighScores;

// The default rows.
void ResetHighScores();
