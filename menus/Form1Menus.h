// Members of TForm1 that the menus and services own; included inside the class.

    // Shared by every screen
    TOmegaGUIList* FGUIList = nullptr;
    std::array<TOmegaButton*, 8> FButtons{};
    TOmegaEdit* FEdit = nullptr;
    bool FEditActive = false;
    TMenuScreen* FMenuScreen = nullptr;
    TMenuScreen* FClearHighScoresScreen = nullptr;
    TGameMenuScreen* FOverlayScreen = nullptr;
    TLight* FMenuLight1 = nullptr;
    TLight* FMenuLight2 = nullptr;
    TChooseLine* FChooseLine = nullptr;
    int FMenuLine = 0;
    int FHelpPage = 0;

    // ---- Screen foundations ----
    // A screen's buttons table: one row per button in creation order (the
    // FButtons index); the handler is a member of the form or any callable.
    using TClickHandler = void (TForm1::*)();
    struct TButtonRow {
        std::string Picture;
        int X = 0, Y = 0;
        TClickHandler Method = nullptr;
        std::function<void()> Func;
        TButtonRow(std::string picture, int x, int y, TClickHandler method)
            : Picture(std::move(picture)), X(x), Y(y), Method(method) {}
        TButtonRow(std::string picture, int x, int y, std::function<void()> func)
            : Picture(std::move(picture)), X(x), Y(y), Func(std::move(func)) {}
    };
    // GUI builder steps, in the order a builder takes them.
    void BeginGUIBuild();                                          // forget the old hover
    TOmegaButton* AddGUIButton(TOmegaImageList& list, const TButtonRow& row);
    void AddGUIButtons(TOmegaImageList& list, std::initializer_list<TButtonRow> rows);
    // Rebuilds OmegaBitmapFont1 ("Verdana" at fontSize, dark blue) and adds the
    // text field with picture `picture` of OmegaImageList1 into FEdit.
    TOmegaEdit* AddGUIEdit(const std::string& picture, int x, int y, int fontSize);
    void EndGUIBuild();                                            // hover from the resting pointer
    // The whole builder of a screen that has only buttons.
    void BuildGUI(TOmegaImageList& list, std::initializer_list<TButtonRow> rows);
    int FButtonCount = 0;
    void EditClick();
    // The text field's caret blink, once per frame (CaretTicks).
    void CaretBlink();
    // A released Escape leaves `from` for `to` with the back click; true if it did.
    bool EscapeBack(int from, int to);

    // Where a menu frame runs the sprite engine's move pass.
    enum TMovePass { mpBeforeDraw, mpAfterDraw, mpAfterGUI };
    struct TMenuFrameStyle {
        std::string Background = "undermenu";   // of OmegaImageList1
        int Tile = 0;
        TMovePass MovePass = mpBeforeDraw;
        bool FreeDeadBeforeMove = false;
        TSprite* DrawAgain = nullptr;           // drawn once more above the sprites
    };
    // Clear, background, sprites, GUI, texts, pointer, present.
    void DrawMenuFrame(const std::string& background, int tile,
                       const std::function<void()>& texts = nullptr);
    void DrawMenuFrame(const TMenuFrameStyle& style, const std::function<void()>& texts = nullptr);
    // The race stands still behind an overlay, unless MoveRace (time's up before its picture).
    struct TOverlayFrameStyle {
        bool MoveRace = false;
        bool DrawUnderMenu = true;
    };
    void DrawOverlayFrame(const std::function<void()>& texts = nullptr);
    void DrawOverlayFrame(const TOverlayFrameStyle& style, const std::function<void()>& texts = nullptr);
    // Common leave steps: clear the GUI list, the screen picture dead, free dead
    // sprites; the field no longer points at the freed picture.
    template <class TScreen> void LeaveScreen(TScreen*& screen) {
        LeaveScreenSprite(screen);
        screen = nullptr;
    }
    void LeaveScreenSprite(TSprite* screen);
    // A yes/no question: one picture with a yes and a no button over the menu
    // background; Escape and "no" go back to the screen that asked. Each
    // question keeps its own picture, buttons, frame and enter steps here.
    struct TQuestionScreen {
        TGameState State{};
        TGameState BackState{};                    // where Escape and "no" lead
        TMenuScreen* TForm1::*Screen = nullptr;    // the field that holds the picture
        std::string Picture, SpriteName;
        int Z = 0;
        TButtonRow Yes, No;                        // handlers given as methods
        TMenuFrameStyle Frame;                     // DrawAgain stays unset: see DrawPictureAgain
        bool DrawPictureAgain = false;             // the picture once more above the sprites
        bool EnterAnswersYes = false;              // a released Enter clicks yes
        bool MoveOnEnter = false;                  // one move pass once the picture is there
        bool ResetTicks = false;                   // StateTicks := 0 on entering
    };
    // Keys, state, the fonts the question's texts need, its buttons, its picture.
    void EnterQuestion(const TQuestionScreen& q, const std::function<void()>& setUpFonts = nullptr);
    void BuildQuestionGUI(const TQuestionScreen& q);
    // Escape back (and Enter for yes where it answers); else the question's frame.
    void QuestionFrame(const TQuestionScreen& q, const std::function<void()>& texts = nullptr);
    void LeaveQuestion(const TQuestionScreen& q);
    // Leave the question, "check", back to the screen that asked.
    void AnswerQuestion(const TQuestionScreen& q);
    // Interface sounds: every button "check", Escape and the pause keys "check2".
    void PlayCheck();
    void PlayCheck2();
    // ---- end Screen foundations ----

    // Profile slots
    int FProfileCount = 0;
    int FCurrentProfile = 0;
    std::array<TProfile, 10> FProfiles{};

    // Main menu, help, exit question
    void EnterMainMenu(); void MainMenuFrame(); void LeaveMainMenu();
    void EnterHelp(); void HelpFrame(); void LeaveHelp();
    void EnterExitGame(); void ExitGameFrame(); void LeaveExitGame();
    void BuildMainMenuGUI(); void BuildHelpGUI(); void BuildExitGameGUI();
    void MainOptionsClick(); void MainHighScoresClick(); void MainHelpClick();
    void MainMoreGamesClick(); void MainExitClick(); void MainWebsiteClick();
    void MainProfileListClick();
    void HelpBackClick(); void HelpNextClick(); void HelpPrevClick();
    void ExitGameYesClick(); void ExitGameNoClick();
    // The glints are drawn once more above the GUI on the main menu and the exit question.
    void DrawMenuLightsAgain();
    // Options
    void EnterOptions(); void OptionsFrame(); void LeaveOptions();
    void BuildOptionsGUI();
    void OptionsApplyClick(); void OptionsCancelClick();
    void FullScreenToggleClick(); void MusicToggleClick();
    void VolumeDownClick(); void VolumeUpClick();
    // Sets every sound's volume from VolumeStep.
    void ApplyVolumeStep();
    // The music as it was on entering: started or stopped again where a toggle changed it.
    void RestoreSavedMusic();
    // Puts back the values the options screen was entered with.
    void RestoreSavedOptions();
    TOmegaScrollBar* FVolumeBar = nullptr;
    int SavedVolume = 0;
    bool SavedMusicOn = true, SavedFullScreen = false;
    std::string SavedAddInfo;
    // High scores
    void EnterHighScores(); void HighScoresFrame(); void LeaveHighScores();
    void EnterClearHighScores(); void ClearHighScoresFrame(); void LeaveClearHighScores();
    void BuildHighScoresGUI(); void BuildClearHighScoresGUI();
    void HighScoresClearClick(); void HighScoresWebClick(); void HighScoresBackClick();
    void ClearHighScoresYesClick(); void ClearHighScoresNoClick();
    void DrawHighScores();
    // Profiles
    void EnterFirstProfile(); void FirstProfileFrame(); void LeaveFirstProfile();
    void EnterAddProfile(); void AddProfileFrame(); void LeaveAddProfile();
    void EnterProfileList(); void ProfileListFrame(); void LeaveProfileList();
    void EnterDeleteProfile(); void DeleteProfileFrame(); void LeaveDeleteProfile();
    void BuildFirstProfileGUI(); void BuildAddProfileGUI();
    void BuildProfileListGUI(); void BuildDeleteProfileGUI();
    void FirstProfileAddClick(); void AddProfileClick();
    void ProfileListUpClick(); void ProfileListDownClick(); void ProfileListAddClick();
    void ProfileListDeleteClick(); void ProfileListBackClick(); void ProfileListSelectClick();
    void DeleteProfileYesClick(); void DeleteProfileNoClick();
    void DrawProfileList();
    // A button that is not available is disabled and hidden, and tile 2 of its picture drawn in its place.
    void SetButtonAvailable(int index, const std::string& picture, bool available);
    // Online score service: the version request, then the score record.
    void CheckVersionAndSendScore();
    // Race overlays
    void EnterExitRaceMenu(); void ExitRaceMenuFrame(); void LeaveExitRaceMenu();
    void EnterPause(); void PauseFrame(); void LeavePause();
    void EnterTimesUp(); void TimesUpFrame(); void LeaveTimesUp();
    void EnterGameOver(); void GameOverFrame(); void LeaveGameOver();
    // Race results
    void EnterRaceOver(); void RaceOverFrame(); void LeaveRaceOver();
    void EnterYourScore(); void YourScoreFrame(); void LeaveYourScore();
    void EnterSendScore(); void SendScoreFrame(); void LeaveSendScore();
    void DrawRaceCounters();
    // Advertising zones (state 29)
    void AdZoneFrame(); void LeaveAdZone();
    void BuildAdPictures();
    void DrawAdPointer(double dw, double dh);
    void WaitGraphicsTimerTimer();
    void TimerShowReklamaTimer();
    void ReklamaTimerTimer();
    // FormMouseDown in state 29.
    void AdZoneMouseDown(TMouseButton button, int x, int y);
    // The advertisement's drawn size (0 x 0 before its picture is loaded).
    void AdDrawnSize(double& dw, double& dh) const;
    bool InsideDrawnAd(double x, double y, double dw, double dh) const;
