#pragma once
// A full race frame (the race state's whole frame: spawn step, move and draw
// of every sprite, countdown, counters, waypoints, present) at level 1 and on
// the longest track the levels reach.
#include <string>

class TBenchGame;

// Starts a new game in the started bench game, measures a level-1 race and
// then a race of the first level whose track is the longest, and prints each
// as a share of the frame budget. With saveDir set the last measured frame of
// each is written there as PNG.
void ReportFullRaceFrames(TBenchGame& game, const std::string& saveDir);
