/*
 * Lays out the road as a list of piece types and derives from it the waypoints that run up its
 * axis. GenerateTrack fills the types, AppendFinishStraight lengthens them, and BuildWaypoints
 * needs the final Count and the piece geometry, so they depend on that order. Waypoints are screen
 * positions and must be shifted along with the world. The short overloads work on the shared Track
 * and Form1.
 */
#include "race/Track.h"

#include <algorithm>
#include <cmath>

#include "race/TPlayer.h"
#include "shell/Unit_pr.h"

TTrackLayout Track;

void InitLaneTable(TLaneOffsets& laneOffsets) {
    static constexpr int Offsets[LaneRowCount][PieceTypeCount] = {
        {42, 60, 167, 45, 45, 40, 60},              // lane, right, inner
        {42, 170, 250, 85, 85, 110, 100},           // lane, right, outer
        {-42, -60, -167, -45, -45, -40, -60},       // lane, left, inner
        {-42, -170, -250, -85, -85, -110, -100},    // lane, left, outer
        {160, 290, 360, 290, 290, 360, 360},        // right edge
        {-160, -290, -360, -290, -290, -360, -360}, // left edge
    };
    for (int row = 0; row < LaneRowCount; ++row)
        for (int type = 0; type < PieceTypeCount; ++type)
            laneOffsets[row][type] = Offsets[row][type];
}

void InitLaneTable() { InitLaneTable(Form1->FLaneOffsets); }

void GenerateTrack(TTrackLayout& track, int trackLength, int minSegment, int maxSegment,
                   int sceneryZone) {
    const int L = std::clamp(trackLength, 0, MaxTrackLength);
    // Whatever lies past this road's end reads as a one-lane straight, not as
    // what a longer track before it left there.
    track.Types.fill(0);
    track.Zones.fill(0);

    int s = 0;      // 0 one lane, 1 two lanes, 2 three lanes
    int run = 0;
    int n = 0;
    for (int i = 0; i <= L; ++i) {
        // Each run opens with a transition piece, piece 0 included because run and n both start at
        // 0, and the road narrows to one lane before it widens again. n counts the transition too:
        // limits of 3 and 6 give n 5..7, so a full run has 4..6 straights.
        if (run == n) {
            if (s == 0) {
                s = Random(2) + 1;
                track.Types[i] = s == 1 ? 3 : 5;
            } else {
                track.Types[i] = s == 1 ? 4 : 6;
                s = 0;
            }
            run = 0;
            n = Random(maxSegment - minSegment) + minSegment + 2;
        } else {
            track.Types[i] = static_cast<uint8_t>(s);
        }
        ++run;
    }
    for (int k = 1; k <= L; ++k) track.Zones[k] = static_cast<uint8_t>(sceneryZone);
    track.Count = L;
}

void AppendFinishStraight(TTrackLayout& track, int sceneryZone) {
    const int c = std::clamp(track.Count, 0, MaxTrackLength);
    // The finish needs one lane. Types 1 and 3 end two lanes wide, 2 and 5 three lanes, so each
    // gets its narrowing piece; the others already end in one.
    const int t = track.Types[c];
    if (t == 1 || t == 3)
        track.Types[c + 1] = 4;
    else if (t == 2 || t == 5)
        track.Types[c + 1] = 6;
    else
        track.Types[c + 1] = 0;
    for (int j = 1; j <= 20; ++j) track.Types[c + 1 + j] = 0;
    // One zone entry more than Count, because TRoadPart reads the entry after its own index.
    for (int k = c + 1; k <= c + 22; ++k) track.Zones[k] = static_cast<uint8_t>(sceneryZone);
    track.Count = c + 21;
}

void InitPieceGeometry(TTrackLayout& track) {
    static constexpr TPieceGeometry Geometry[PieceTypeCount] = {
        {142, 142}, {275, 275}, {347, 347}, {277, 275}, {275, 277}, {349, 347}, {347, 349},
    };
    for (int t = 0; t < PieceTypeCount; ++t) track.Geometry[t] = Geometry[t];
}

void InitPieceGeometry() { InitPieceGeometry(Track); }

int BuildWaypoints(const TTrackLayout& track, double startX, double startY,
                   TWaypointList& waypoints) {
    // Leaves room for the eight waypoints added after the loop.
    const int count = std::clamp(track.Count, 0, MaxWaypoints - 8);
    double x = startX;
    double y = startY - 150;     // the middle height of piece 0
    for (int i = 1; i <= count; ++i) {
        // Waypoint i belongs to piece i - 1, and half the axis shift puts it on the middle of the
        // slant. A startY of 600 puts waypoint 1 at 450 and waypoint 2 at 150.
        const int t = track.TypeAt(i - 1);
        const int d = track.AxisShift(t);
        waypoints[i] = TWaypoint{x + d / 2.0, y, t};
        y -= 300;
        x += d;
    }
    // The last piece's waypoint and seven more up the final straight.
    for (int i = count + 1; i <= count + 8; ++i) {
        waypoints[i] = TWaypoint{x, y, track.TypeAt(i - 1)};
        y -= 300;
    }
    return count + 8;
}

void BuildWaypoints() {
    TForm1& f = *Form1;
    f.FWaypointCount = BuildWaypoints(Track, f.FStartX, f.FStartY, f.FWaypoints);
}

// Compares heights only and leaves out the last waypoint; a tie keeps the lower index. Entry 1 is
// read even when the count is 0, and the result is then 1.
int NearestWaypoint(const TWaypointList& waypoints, int waypointCount, double Y) {
    const int last = std::min(waypointCount, MaxWaypoints);
    double best = std::fabs(Y - waypoints[1].Y);
    int result = 1;
    for (int k = 2; k <= last - 1; ++k) {
        const double d = std::fabs(Y - waypoints[k].Y);
        if (d < best) {
            best = d;
            result = k;
        }
    }
    return result;
}

int NearestWaypoint(double Y) {
    return NearestWaypoint(Form1->FWaypoints, Form1->FWaypointCount, Y);
}

// Meant for one call a frame, since the shift is added to the stored positions.
void AddScrollToWaypoints(TWaypointList& waypoints, int waypointCount, double scrollX,
                          double scrollY, double knockX, double knockY) {
    const int last = std::min(waypointCount, MaxWaypoints);
    for (int i = 1; i <= last; ++i) {
        TWaypoint& w = waypoints[i];
        w.X += scrollX;
        w.Y += scrollY;
        w.X += knockX;
        w.Y += knockY;
    }
}

void AddScrollToWaypoints() {
    TForm1& f = *Form1;
    if (!f.FPlayer) return;
    const TPlayer& p = *f.FPlayer;
    AddScrollToWaypoints(f.FWaypoints, f.FWaypointCount, p.ScrollX, p.ScrollY, p.KnockX, p.KnockY);
}
