#pragma once
// Types the race shares with the form (track, waypoints, vehicle table).
#include <array>
#include <cstddef>
#include <cstdint>

// Room in the track tables. The longest track the levels reach (length 250)
// has 272 pieces, and its waypoints read piece types up to Count + 7 = 278;
// the rest is margin.
constexpr int MaxTrackPieces = 300;       // Types[0 .. MaxTrackPieces - 1]
// The generator keeps the track this short, so Count + 8 waypoints still fit.
constexpr int MaxTrackLength = MaxTrackPieces - 29;
constexpr int MaxWaypoints = MaxTrackPieces;   // FWaypoints[1 .. MaxWaypoints]
constexpr int PieceTypeCount = 7;
constexpr int VehicleTypeCount = 8;

// X of the road axis measured from the left edge of a piece's picture.
struct TPieceGeometry {
    int Bottom = 0;
    int Top = 0;
};

struct TTrackLayout {
    int Count = 0;                                       // index of the last piece
    std::array<uint8_t, MaxTrackPieces> Types{};         // piece k: Types[k]
    std::array<uint8_t, MaxTrackPieces + 4> Zones{};     // piece k: Zones[k + 1]
    std::array<TPieceGeometry, PieceTypeCount> Geometry{};

    // The piece type at index i; past the end of the tables the road is a
    // one-lane straight.
    int TypeAt(int i) const {
        return (i >= 0 && i < MaxTrackPieces) ? Types[static_cast<size_t>(i)] : 0;
    }
    int ZoneAt(int i) const {
        return (i >= 0 && i < static_cast<int>(Zones.size())) ? Zones[static_cast<size_t>(i)] : 0;
    }
    // Top - Bottom of a piece type: how far the axis moves over the piece.
    int AxisShift(int pieceType) const {
        if (pieceType < 0 || pieceType >= PieceTypeCount) return 0;
        const TPieceGeometry& g = Geometry[static_cast<size_t>(pieceType)];
        return g.Top - g.Bottom;
    }
};

// The race's track record, rewritten by every race set-up.
extern TTrackLayout Track;

struct TWaypoint {
    double X = 0, Y = 0;      // screen position, moved with the world
    int PieceType = 0;        // column of FLaneOffsets used by whoever aims here
};
using TWaypointList = std::array<TWaypoint, MaxWaypoints + 1>;   // index 0 unused

// Lane offsets from the road axis, [row][piece type]: rows 0..3 the four
// opponent lanes (0, 1 right of the axis; 2, 3 left), 4 the right road edge,
// 5 the left one. Columns 7..10 are spare.
constexpr int LaneRowCount = 6;
constexpr int LaneColumnCount = 11;
using TLaneOffsets = std::array<std::array<int, LaneColumnCount>, LaneRowCount>;

struct TVehicleType {
    double MaxSpeed = 0;
    double Accel = 0;
    double TurnRate = 0;
    double Grip = 0;
};
using TVehicleTypes = std::array<TVehicleType, VehicleTypeCount>;   // by kind + 1
