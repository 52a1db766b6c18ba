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

    // Profiles
    int FProfileCount = 0;
    int FCurrentProfile = 0;
    std::array<TProfile, 10> FProfiles{};

    // Main menu, help, exit question
    void EnterMainMenu(); void MainMenuFrame(); void LeaveMainMenu();
    void EnterHelp(); void HelpFrame(); void LeaveHelp();
    void EnterExitGame(); void ExitGameFrame(); void LeaveExitGame();
    // Options
    void EnterOptions(); void OptionsFrame(); void LeaveOptions();
    // High scores
    void EnterHighScores(); void HighScoresFrame(); void LeaveHighScores();
    void EnterClearHighScores(); void ClearHighScoresFrame(); void LeaveClearHighScores();
    // Profiles
    void EnterFirstProfile(); void FirstProfileFrame(); void LeaveFirstProfile();
    void EnterAddProfile(); void AddProfileFrame(); void LeaveAddProfile();
    void EnterProfileList(); void ProfileListFrame(); void LeaveProfileList();
    void EnterDeleteProfile(); void DeleteProfileFrame(); void LeaveDeleteProfile();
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
    // Advertising zones (stand-in until the zones are built)
    void AdZoneFrame(); void LeaveAdZone();
