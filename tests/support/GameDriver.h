#pragma once
// The headless test driver: the real game form on SDL's dummy video and audio
// drivers, in a fresh working directory, on a manual clock. Frames, time and
// input advance only when the test says so; input goes through the same
// event path as a player's.
//
//   TGameDriver game;                 // Data and Sounds linked, seed 1, started
//   game.Frames(385);
//   EXPECT_EQ(game.State(), gsFirstProfile);
//
//   TGameDriver game({.Start = false});
//   game.WriteFile("Config.cfg", ...);  // files the game finds at start-up
//   ASSERT_TRUE(game.Start());
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "shell/Unit_pr.h"

struct TDriverOptions {
    bool Start = true;                    // construct the form, run FormCreate and Show at once
    std::optional<uint32_t> Seed = 1u;    // the random seed FormCreate takes (nullopt: from the clock)
    bool LinkData = true;                 // "Data" -> the built game's Data
    bool LinkSounds = true;               // "Sounds" -> the built game's Sounds
    bool LinkWdata = false;               // "wdata" -> the built game's wdata (the exit screen)
    bool LinkUrlFiles = false;            // the built game's ".url" shortcuts
    // Frames are drawn only for tests that look at them (SaveFrame, pixels);
    // without drawing every frame still runs its update, timers and sounds.
    bool Draw = false;
    int DrawEvery = 1;                    // with Draw: one frame in this many is drawn
};

class TGameDriver {
public:
    explicit TGameDriver(TDriverOptions options = {});
    ~TGameDriver();
    TGameDriver(const TGameDriver&) = delete;
    TGameDriver& operator=(const TGameDriver&) = delete;

    // Constructs TForm1 (Form1 points to it), runs FormCreate and, when that
    // succeeds, Show. False when start-up failed (Messages says why).
    bool Start();
    bool Started() const { return FStarted; }
    TForm1& Form() { return *FForm; }
    bool HasForm() const { return FForm != nullptr; }
    // Runs FormDestroy and frees the form (the end of the program).
    void Destroy();

    // The working directory and files in it (names relative to it).
    const std::string& Dir() const { return FDir; }
    void WriteFile(const std::string& name, const std::string& contents);
    bool FileExists(const std::string& name) const;
    std::string ReadFile(const std::string& name) const;

    // Time. Frame: exactly one frame of the frame timer, firing the timers
    // that fall due on the way. AdvanceTime: timers only, no frames.
    TManualClock Clock;
    void Frame();
    void Frames(int n);
    void AdvanceTime(double seconds);
    long long FrameCount() const;

    // Input, delivered at once (between frames), in client coordinates.
    void KeyDown(int vk);
    void KeyUp(int vk);
    void KeyPress(int vk);                // down, then up
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, TMouseButton button = TMouseButton::mbLeft);
    void MouseUp(int x, int y, TMouseButton button = TMouseButton::mbLeft);
    void Click(int x, int y);             // move, press, release
    void TypeText(const std::string& utf8);
    // A close request from the window (close box, Alt+F4). True when the form closed.
    bool RequestClose();

    // What the game shows and plays.
    int State() const { return GameState; }
    TSprite* FindSprite(const std::string& name) const;     // not flagged dead
    int CountSprites(const std::string& name) const;
    int SpriteCount() const;                                // every sprite the engine holds
    const std::vector<std::string>& PlayLog() const;
    void ClearPlayLog();
    // The last frame as PNG; fails the test when frames are not drawn.
    bool SaveFrame(const std::string& path);
    // The last frame's pixel (0xAARRGGBB); fails the test when frames are not drawn.
    uint32_t Pixel(int x, int y);
    // Drawing on or off from the next frame on (TDriverOptions::Draw).
    void SetDrawing(bool on);
    // Message boxes shown, and files or addresses handed to the browser.
    std::vector<std::string> Messages;
    std::vector<std::string> Opened;

private:
    TDriverOptions FOptions;
    std::string FDir, FOldDir;
    std::unique_ptr<TForm1> FForm;
    bool FStarted = false;
    void Link(const std::string& name);
};
