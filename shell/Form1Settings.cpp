// Moving the game's remembered values to and from "Config.cfg".
#include "shell/Unit_pr.h"

#include <cstdio>

#include "platform/Paths.h"
#include "shell/SettingsFile.h"

namespace {

TSettings CurrentSettings(const TForm1& form)
{
    TSettings s;
    s.FullScreenOption = FullScreenOption;
    s.MusicOn = MusicOn;
    s.VolumeStep = VolumeStep;
    s.AddInfo = AddInfo;
    s.PlayerName = PlayerName;
    s.HighScores = HighScores;
    s.ProfileCount = form.FProfileCount;
    s.CurrentProfile = form.FCurrentProfile;
    s.Profiles = form.FProfiles;
    return s;
}

} // namespace

void TForm1::ReadConfig()
{
    std::string bytes;
    if (!paths::ReadFile("Config.cfg", bytes)) {
        std::fprintf(stderr, "Config.cfg cannot be read; the defaults stay\n");
        return;
    }
    TSettings s = CurrentSettings(*this);
    std::vector<std::string> problems;
    ReadSettings(bytes, s, &problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "Config.cfg, %s\n", p.c_str());

    // Full screen is switched on at once; windowed is the default already.
    if (s.FullScreenOption) {
        FullScreenOption = true;
        FullScreenApplied = true;
        if (!OmegaScreen1.FullScreen())
            OmegaScreen1.ToggleFullScreen();
    }
    MusicOn = s.MusicOn;
    VolumeStep = s.VolumeStep;
    AddInfo = s.AddInfo;
    PlayerName = s.PlayerName;
    HighScores = s.HighScores;
    FProfileCount = s.ProfileCount;
    FCurrentProfile = s.CurrentProfile;
    FProfiles = s.Profiles;
}

void TForm1::SaveConfig()
{
    TSettings s = CurrentSettings(*this);
    const std::string bytes = WriteSettings(s);
    // Writing strips the "%" these two ended with, in memory as well.
    AddInfo = s.AddInfo;
    PlayerName = s.PlayerName;
    std::string error;
    // A player who keeps the file elsewhere behind a link keeps it there.
    if (!paths::WriteFileAtomic("Config.cfg", bytes, error, paths::TLinks::WriteThrough))
        std::fprintf(stderr, "Config.cfg could not be saved (%s); the old file is kept\n", error.c_str());
}
