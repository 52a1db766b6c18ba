// Start-up's reading of "game1.ini" into the form's advertising fields.
#include "shell/Unit_pr.h"

#include <cstdio>

#include "menus/AdZones.h"
#include "platform/Paths.h"
#include "shell/AdConfig.h"

void TForm1::LoadAdConfig()
{
    // Without the file there is no advertising; a faulty one switches it off
    // without a word.
    std::string text;
    if (!paths::FileExists("game1.ini") || !paths::ReadFile("game1.ini", text)) {
        AdsOn = false;
        return;
    }
    TAdConfig c;
    AdsOn = ReadAdConfig(text, c);
    FAdWaitTime = c.FAdWaitTime;
    FAdShowTimeStart = c.FAdShowTimeStart;
    FAdShowTimeRace = c.FAdShowTimeRace;
    FAdFrequency = c.FAdFrequency;
    FAdShowTimeExit = c.FAdShowTimeExit;
    FAdFrameRate = c.FAdFrameRate;
    FAdInitParam1 = c.FAdInitParam1;
    FAdInitParam2 = c.FAdInitParam2;
    FAdZoneNameStart = c.FAdZoneNameStart;
    FAdZoneNameRace = c.FAdZoneNameRace;
    FAdZoneNameExit = c.FAdZoneNameExit;
    FAdNameStart = c.FAdNameStart;
    FAdNameRace = c.FAdNameRace;
    FAdNameExit = c.FAdNameExit;
    FAdFileName = c.FAdFileName;
    FAdBackdropFile = c.FAdBackdropFile;
    FAdFrameMargin = c.FAdFrameMargin;
    for (int i = 0; i < 3; ++i)
        FAdFrameColor[i] = c.FAdFrameColor[i];
    FAdBoxWidth = c.FAdBoxWidth;
    FAdBoxHeight = c.FAdBoxHeight;
    FAdBoxX = c.FAdBoxX;
    FAdBoxY = c.FAdBoxY;
    // A download must never replace the settings, the pictures or the program.
    if (AdsOn && AdFileNameClashes(FAdFileName)) {
        std::fprintf(stderr, "game1.ini: the advertisement file \"%s\" is one of the game's own files or a folder; "
                             "advertising is off\n",
                     FAdFileName.c_str());
        AdsOn = false;
    }
}
