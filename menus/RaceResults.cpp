#include "shell/Unit_pr.h"

void TForm1::EnterRaceOver() {}
void TForm1::RaceOverFrame() {}
void TForm1::LeaveRaceOver() {}
void TForm1::BuildRaceOverGUI() {}
void TForm1::RaceOverNextClick() {}
void TForm1::DrawRaceOverTexts() {}
void TForm1::EnterYourScore() {}
void TForm1::YourScoreFrame() {}
void TForm1::LeaveYourScore() {}
void TForm1::BuildYourScoreGUI() {}
void TForm1::YourScoreNextClick() {}
void TForm1::EnterSendScore() {}
void TForm1::SendScoreFrame() {}
void TForm1::LeaveSendScore() {}
void TForm1::BuildSendScoreGUI() {}
void TForm1::SendScoreNoClick() {}
void TForm1::SendScoreYesClick() {}
void TForm1::SendScoreAnswer(bool) {}
void TForm1::DrawRaceCounters() {}
