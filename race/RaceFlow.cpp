#include "shell/Unit_pr.h"

void TForm1::MainStartGameClick() {}
void TForm1::EnterRace() {}
void TForm1::RaceFrame() {}
void TForm1::LeaveRace() {}
void TForm1::EnterCrash() {}
void TForm1::CrashFrame() {}
void TForm1::LeaveCrash() {}
