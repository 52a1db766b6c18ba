#pragma once
#include <array>
#include <string>

// One row of the high-score table, all held as text (UTF-8).
struct THighScore {
    std::string Rank, Name, Score;
};

// Rows 1..10 at indices 0..9, best first.
extern std::array<THighScore, 10> HighScores;

// The default rows.
void ResetHighScores();

// Enters `score` with `name` above the first row whose score it reaches; the
// rank texts stay where they are. A stored score that is not a number (only a
// damaged settings file can hold one) counts as 0. True when a row was written.
bool InsertHighScore(int score, const std::string& name);
