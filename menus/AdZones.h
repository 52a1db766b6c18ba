#pragma once
// Advertising zones: helpers shared with the tests.
#include <string>

// The file a downloaded advertisement is written to comes from "game1.ini":
// it must stay inside the working directory (relative, no "..") and must not
// be one of the game's own (AdFileNameClashes).
bool AdFileNameAllowed(const std::string& gamePath);

// The name, with links followed and case aside, is a file the game reads or
// writes (the settings file, "game1.ini", the ".url" shortcuts, the program,
// anything in "Data", "Sounds" or "wdata"), or a folder, which can hold no
// advertisement.
bool AdFileNameClashes(const std::string& gamePath);

// The scale that fits a w x h picture into a box of bw x bh without
// enlarging it (1 when it already fits).
double AdFitScale(int w, int h, int bw, int bh);
