// The advertising zones until they are built: a zone goes on at once to the
// screen that follows it, as a zone whose advertisement never arrives does,
// and the library's callbacks accept nothing.
#include "shell/Unit_pr.h"

void TForm1::EnterAdZone(int zone)
{
    FAdZone = zone;
    ContinueAfterAdZone();
}

void TForm1::ContinueAfterAdZone()
{
    switch (FAdZone) {
    case 0:   // start-up
        EnterState(FProfileCount == 0 ? gsFirstProfile : gsMainMenu);
        break;
    case 1:   // exit
        EnterState(gsExitScreen);
        break;
    case 2:   // between races
        EnterState(gsRace);
        break;
    default:
        break;
    }
}

// The stand-in never stays in state 29, so there is nothing to draw or leave.
void TForm1::AdZoneFrame() {}

void TForm1::LeaveAdZone() {}

int AdPreDownload(const char* /*adName*/)
{
    return 0;
}

void AdDownloadComplete(const char* /*adName*/, const char* /*info*/, const unsigned char* /*data*/,
                        int /*size*/, int /*clickable*/)
{
    AdDownloadState = -1;
}
