#include "shell/Unit_pr.h"

// One tick of RaceTimer: one hundredth of a second off the time left.
void TForm1::RaceTimerTimer()
{
    if (FTimeLeftHundredths >= 1) {
        FTimeLeftHundredths -= 1;
        return;
    }
    if (FTimeLeftSec >= 1) {
        // The last ten seconds are counted out loud.
        if (FTimeLeftMin == 0 && FTimeLeftSec <= 10) PlaySound("time");
        FTimeLeftSec -= 1;
        FTimeLeftHundredths = 99;
        return;
    }
    if (FTimeLeftMin >= 1) {
        FTimeLeftMin -= 1;
        FTimeLeftSec = 59;
        FTimeLeftHundredths = 99;
        return;
    }
    EnterState(gsTimesUp);
}
