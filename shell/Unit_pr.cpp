// The main form: its components, start-up, the frame pump, the key arrays,
// closing and shutdown.
#include "shell/Unit_pr.h"

#include <memory>

#include "menus/HighScores.h"
#include "menus/MenuScreens.h"
#include "menus/ScoreService.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "race/VehicleTypes.h"
#include "shell/GoToLink.h"
#include "shell/Share.h"

// ---- Unit-level variables ----
TGameState GameState = gsLogo;
int StateTicks = 0;
std::array<bool, 256> KeysDown{};
std::array<bool, 256> KeysReleased{};
int Score = 0, Lives = 0, Level = 0;
std::string PlayerName;
std::string AddInfo;
bool FullScreenOption = false, FullScreenApplied = false, MusicOn = true;
int VolumeStep = 0;
bool RaceImagesPending = true;
bool AdsOn = false;
int CaretTicks = 0;
TCursor* Cursor = nullptr;
TShareScreen* ShareScreen = nullptr;

std::string AdZoneName;
std::string AdImpressionName;
std::atomic<int> AdDownloadState{0};
bool AdPicturesReady = false;
int AdWaitTicks = 0, AdShowTicks = 0;
std::atomic<int> AdClickable{0};
int AdClicked = 0;
bool AdClosing = false, AdLeft = false;

TForm1* Form1 = nullptr;

void ClearKeysReleased()
{
    KeysReleased.fill(false);
}

void ClearKeysDown()
{
    KeysDown.fill(false);
}

namespace {

// The start values, so that every form starts the same (tests make many).
void ResetUnitVariables()
{
    GameState = gsLogo;
    StateTicks = 0;
    ClearKeysDown();
    ClearKeysReleased();
    Score = 0;
    Lives = 0;
    Level = 0;
    PlayerName.clear();
    AddInfo.clear();
    FullScreenOption = false;
    FullScreenApplied = false;
    MusicOn = true;
    VolumeStep = 0;
    RaceImagesPending = true;
    AdsOn = false;
    CaretTicks = 0;
    Cursor = nullptr;
    ShareScreen = nullptr;
    AdZoneName.clear();
    AdImpressionName.clear();
    AdDownloadState = 0;
    AdPicturesReady = false;
    AdWaitTicks = 0;
    AdShowTicks = 0;
    AdClickable = 0;
    AdClicked = 0;
    AdClosing = false;
    AdLeft = false;
}

struct TSoundEntry {
    const char* Name;
    const char* File;
    int Volume;
};

const TSoundEntry SoundTable[] = {
    {"check", "Sounds\\check1.wav", 100},
    {"check2", "Sounds\\check2.wav", 100},
    {"begin", "Sounds\\start.wav", 95},
    {"finish", "Sounds\\finish.wav", 90},
    {"timesup", "Sounds\\timesup.wav", 100},
    {"sweep", "Sounds\\sweep.wav", 100},
    {"time", "Sounds\\time.wav", 100},
    {"exp", "Sounds\\exp.wav", 100},
    {"coin", "Sounds\\coin.wav", 100},
    {"skid", "Sounds\\skid.wav", 100},
    {"repair", "Sounds\\repair.wav", 100},
    {"horn", "Sounds\\horn.wav", 100},
    {"oil", "Sounds\\oil.wav", 100},
    {"life", "Sounds\\life.wav", 100},
    {"bazooka", "Sounds\\bazooka.wav", 100},
    {"rifle", "Sounds\\rifle.wav", 100},
    {"gun", "Sounds\\gun.wav", 100},
    {"shotgun", "Sounds\\shotgun.wav", 100},
    {"pula", "Sounds\\pula.wav", 100},
    {"carcrush", "Sounds\\carcrush.wav", 100},
    {"death", "Sounds\\death.wav", 100},
    {"shield", "Sounds\\shield.wav", 100},
    {"weapon", "Sounds\\weapon.wav", 100},
    {"woodbreak", "Sounds\\woodbreak.wav", 100},
    {"siren", "Sounds\\siren.wav", 100},
    {"metalbreak", "Sounds\\metalbreak.wav", 100},
};

struct TModuleEntry {
    const char* Name;
    const char* File;
};

const TModuleEntry ModuleTable[] = {
    {"menumusic", "Sounds\\1.xm"},
    {"gamemusic", "Sounds\\2.xm"},
    {"losemusic", "Sounds\\3.xm"},
};

} // namespace

// ---- The form and its components ----

TForm1::TForm1()
    : OmegaSprite1(OmegaScreen1),
      OmegaGUI1(OmegaScreen1),
      OmegaFont1(OmegaScreen1),
      OmegaFont2(OmegaScreen1),
      OmegaFont3(OmegaScreen1),
      OmegaFont4(OmegaScreen1)
{
    ResetUnitVariables();
    Form1 = this;

    OmegaScreen1.Width = 800;
    OmegaScreen1.Height = 600;
    OmegaScreen1.SetShowMouseCursor(false);

    OmegaBitmapFont1.SetOmegaScreen(&OmegaScreen1);
    OmegaBitmapFont1.SetOmegaImageList(&OmegaImageList1);
    OmegaBitmapFont1.SetOmegaImageIndex(0);
    OmegaBitmapFont1.SetRed(255);
    OmegaBitmapFont1.SetGreen(255);
    OmegaBitmapFont1.SetBlue(255);
    OmegaBitmapFont1.SetAlpha(255);
    OmegaBitmapFont1.LineSpace = 10;
    OmegaBitmapFont1.Spacing = 0;
    OmegaBitmapFont1.PositionMode = pmTopLeft;
    OmegaGUI1.Font = &OmegaBitmapFont1;

    for (const TSoundEntry& s : SoundTable)
        Sound3D.AddSound(s.Name, s.File, s.Volume);
    for (const TModuleEntry& m : ModuleTable)
        Sound3D.AddModule(m.Name, m.File);

    OmegaTimer1.SetEnabled(false);
    OmegaTimer1.TargetFPS = 90;
    OmegaTimer1.OnTimer = [this] { OmegaTimer1Timer(); };
    RaceTimer.SetEnabled(false);
    RaceTimer.SetInterval(10);
    RaceTimer.OnTimer = [this] { RaceTimerTimer(); };
    WaitGraphicsTimer.SetEnabled(false);
    WaitGraphicsTimer.SetInterval(1000);
    WaitGraphicsTimer.OnTimer = [this] { WaitGraphicsTimerTimer(); };
    TimerShowReklama.SetEnabled(false);
    TimerShowReklama.SetInterval(1000);
    TimerShowReklama.OnTimer = [this] { TimerShowReklamaTimer(); };
    ReklamaTimer.SetEnabled(false);
    ReklamaTimer.SetInterval(50);
    ReklamaTimer.OnTimer = [this] { ReklamaTimerTimer(); };

    SetCaption("Kestrun");
    Application.SetMainForm(this);
    Application.GUI = &OmegaGUI1;
}

TForm1::~TForm1()
{
    // The GUI list and the exit screen go before the components they use.
    delete FGUIList;
    FGUIList = nullptr;
    delete ShareScreen;
    ShareScreen = nullptr;
    Cursor = nullptr;   // the sprite engine frees it
    if (Application.GUI == &OmegaGUI1)
        Application.GUI = nullptr;
    if (Application.MainForm == this)
        Application.MainForm = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

// ---- Start-up ----

bool TForm1::FormCreate()
{
    // Seeded once, from the clock.
    rtl::Randomize();
    // The defaults, before the settings file may change them.
    FullScreenOption = false;
    FullScreenApplied = FullScreenOption;
    MusicOn = true;
    AddInfo.clear();
    PlayerName.clear();
    ResetHighScores();
    Score = 0;
    SetCaption("Kestrun");
    Application.Title = "Kestrun";
    // The race pictures wait for the first game.
    RaceImagesPending = true;
    ClearKeysReleased();
    // Without the menu pictures there is nothing to show.
    if (!OmegaImageList1.LoadFromFile("Data\\data1.oil")) {
        ShowMessage("Kestrun cannot start: the menu pictures \"Data\\data1.oil\" could not be read ("
                    + OmegaImageList1.LastError + ").");
        return false;
    }
    // From here on the GUI takes the window's mouse and keyboard messages.
    OmegaGUI1.Activate();
    // The screen, windowed, at the form's client size.
    OmegaScreen1.Width = ClientWidth;
    OmegaScreen1.Height = ClientHeight;
    if (!OmegaScreen1.Initialize(*this)) {
        ShowMessage("Kestrun cannot start: the screen could not be set up (" + OmegaScreen1.LastError + ").");
        return false;
    }
    // The screen hands its bitmap fonts the new device.
    OmegaBitmapFont1.Initialize();
    OmegaImageList1.CreateTextures(OmegaScreen1);
    FEditActive = false;
    InitVehicleTypes();
    // The one GUI list of every menu screen.
    FGUIList = new TOmegaGUIList(OmegaGUI1);
    OmegaScreen1.SetLinearFilter(true);
    // The game's own pointer; the system's is hidden over the screen.
    Cursor = new TCursor(OmegaSprite1);
    // The settings file may switch to full screen at once.
    if (paths::FileExists("Config.cfg"))
        ReadConfig();
    OmegaFont1.Set("Arial", 30, true, 255, 255, 255);
    StateTicks = 0;
    Sound3D.PrepareAudioPaths();
    // The exit screen, from "wdata\config.ini".
    ShareScreen = new TShareScreen();
    ShareScreen->LoadConfig();
    // Advertising: on unless "game1.ini" is missing or faulty, or the library
    // does not start.
    AdsOn = true;
    LoadAdConfig();
    if (AdsOn) {
        TAdLibrary& library = AdLibrary();
        if (!library.InitializeEgoset(FAdInitParam1.c_str(), FAdInitParam2.c_str(), 800, 600, 0)) {
            AdsOn = false;
        } else {
            EgosetService = library.GetEgosetService();
            if (EgosetService == 0) {
                AdsOn = false;
            } else {
                library.SetPreDownloadFunction(AdPreDownload);
                library.SetDownloadCompleteFunction(AdDownloadComplete);
            }
        }
        // Whether or not the library started. The reader holds the rate to
        // 1 to 1000 a second, so the interval is at least 1 ms.
        ReklamaTimer.SetInterval(static_cast<int>(text::RoundHalfEven(1000.0 / FAdFrameRate)));
    }
    // The between-races credit starts empty.
    FAdCredit = 0.0;
    ScoreServiceSettings = LoadScoreServiceSettings();
    return true;
}

void TForm1::FormShow()
{
    OmegaTimer1.SetEnabled(true);
    EnterState(gsLogo);
}

void TForm1::OmegaTimer1Timer()
{
    StateFrame(GameState);
}

// ---- Keyboard ----

void TForm1::FormKeyDown(int key)
{
    if (key >= 0 && key < static_cast<int>(KeysDown.size()))
        KeysDown[static_cast<size_t>(key)] = true;
}

void TForm1::FormKeyUp(int key)
{
    if (key >= 0 && key < static_cast<int>(KeysDown.size())) {
        KeysReleased[static_cast<size_t>(key)] = true;
        KeysDown[static_cast<size_t>(key)] = false;
    }
}

// Held keys get no key-up once another window has the keyboard.
void TForm1::FormFocusLost()
{
    ClearKeysDown();
}

// ---- Closing ----

void TForm1::FormCloseQuery(bool& canClose)
{
    canClose = GameState == gsExitScreen && ShareScreen && ShareScreen->Countdown == 0;
}

void TForm1::FormDestroy()
{
    for (const char* name : {"losemusic", "gamemusic", "menumusic"})
        if (TModuleListItem* module = Sound3D.FindModule(name))
            module->Unload();
    OpenPlayShortcut();
}

// ---- Sounds ----

void TForm1::PlaySound(const std::string& name)
{
    if (TSoundListItem* sound = Sound3D.FindSound(name))
        sound->Play();
}

void TForm1::PlayMusic(const std::string& name)
{
    if (TModuleListItem* module = Sound3D.FindModule(name))
        module->Play();
}

void TForm1::StopMusic(const std::string& name)
{
    if (TModuleListItem* module = Sound3D.FindModule(name))
        module->Stop();
}

// ---- Program entry ----

int RunKestrun()
{
    if (!Application.Initialize()) {
        ShowMessage("Kestrun cannot start: " + Application.LastError);
        return 1;
    }
    Application.Title = "Kestrun";
    auto form = std::make_unique<TForm1>();
    if (!form->FormCreate())
        return 1;
    form->Show();
    Application.Run();
    return 0;
}
