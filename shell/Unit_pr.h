#pragma once
// The main form and the unit-level state every screen shares.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Egoset.h"
#include "platform/Forms.h"
#include "platform/Http.h"
#include "platform/OmegaFont.h"
#include "platform/OmegaGUI.h"
#include "platform/OmegaImageList.h"
#include "platform/OmegaScreen.h"
#include "platform/OmegaSound.h"
#include "platform/OmegaSprite.h"
#include "platform/Random.h"
#include "platform/Timers.h"

#include "menus/OmegaBitmapFont.h"
#include "menus/HighScores.h"
#include "menus/Profiles.h"
#include "race/GameTypes.h"

class TCursor;
class TShareScreen;
class TMenuScreen;
class TGameMenuScreen;
class TLight;
class TChooseLine;
class TPlayer;
class TEnemyCar;
class TCar;
class TRoadPiece;
class TSprite;

using TGameState = uint8_t;
enum : TGameState {
    gsExitRaceMenu = 0, gsFirstProfile = 1, gsLogo = 3, gsMainMenu = 4, gsHelp = 6,
    gsOptions = 7, gsHighScores = 8, gsClearHighScores = 9, gsExitGame = 10, gsRace = 12,
    gsGameOver = 13, gsRaceOver = 16, gsPause = 20, gsAddProfile = 21, gsProfileList = 22,
    gsDeleteProfile = 23, gsTimesUp = 24, gsYourScore = 25, gsSendScore = 26, gsCrash = 27,
    gsExitScreen = 28, gsAdZone = 29,
};

// ---- Unit-level variables (reset to their start values by the form's constructor) ----
extern TGameState GameState;
extern int StateTicks;
extern std::array<bool, 256> KeysDown;
extern std::array<bool, 256> KeysReleased;
extern int Score, Lives, Level;
extern std::string PlayerName;          // UTF-8
extern std::string AddInfo;             // UTF-8
extern bool FullScreenOption, FullScreenApplied, MusicOn;
extern int VolumeStep;
extern bool RaceImagesPending;
extern bool AdsOn;
extern int CaretTicks;
extern TCursor* Cursor;
extern TShareScreen* ShareScreen;

// Advertising zones: what the zone last entered asked of the library. The
// library's callbacks may run on a thread of its own and write only the
// download state and the clickable flag.
extern std::string AdZoneName;
extern std::string AdImpressionName;
extern std::atomic<int> AdDownloadState;   // 0 waiting, 1 stored, -1 failed
extern bool AdPicturesReady;
extern int AdWaitTicks, AdShowTicks;
extern std::atomic<int> AdClickable;
extern int AdClicked;
extern bool AdClosing, AdLeft;

// The library's two callbacks, registered at start-up when it starts.
// More bytes than a picture may have (TOmegaImageList::MaxPictureFileBytes)
// are a failed download: nothing is written.
int AdPreDownload(const char* adName);
void AdDownloadComplete(const char* adName, const char* info, const unsigned char* data,
                        size_t size, int clickable);

void ClearKeysReleased();
void ClearKeysDown();

class TForm1;
extern TForm1* Form1;

class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    // ---- Components (created with the form, before FormCreate) ----
    TOmegaScreen OmegaScreen1;
    TOmegaImageList OmegaImageList1;   // menu pictures, "Data\data1.oil"
    TOmegaImageList GameImageList;     // race pictures, "Data\data2.oil"
    TOmegaImageList ShareList;         // exit screen pictures
    TOmegaImageList ReklamaList;       // advertisement pictures
    TOmegaSprite OmegaSprite1;
    TOmegaGUI OmegaGUI1;
    TOmegaBitmapFont OmegaBitmapFont1;
    TOmegaFont OmegaFont1, OmegaFont2, OmegaFont3, OmegaFont4;
    TOmegaSound3D Sound3D;
    TOmegaTimer OmegaTimer1;
    TTimer RaceTimer, WaitGraphicsTimer, TimerShowReklama, ReklamaTimer;
    THttpOptions IdHTTP1;

    // Start-up. False when a step the game cannot run without failed (the
    // message has been shown); the program then ends with a non-zero status.
    bool FormCreate();

    // ---- Form events ----
    void FormShow() override;
    void FormKeyDown(int key) override;
    void FormKeyUp(int key) override;
    void FormMouseDown(TMouseButton button, int x, int y) override;
    void FormCloseQuery(bool& canClose) override;
    void FormDestroy() override;
    void FormFocusLost() override;
    void OmegaTimer1Timer();

    // ---- Screen state machine ----
    void EnterState(int state);
    void LeaveState(int state);
    void StateFrame(int state);

    // Sound helpers: play a sound or module by name (missing names are ignored).
    void PlaySound(const std::string& name);
    void PlayMusic(const std::string& name);
    void StopMusic(const std::string& name);

#include "shell/Form1Shell.h"
#include "menus/Form1Menus.h"
#include "race/Form1Race.h"
};

// Program entry: a few lines in main() call this.
int RunKestrun();
