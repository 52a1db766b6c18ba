#include "shell/Unit_pr.h"

// No advertisement is shown yet: each zone goes on at once to what follows it.
void TForm1::EnterAdZone(int zone)
{
    switch (zone) {
    case 0: EnterState(FProfileCount == 0 ? gsFirstProfile : gsMainMenu); break;
    case 1: EnterState(gsExitScreen); break;
    case 2: EnterState(gsRace); break;
    default: break;
    }
}
