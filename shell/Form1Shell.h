// Members of TForm1 that the game shell owns; included inside the class.
// (logo, settings file, advertising configuration, exit screen, links)

    // Logo
    void EnterLogo();
    void LogoFrame();
    void LeaveLogo();

    // Exit screen
    void EnterExitScreen();
    void ExitScreenFrame();

    // Shortcut links
    void OpenUrl(const std::string& url);

    // Settings file ("Config.cfg"): read at start-up, written whole by SaveConfig.
    void ReadConfig();
    void SaveConfig();

    // Advertising zones: 0 start-up, 1 exit, 2 between races.
    int FAdZone = 0;
    void EnterAdZone(int zone);
    // The screen that follows the current zone.
    void ContinueAfterAdZone();

    // Advertising configuration ("game1.ini")
    int FAdWaitTime = 0, FAdShowTimeStart = 0, FAdShowTimeRace = 0, FAdShowTimeExit = 0;
    double FAdFrequency = 0.0;
    int FAdFrameRate = 0;
    std::string FAdInitParam1, FAdInitParam2;
    std::string FAdZoneNameStart, FAdZoneNameRace, FAdZoneNameExit;
    std::string FAdNameStart, FAdNameRace, FAdNameExit;
    std::string FAdFileName, FAdBackdropFile;
    int FAdFrameMargin = 0;
    int FAdFrameColor[3] = {0, 0, 0};
    int FAdBoxWidth = 0, FAdBoxHeight = 0, FAdBoxX = 0, FAdBoxY = 0;
    double FAdCredit = 0.0;
    intptr_t EgosetService = 0;
    void LoadAdConfig();
