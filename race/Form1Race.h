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
    // ---- end Race flow ----

    // ---- Road and bike ----
    // ---- end Road and bike ----
