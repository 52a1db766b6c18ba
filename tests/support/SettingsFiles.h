#pragma once
// Settings files a test puts where the game looks for them at start-up.
#include <string>

#include "shell/SettingsFile.h"
#include "GameDriver.h"

// A settings file with one profile, the named player's, chosen.
inline void WriteOneProfileSettings(TGameDriver& game, const std::string& name)
{
    TSettings s;
    s.ProfileCount = 1;
    s.Profiles[0].Name = name;
    s.PlayerName = name;
    game.WriteFile("Config.cfg", WriteSettings(s));
}
