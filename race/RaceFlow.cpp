#include <cmath>
#include <string>

#include "menus/MenuDecorations.h"
#include "menus/MenuScreens.h"
#include "race/Dashboard.h"
#include "race/Geometry.h"
#include "race/TCarTen.h"
#include "race/TEnemyCar.h"
#include "race/TPlayer.h"
#include "race/Track.h"
#include "shell/Unit_pr.h"

// ---- A new game ----

void TForm1::MainStartGameClick()
{
    ClearKeysReleased();
    if (MusicOn) {
        StopMusic("menumusic");
        PlayMusic("gamemusic");
    }
    LeaveState(gsMainMenu);
    if (FMenuLight1) FMenuLight1->Dead();
    if (FMenuLight2) FMenuLight2->Dead();
    FMenuLight1 = nullptr;
    FMenuLight2 = nullptr;
    OmegaSprite1.Dead();

    if (RaceImagesPending) {
        // The race pictures take a moment: show that they are coming.
        OmegaScreen1.Clear(0, 0, 0);
        OmegaScreen1.BeginScene();
        if (TImageListItem* back = OmegaImageList1.Find("undermenu"))
            back->DrawEx(OmegaScreen1, 0, 0, 0);
        if (TImageListItem* loading = OmegaImageList1.Find("loading"))
            loading->DrawEx(OmegaScreen1, 602, 534, 0);
        OmegaScreen1.EndScene();
        if (!GameImageList.LoadFromFile("Data\\data2.oil")) {
            // Without the race pictures there is no race: say why and stay in the menus.
            ShowMessage("Can't load the race pictures: " + GameImageList.LastError);
            if (MusicOn) {
                StopMusic("gamemusic");
                PlayMusic("menumusic");
            }
            EnterState(gsMainMenu);
            return;
        }
        GameImageList.CreateTextures(OmegaScreen1);
        RaceImagesPending = false;
    }

    SetNewGameValues();
    EnterState(gsRace);
}

// ---- The race state ----

void TForm1::EnterRace()
{
    ClearKeysReleased();
    OmegaFont1.Set("Arial", 30, true, 0, 98, 160);
    OmegaFont2.Set("Tahoma", 7, true, 20, 20, 20);
    OmegaFont3.Set("Arial", 12, true, 255, 0, 0);
    GameState = gsRace;
    SetupRace();
    FPlayer->Health = 100;
    FPlayerWrecked = false;
    StateTicks = 0;
    if (Cursor) Cursor->Visible = false;
}

// Draws a text horizontally centred on x = 400.
static void TextOutCentred(TOmegaFont& font, int y, const std::string& text)
{
    font.TextOut(400 - font.TextWidth(text) / 2, y, text);
}

// Counts the frames after the finish line; 150 frames after the crossing the race is over.
// True when it has entered the race-over overlay.
static bool FinishWait(TForm1& f)
{
    if (!f.FRaceFinished) return false;
    if (f.FinishTicks == 150) {
        f.RaceTimer.SetEnabled(false);
        f.EnterState(gsRaceOver);
        return true;
    }
    f.FinishTicks += 1;
    return false;
}

// Escape opens the in-race menu, F1 or P the pause. True when one of them was entered.
static bool OverlayKeys(TForm1& f)
{
    if (KeysReleased[vk::Escape]) {
        KeysReleased[vk::Escape] = false;
        f.PlaySound("check2");
        f.EnterState(gsExitRaceMenu);
        return true;
    }
    if (KeysReleased[vk::F1] || KeysReleased[vk::P]) {
        f.PlaySound("check2");
        KeysReleased[vk::F1] = false;
        KeysReleased[vk::P] = false;
        f.EnterState(gsPause);
        return true;
    }
    return false;
}

// The end that race and crash frames share: the counters, the waypoints'
// scroll, the finish wait, the end of the scene and the overlay keys. True
// when another state was entered: nothing of the frame may act on the race then.
static bool EndRaceFrame(TForm1& f)
{
    f.DrawRaceCounters();
    AddScrollToWaypoints();
    const bool over = FinishWait(f);
    f.OmegaScreen1.EndScene();
    if (over) return true;
    return OverlayKeys(f);
}

void TForm1::RaceFrame()
{
    EnemySpawnTick();

    OmegaScreen1.Clear(0, 0, 0);
    OmegaSprite1.Dead();
    OmegaScreen1.BeginScene();
    // In the race the sprites are drawn before they move.
    OmegaSprite1.Draw();
    OmegaSprite1.Move(0);

    // The start countdown.
    if (StateTicks == 100) new TWords(OmegaSprite1, 0);
    if (StateTicks == 200) new TWords(OmegaSprite1, 1);
    if (StateTicks == 300) new TWords(OmegaSprite1, 2);
    if (StateTicks > 0 && StateTicks < 100)
        TextOutCentred(OmegaFont1, 245, "Уровень " + std::to_string(Level));
    if (StateTicks == 300) {
        FPlayer->Racing = true;
        RaceTimer.SetEnabled(true);
    }
    if (StateTicks < 331) StateTicks += 1;

    if (FPlayer->BackDistance < -300 && FPlayer->BackSpeed > 0)
        TextOutCentred(OmegaFont3, 290, "Wrong way!");

    if (EndRaceFrame(*this)) return;
    if (KeysReleased[vk::H] || KeysReleased[vk::Numpad8]) {
        KeysReleased[vk::H] = false;
        KeysReleased[vk::Numpad8] = false;
        PlaySound("horn");
    }

    // Fell behind: 1000 px back down the road puts the bike back one waypoint, no life lost.
    if (FPlayer->BackDistance < -1000) {
        FPlayer->Heading = -90;
        FPlayer->Direction = -90;
        FPlayer->Speed = 0;
        FPlayer->Waypoint = FPlayer->Waypoint > 1 ? FPlayer->Waypoint - 1 : 1;
        if (FPlayer->Waypoint > FWaypointCount) FPlayer->Waypoint = FWaypointCount;
        const int lane = Random(3);
        if (FPlayer->Waypoint >= 1) {
            const TWaypoint w = FWaypoints[FPlayer->Waypoint];
            ShiftWorld(FPlayer->X - (FLaneOffsets[lane][w.PieceType] + w.X), FPlayer->Y - w.Y);
        }
        FPlayerWrecked = false;
        FPlayer->Racing = true;
        FPlayer->StartInvulnerability();
        FPlayer->BackDistance = 0;
    }

    if (FPlayerWrecked) EnterCrash();
}

void TForm1::LeaveRace()
{
    // The next race's bars take their pictures' whole width again.
    if (FPlayer) {
        if (FPlayer->HealthBar && FPlayer->HealthBar->Image)
            FPlayer->HealthBar->Image->TileWidth = static_cast<int>(FPlayer->HealthBar->FullWidth + 1);
        if (FPlayer->FuelBar && FPlayer->FuelBar->Image)
            FPlayer->FuelBar->Image->TileWidth = static_cast<int>(FPlayer->FuelBar->FullWidth + 1);
    }

    static const char* const spared[] = {"cursor", "healthbar", "fuelbar", "enemycar", "shadow", "player"};
    for (TSprite* s : OmegaSprite1.Sprites()) {
        bool keep = false;
        for (const char* name : spared) keep = keep || s->Name == name;
        if (!keep) s->Dead();
    }
    if (FPlayer) {
        if (FPlayer->Shadow) FPlayer->Shadow->Dead();
        if (FPlayer->HealthBar) FPlayer->HealthBar->Dead();
        if (FPlayer->FuelBar) FPlayer->FuelBar->Dead();
        FPlayer->Dead();
    }
    for (int i = 0; i < static_cast<int>(FEnemies.size()); ++i)
        if (FEnemySlotUsed[i] && FEnemies[i]) FEnemies[i]->Remove();

    OmegaSprite1.Dead();
    FPlayer = nullptr;
    FLastPiece = nullptr;
    // Nothing of the race outlives it.
    FEnemies.fill(nullptr);
    FEnemySlotUsed.fill(false);
    FEnemyCount = 0;
    FEnemyLines = nullptr;
    FOverlayScreen = nullptr;
}

// ---- The crash state ----

void TForm1::EnterCrash()
{
    GameState = gsCrash;
    FPlayer->Racing = false;
    FPlayer->Health = 1;
    StateTicks = 0;
    FPlayer->FallTicks = 0;
    // A wall crashes an invulnerable bike too. The fall is shown steadily,
    // caught in the blink or not; the protection runs its course (TPlayer).
    FPlayer->Fallen = true;
    FPlayer->Visible = true;
    if (FPlayer->Shadow) FPlayer->Shadow->Visible = false;
    PlaySound("death");
    // The fall keeps the bike's box: only the picture changes.
    if (TImageListItem* fall = GameImageList.Find("biker_fall")) FPlayer->Image = fall;
    FPlayer->PatternIndex = 3;
    if (Random(100) > 50) FPlayer->MirrorX = true;
}

void TForm1::CrashFrame()
{
    OmegaScreen1.Clear(0, 0, 0);
    OmegaSprite1.Dead();
    OmegaScreen1.BeginScene();
    OmegaSprite1.Draw();
    OmegaSprite1.Move(0);

    // The fall: tiles 4 to 9, one every 7 frames.
    if (FPlayer->PatternIndex < 9) {
        if (FPlayer->FallTicks % 8 == 0) {
            FPlayer->PatternIndex += 1;
            FPlayer->FallTicks = 1;
        }
        FPlayer->FallTicks += 1;
    }
    if (StateTicks < 201) StateTicks += 1;

    if (EndRaceFrame(*this)) return;

    // The crash ends on its 200th frame; a pause or the in-race menu opened on
    // that frame leaves the end to the first crash frame after the resume.
    if (StateTicks < 200) return;
    if (Lives <= 1) {
        EnterGameOver();
        return;
    }

    // Back on the road: at the waypoint two before the nearest one, in a random lane.
    const int lane = Random(4);
    double best = 1000000;
    int nearest = 1;
    for (int k = 1; k <= FWaypointCount; ++k) {
        const TWaypoint& w = FWaypoints[k];
        const double dx = FLaneOffsets[lane][w.PieceType] + w.X - FPlayer->X;
        const double dy = w.Y - FPlayer->Y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    if (nearest < 3) nearest = 3;

    LeaveState(gsCrash);
    FPlayer->Heading = -90;
    FPlayer->Direction = -90;
    FPlayer->Speed = 0;
    FPlayer->Health = 100;
    const TWaypoint w = FWaypoints[nearest - 2];
    ShiftWorld(FPlayer->X - (FLaneOffsets[lane][w.PieceType] + w.X), FPlayer->Y - w.Y);
    Lives -= 1;
    FPlayerWrecked = false;
    FPlayer->Racing = true;
    FPlayer->StartInvulnerability();
    // The start countdown does not run again.
    StateTicks = 301;
    GameState = gsRace;
}

void TForm1::LeaveCrash()
{
    FPlayer->Fallen = false;
    FPlayer->Image = GameImageList.Find("biker1");
    if (FPlayer->Shadow) FPlayer->Shadow->Visible = true;
    FPlayer->PatternIndex = 3;
    FPlayer->MirrorX = false;
}
