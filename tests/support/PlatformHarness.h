#pragma once
// A bare window, screen and manual clock for the platform's own tests (no
// game form): the dummy video and audio drivers, events recorded.
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/OmegaScreen.h"

// Sets the dummy drivers before anything starts SDL.
struct THeadlessEnvironment {
    THeadlessEnvironment();
};

class TRecordingForm : public THeadlessEnvironment, public TForm {
public:
    std::vector<std::string> Events;   // "down 27", "up 27", "mouse 0 10 20", "focus lost", "close query"
    bool AllowClose = false;
    void FormKeyDown(int key) override { Events.push_back("down " + std::to_string(key)); }
    void FormKeyUp(int key) override { Events.push_back("up " + std::to_string(key)); }
    void FormMouseDown(TMouseButton b, int x, int y) override
    {
        Events.push_back("mouse " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + " " +
                         std::to_string(y));
    }
    void FormCloseQuery(bool& canClose) override
    {
        Events.push_back("close query");
        canClose = AllowClose;
    }
    void FormFocusLost() override { Events.push_back("focus lost"); }
};

class TPlatformHarness {
public:
    TPlatformHarness();
    ~TPlatformHarness();
    TManualClock Clock;
    TRecordingForm Form;
    TOmegaScreen Screen;
    bool ScreenOk = false;
};
