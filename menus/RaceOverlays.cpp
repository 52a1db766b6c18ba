#include "shell/Unit_pr.h"

void TForm1::EnterExitRaceMenu() {}
void TForm1::ExitRaceMenuFrame() {}
void TForm1::LeaveExitRaceMenu() {}
void TForm1::BuildExitRaceMenuGUI() {}
void TForm1::ResumeRaceClick() {}
void TForm1::QuitRaceClick() {}
void TForm1::ResumeRaceClock() {}
void TForm1::RemoveTrailingPercent() {}
void TForm1::EnterPause() {}
void TForm1::PauseFrame() {}
void TForm1::LeavePause() {}
void TForm1::EnterTimesUp() {}
void TForm1::TimesUpFrame() {}
void TForm1::LeaveTimesUp() {}
void TForm1::EnterGameOver() {}
void TForm1::GameOverFrame() {}
void TForm1::LeaveGameOver() {}
