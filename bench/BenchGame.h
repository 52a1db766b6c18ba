#pragma once
// The real game for measuring: started headless in a scratch directory with
// the built game's Data and Sounds, on a manual clock, frame by frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"

class TForm1;

class TBenchGame {
public:
    TBenchGame();
    ~TBenchGame();
    // False (Error says why) when the game does not start.
    bool Start();
    std::string Error;
    TForm1& Form() { return *FForm; }

    // Runs frames until the state's frame count is reached; false if the game stops.
    bool Frames(int n);
    // Runs n frames and keeps the wall time each took, in milliseconds.
    std::vector<double> TimeFrames(int n);
    // Writes the last frame as PNG; where frames are not kept it runs one more frame and keeps that.
    bool SaveFrame(const std::string& path);

    TManualClock Clock;

private:
    std::string FDir, FOldDir;
    std::unique_ptr<TForm1> FForm;
    bool OneFrame();
};

// Where the built game lives (Data, Sounds).
std::string BuiltGameDir();
// Makes a scratch working directory with links to the built game's Data and Sounds.
std::string MakeScratchGameDir();
