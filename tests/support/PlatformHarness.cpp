/*
 * Lends the harness's clock and form to the shared Application until the destructor takes them
 * back.
 */
#include "PlatformHarness.h"

#include <cstdlib>

THeadlessEnvironment::THeadlessEnvironment()
{
    // The 0 keeps a driver already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

TPlatformHarness::TPlatformHarness()
{
    Application.SetClock(&Clock);
    Application.SetMainForm(&Form);
    ScreenOk = Screen.Initialize(Form);
    Form.Show();
}

TPlatformHarness::~TPlatformHarness()
{
    Application.SetMainForm(nullptr);
    Application.SetClock(nullptr);
}
