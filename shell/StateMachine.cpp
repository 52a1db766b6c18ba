// The three dispatchers of the screen state machine: a state number to its
// enter, frame or leave handler. Numbers without one do nothing.
#include "shell/Unit_pr.h"

// Only picks the handler: it neither leaves the current state nor writes GameState itself, so a
// caller that switches screens calls LeaveState first, as the tests do. The parameter is an int
// although the state numbers are uint8_t, so an out-of-range number is not narrowed into a real
// state: 268 matches no case, while cut to eight bits it would be 12, gsRace.
void TForm1::EnterState(int state)
{
    switch (state) {
    case gsExitRaceMenu: EnterExitRaceMenu(); break;
    case gsFirstProfile: EnterFirstProfile(); break;
    case gsLogo: EnterLogo(); break;
    case gsMainMenu: EnterMainMenu(); break;
    case gsHelp: EnterHelp(); break;
    case gsOptions: EnterOptions(); break;
    case gsHighScores: EnterHighScores(); break;
    case gsClearHighScores: EnterClearHighScores(); break;
    case gsExitGame: EnterExitGame(); break;
    case gsRace: EnterRace(); break;
    case gsGameOver: EnterGameOver(); break;
    case gsRaceOver: EnterRaceOver(); break;
    case gsPause: EnterPause(); break;
    case gsAddProfile: EnterAddProfile(); break;
    case gsProfileList: EnterProfileList(); break;
    case gsDeleteProfile: EnterDeleteProfile(); break;
    case gsTimesUp: EnterTimesUp(); break;
    case gsYourScore: EnterYourScore(); break;
    case gsSendScore: EnterSendScore(); break;
    case gsCrash: EnterCrash(); break;
    case gsExitScreen: EnterExitScreen(); break;
    default: break;   // 29 is entered by EnterAdZone
    }
}

// Called with the state being left, usually GameState while it still holds the old number. Unlike
// EnterState it has a case for gsAdZone, so code that leaves whatever state is current also ends
// an advertising zone.
void TForm1::LeaveState(int state)
{
    switch (state) {
    case gsExitRaceMenu: LeaveExitRaceMenu(); break;
    case gsFirstProfile: LeaveFirstProfile(); break;
    case gsLogo: LeaveLogo(); break;
    case gsMainMenu: LeaveMainMenu(); break;
    case gsHelp: LeaveHelp(); break;
    case gsOptions: LeaveOptions(); break;
    case gsHighScores: LeaveHighScores(); break;
    case gsClearHighScores: LeaveClearHighScores(); break;
    case gsExitGame: LeaveExitGame(); break;
    case gsRace: LeaveRace(); break;
    case gsGameOver: LeaveGameOver(); break;
    case gsRaceOver: LeaveRaceOver(); break;
    case gsPause: LeavePause(); break;
    case gsAddProfile: LeaveAddProfile(); break;
    case gsProfileList: LeaveProfileList(); break;
    case gsDeleteProfile: LeaveDeleteProfile(); break;
    case gsTimesUp: LeaveTimesUp(); break;
    case gsYourScore: LeaveYourScore(); break;
    case gsSendScore: LeaveSendScore(); break;
    case gsCrash: LeaveCrash(); break;
    case gsAdZone: LeaveAdZone(); break;
    default: break;   // the game ends from 28: it is never left
    }
}

// Called by OmegaTimer1Timer on each tick with GameState. The number is passed by value, so a
// handler that switches the state in mid-frame does not cause a second handler to run in this
// tick; the new state gets its first frame on the next one. Both 28 and 29 have a frame handler,
// though each is missing from one of the other two dispatchers.
void TForm1::StateFrame(int state)
{
    switch (state) {
    case gsExitRaceMenu: ExitRaceMenuFrame(); break;
    case gsFirstProfile: FirstProfileFrame(); break;
    case gsLogo: LogoFrame(); break;
    case gsMainMenu: MainMenuFrame(); break;
    case gsHelp: HelpFrame(); break;
    case gsOptions: OptionsFrame(); break;
    case gsHighScores: HighScoresFrame(); break;
    case gsClearHighScores: ClearHighScoresFrame(); break;
    case gsExitGame: ExitGameFrame(); break;
    case gsRace: RaceFrame(); break;
    case gsGameOver: GameOverFrame(); break;
    case gsRaceOver: RaceOverFrame(); break;
    case gsPause: PauseFrame(); break;
    case gsAddProfile: AddProfileFrame(); break;
    case gsProfileList: ProfileListFrame(); break;
    case gsDeleteProfile: DeleteProfileFrame(); break;
    case gsTimesUp: TimesUpFrame(); break;
    case gsYourScore: YourScoreFrame(); break;
    case gsSendScore: SendScoreFrame(); break;
    case gsCrash: CrashFrame(); break;
    case gsExitScreen: ExitScreenFrame(); break;
    case gsAdZone: AdZoneFrame(); break;
    default: break;
    }
}
