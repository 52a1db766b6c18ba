/*
 * Builds one stretch of road with what belongs to it: terrain tiles, rocks, paint and, if asked,
 * bonuses. Each frame it scrolls with the world first and then raises OnRoad on those of the
 * bike's probes that lie on its surface. Its X, Y and Top tell the spawner where the next piece
 * joins on.
 */
#include "race/TRoadPart.h"

#include <algorithm>

#include "race/Furnishing.h"
#include "race/Geometry.h"
#include "race/Obstacles.h"
#include "race/TPlayer.h"
#include "race/TRoadBack.h"
#include "shell/Unit_pr.h"

namespace {

struct TPieceLook {
    const char* Picture;
    const char* SpriteName;
    double HalfWidth;
    int BackdropCount;
    int Backdrops[5];   // X offsets of the terrain tiles from the axis, in creation order
};

constexpr TPieceLook PieceLooks[PieceTypeCount] = {
    {"r_str", "roadstr", 150, 2, {-800, 0}},
    {"r_str2", "roadstrvert", 270, 4, {-800, +800, -1600, 0}},
    {"r_str3", "roadroters", 340, 4, {-800, +800, -1600, 0}},
    {"r_str1-2", "roadroters", 270, 3, {-800, -1600, 0}},
    {"r_str2-1", "roadroters", 270, 3, {-800, +800, 0}},
    {"r_str1-3", "roadroters", 340, 5, {-800, +800, -1600, +1600, 0}},
    {"r_str3-1", "shina", 340, 5, {-800, +800, -1600, +1600, 0}},
};

} // namespace

TRoadPart::TRoadPart(TOmegaSprite& engine, float X, float Y, int PieceType, bool WithBonuses)
    : TSprite(engine) {
    TForm1& f = *Form1;
    PieceType = std::clamp(PieceType, 0, PieceTypeCount - 1);
    this->PieceType = PieceType;
    Z = 30;

    const TPieceLook& look = PieceLooks[PieceType];
    // The spawner raises FPiecesCreated only after this constructor returns, so the zone entry
    // read is one past the piece's own index.
    const int zone = Track.ZoneAt(f.FPiecesCreated + 1);
    for (int k = 0; k < look.BackdropCount; ++k)
        new TRoadBack(f.OmegaSprite1, static_cast<double>(X) + look.Backdrops[k],
                      static_cast<double>(Y) - 300, zone);

    SetImage(f.GameImageList, look.Picture);
    Name = look.SpriteName;
    PatternIndex = 0;
    HalfWidth = look.HalfWidth;

    PlaceRoadRocks(PieceType, X, Y);
    PlaceRoadPaint(PieceType, X, Y);

    if (WithBonuses) {
        // Rows 0..3 of the offset table are lanes; 4 and 5 are the road's edges and get no
        // bonuses. Y - 150 is the middle of the piece.
        const int lane = Random(4);
        PlaceBonuses(static_cast<double>(X) + f.FLaneOffsets[lane][PieceType],
                     static_cast<double>(Y) - 150);
    }

    const TPieceGeometry& g = Track.Geometry[PieceType];
    // Top and Bottom are the axis's distances from the sprite's left edge at either end. With the
    // axis at 400 and both at 142, X becomes 258, and the next piece starts at 258 + 142 = 400
    // again.
    Top = g.Top;
    this->X = static_cast<float>(static_cast<double>(X) - g.Bottom);
    this->Y = static_cast<float>(static_cast<double>(Y) - 300);
    Angle = 0;
}

TRoadPart::~TRoadPart() {
    // The spawner lays the next piece above the last one; never let it look
    // at a piece that is gone.
    if (Form1 && Form1->FLastPiece == this) Form1->FLastPiece = nullptr;
}

void TRoadPart::DoMove(double) {
    FollowWorld(*this);
    CheckGroundPoints();
    if (Y > 3000) Dead();
}

void TRoadPart::CheckGroundPoints() {
    const TPlayer* bike = Form1->FPlayer;
    if (!bike) return;
    const TPieceGeometry& g = Track.Geometry[PieceType];
    const double x = X, y = Y, h = Height;
    // The drivable surface: as wide at the top as at the bottom, slanted
    // where the axis shifts.
    const std::array<TQuadPoint, 4> surface = {{
        {x + g.Top - HalfWidth, y},
        {x + g.Bottom - HalfWidth, y + h},
        {x + g.Bottom + HalfWidth, y + h},
        {x + g.Top + HalfWidth, y},
    }};
    for (TGroundPoint* probe : {bike->FrontProbe, bike->RearProbe}) {
        if (!probe) continue;
        const double px = probe->X, py = probe->Y;
        const std::array<TQuadPoint, 4> box = {{
            {px - 2, py - 2}, {px - 2, py + 2}, {px + 2, py + 2}, {px + 2, py - 2},
        }};
        // Only set, never cleared here: another piece may already have flagged the probe, and the
        // bike resets it.
        if (QuadsOverlap(surface, box)) probe->OnRoad = true;
    }
}
