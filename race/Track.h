#pragma once
// The generated track, its lane table and the waypoints along it.
#include "race/GameTypes.h"

// Writes the lane offsets per piece type.
void InitLaneTable(TLaneOffsets& laneOffsets);
void InitLaneTable();                       // the form's FLaneOffsets

// Piece types, zones and Count of a new track from the level's parameters
// (track length, shortest and longest segment, scenery zone).
void GenerateTrack(TTrackLayout& track, int trackLength, int minSegment, int maxSegment,
                   int sceneryZone);
// The closing transition and the twenty-piece one-lane finishing straight.
void AppendFinishStraight(TTrackLayout& track, int sceneryZone);
// The road axis geometry per piece type.
void InitPieceGeometry(TTrackLayout& track);
void InitPieceGeometry();                   // the unit's Track

// Fills the waypoints from the track and the placement point of piece 0
// (axis X and bottom edge Y); returns the waypoint count.
int BuildWaypoints(const TTrackLayout& track, double startX, double startY,
                   TWaypointList& waypoints);
void BuildWaypoints();                      // Track, FStartX/FStartY -> FWaypoints, FWaypointCount

// Index of the waypoint nearest in Y, 1 .. count - 1 (ties keep the lower one).
int NearestWaypoint(const TWaypointList& waypoints, int waypointCount, double Y);
int NearestWaypoint(double Y);              // the form's waypoints

void AddScrollToWaypoints(TWaypointList& waypoints, int waypointCount, double scrollX,
                          double scrollY, double knockX, double knockY);
void AddScrollToWaypoints();                // the form's waypoints by the bike's scroll and knock
