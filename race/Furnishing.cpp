/*
 * Fixed tables, indexed by piece type, turn one road piece into a set of wall and tree sprites
 * around it. Both entry points add a row's offsets to the axis point they are given and create one
 * sprite per entry. Walls are fully determined by the table, while trees get a random turn and, on
 * type 0, a random layout per side.
 */
#include "race/Furnishing.h"

#include "race/TRoadPaint.h"
#include "race/TRoadRock.h"
#include "shell/Unit_pr.h"

namespace {

// DX runs right from the axis and DY is negative going up from the bottom edge. With the piece at
// (400, 600), the entry {+250, -75} lands at (650, 525).
struct TRockPlace {
    int DX, DY, Kind, Angle;
};

// Count must match the entries written in the row: the rest of the array is zero-filled, so a
// larger Count would put rocks on the axis itself.
struct TRockRow {
    int Count;
    TRockPlace Rocks[8];
};

// Walls along the edges and, on the three-lane pieces, the central dividers.
constexpr TRockRow RockTable[PieceTypeCount] = {
    {4, {{+250, -75, 0, 0}, {+250, -225, 0, 0}, {-250, -75, 0, 180}, {-250, -225, 0, 180}}},
    {4, {{+280, -75, 0, 0}, {+280, -225, 0, 0}, {-280, -75, 0, 180}, {-280, -225, 0, 180}}},
    {8,
     {{+360, -75, 0, 0}, {+360, -225, 0, 0}, {-360, -75, 0, 0}, {-360, -225, 0, 0},
      {+50, -75, 0, 0}, {+50, -225, 0, 0}, {-50, -75, 0, 0}, {-50, -225, 0, 0}}},
    {4, {{+264, -75, 0, 10}, {+277, -225, 0, 0}, {-264, -75, 0, -12}, {-280, -225, 0, 0}}},
    {4, {{+280, -75, 0, 0}, {+266, -225, 0, -10}, {-280, -75, 0, 0}, {-264, -225, 0, 12}}},
    {5,
     {{+358, -244, 0, 0}, {+303, -84, 1, 211}, {-361, -234, 0, 0}, {-306, -81, 1, -213},
      {-4, -280, 2, 0}}},
    {5,
     {{-303, -219, 1, 213}, {-361, -60, 0, 0}, {+306, -217, 1, -211}, {+361, -57, 0, 0},
      {-4, -20, 3, 0}}},
};

struct TTreePlace {
    int DX, DY;
};

// A Count of 0 is valid and plants nothing; type 0 has such a row because PlaceRoadPaint handles
// it separately.
struct TTreeRow {
    int Count;
    TTreePlace Trees[6];
};

// Trees of the pieces other than the one-lane straight, by piece type.
constexpr TTreeRow TreeTable[PieceTypeCount] = {
    {0, {}},
    {4, {{+400, -75}, {+400, -225}, {-370, -75}, {-420, -225}}},
    {6, {{+430, -75}, {+480, -225}, {-460, -75}, {-460, -225}, {0, -75}, {0, -225}}},
    {4, {{+460, -75}, {+560, -225}, {-460, -75}, {-560, -225}}},
    {4, {{+460, -75}, {+560, -225}, {-490, -75}, {-660, -225}}},
    {4, {{+460, -75}, {+560, -225}, {-460, -75}, {-560, -225}}},
    {4, {{+460, -75}, {+560, -225}, {-490, -75}, {-660, -225}}},
};

// The one-lane straight picks one of two layouts for each side.
constexpr TTreePlace StraightRightA[3] = {{+300, -75}, {+370, -225}, {+430, -150}};
// Layout B swaps the heights of the two inner trees: the one at 300 moves up to -225 and the one
// at 370 comes down to -75.
constexpr TTreePlace StraightRightB[3] = {{+370, -75}, {+300, -225}, {+430, -150}};
constexpr TTreePlace StraightLeftA[3] = {{-300, -75}, {-370, -225}, {-430, -150}};
constexpr TTreePlace StraightLeftB[3] = {{-430, -150}, {-370, -75}, {-300, -225}};

// Takes one random draw per tree, so the order of the entries decides which tree gets which angle.
void PlantTree(double X, double Y, const TTreePlace& place) {
    const int angle = Random(360);
    new TRoadPaint(Form1->OmegaSprite1, static_cast<float>(X + place.DX),
                   static_cast<float>(Y + place.DY), angle);
}

} // namespace

void PlaceRoadRocks(int PieceType, double X, double Y) {
    // An unknown type places nothing, which also keeps the table index in range.
    if (PieceType < 0 || PieceType >= PieceTypeCount) return;
    const TRockRow& row = RockTable[PieceType];
    for (int k = 0; k < row.Count; ++k) {
        const TRockPlace& r = row.Rocks[k];
        new TRoadRock(Form1->OmegaSprite1, static_cast<float>(X + r.DX),
                      static_cast<float>(Y + r.DY), r.Kind, r.Angle);
    }
}

void PlaceRoadPaint(int PieceType, double X, double Y) {
    if (PieceType < 0 || PieceType >= PieceTypeCount) return;
    if (PieceType == 0) {
        // Random(10) gives 0 to 9, so layout A needs 6 to 9 and comes up 4 times in 10. The left
        // side draws again, independently of the right.
        const TTreePlace* right = Random(10) > 5 ? StraightRightA : StraightRightB;
        for (int k = 0; k < 3; ++k) PlantTree(X, Y, right[k]);
        const TTreePlace* left = Random(10) > 5 ? StraightLeftA : StraightLeftB;
        for (int k = 0; k < 3; ++k) PlantTree(X, Y, left[k]);
        return;
    }
    const TTreeRow& row = TreeTable[PieceType];
    for (int k = 0; k < row.Count; ++k) PlantTree(X, Y, row.Trees[k]);
}
