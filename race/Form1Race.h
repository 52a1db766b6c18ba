// Members of TForm1 that the race owns; included inside the class.

    // ---- Race flow ----
    void MainStartGameClick();
    void EnterRace(); void RaceFrame(); void LeaveRace();
    void EnterCrash(); void CrashFrame(); void LeaveCrash();
    void RaceTimerTimer();

    TPlayer* FPlayer = nullptr;
    bool FPlayerWrecked = false;
    bool FRaceFinished = false;
    int FinishTicks = 0;

    // Level parameters: a new game's values, raised by AdvanceDifficulty after each race.
    int FTrackLength = 50;
    int FMinSegment = 5, FMaxSegment = 10;
    int FTimeLimitMin = 1, FTimeLimitSec = 20, FTimeLimitHundredths = 0;
    int FMaxEnemies = 3;
    int FCarSubtypeRange = 2, FArmedSubtypeRange = 1, FPoliceVariantRange = 0;
    int FCarVariantRange = 3, FTruckVariantRange = 2;
    int FKindThreshold1 = 440, FKindThreshold2 = 750, FKindThreshold3 = 900;
    int FSceneryZone = 0;
    int FBonusTier = 0;
    int FCommonBonusChance = 500;
    int FPieceBonusChance = 100;
    int FBonusPatternCount = 3;
    void SetNewGameValues();
    void AdvanceDifficulty();

    // Race clock: the time left of the running race, counted down by RaceTimer.
    int FTimeLeftMin = 0, FTimeLeftSec = 0, FTimeLeftHundredths = 0;
    int FTimeLimitTotalMs = 0;
    int FTimeLeftTotalMs = 0;       // worked out by the fuel bar
    // Whether the clock ran when the pause or the in-race menu opened: resuming restores it.
    bool FClockRanBeforeOverlay = false;
    // The state the pause or the in-race menu was opened from, the race or the
    // crash: resuming goes back to it.
    TGameState FResumeState = gsRace;

    // Race set-up
    void SetupRace();
    double FStartX = 0, FStartY = 0;
    int FPiecesCreated = 0;
    class TRoadPart* FLastPiece = nullptr;
    int FKills = 0;

    // Opponent slots and spawning
    std::array<TEnemyCar*, 20> FEnemies{};
    std::array<bool, 20> FEnemySlotUsed{};
    int FEnemyCount = 0;
    int FSpawnTimer = 0, FSpawnInterval = 200;
    class TEnemyLines* FEnemyLines = nullptr;
    void EnemySpawnTick();

    // Finish line
    void PlaceFinishLine();

    // Race overlays and results (the handlers themselves are declared with the menus)
    void BuildExitRaceMenuGUI();
    void ResumeRaceClick();
    void QuitRaceClick();
    void ResumeRaceClock();
    void RemoveTrailingPercent();
    int FRaceOverPhase = 2;
    void BuildRaceOverGUI();
    void RaceOverNextClick();
    void DrawRaceOverTexts();
    void BuildYourScoreGUI();
    void YourScoreNextClick();
    void BuildSendScoreGUI();
    void SendScoreNoClick();
    void SendScoreYesClick();
    void SendScoreAnswer(bool send);
    // ---- end Race flow ----

    // ---- Road and bike ----
    // Lane offsets per piece type, the waypoints along the road and the
    // driving values of the vehicle kinds (track: the unit's Track).
    TLaneOffsets FLaneOffsets{};
    TWaypointList FWaypoints{};
    int FWaypointCount = 0;
    TVehicleTypes FVehicleTypes{};
    // ---- end Road and bike ----
