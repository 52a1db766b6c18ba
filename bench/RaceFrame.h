#pragma once
// The race frame on the longest track the levels reach, beside a naive draw
// of the same sprites.
#include <string>

class TBenchGame;

// Enters a level-11 race in the started game, rides up it holding Up and
// prints the cost of a race frame (move, draw, present) and of drawing the
// same sprites one SDL_RenderCopyEx each, as shares of the frame budget.
// With saveDir set it also writes the measured frame there as PNG.
void ReportRaceFrame(TBenchGame& game, const std::string& saveDir);
