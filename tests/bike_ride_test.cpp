// The bike in the running game: a seeded race entered from the menu's start,
// the countdown, then Up held. The world must move past the bike, the road
// must be laid ahead of it, and nothing may pile up in the sprite engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "race/TPlayer.h"
#include "race/TRoadPart.h"
#include "race/Track.h"
#include "support/GameDriver.h"

namespace {

int CountRoadPieces(TOmegaSprite& engine) {
    int n = 0;
    for (TSprite* s : engine.Sprites())
        if (!s->IsDead && dynamic_cast<TRoadPart*>(s)) ++n;
    return n;
}

TEST(BikeRide, HoldingUpRidesUpTheRoad) {
    TGameDriver game;
    ASSERT_TRUE(game.Started()) << (game.Messages.empty() ? "" : game.Messages[0]);
    TForm1& f = game.Form();
    f.MainStartGameClick();
    ASSERT_EQ(game.State(), gsRace) << (game.Messages.empty() ? "" : game.Messages[0]);
    ASSERT_NE(f.FPlayer, nullptr);

    game.Frames(301);   // the countdown: the controls are live from here
    TPlayer& bike = *f.FPlayer;
    ASSERT_TRUE(bike.Racing);
    const float bikeX = bike.X, bikeY = bike.Y;
    const double firstWaypointY = f.FWaypoints[1].Y;
    const int piecesBefore = f.FPiecesCreated;
    const int spritesBefore = game.SpriteCount();

    game.KeyDown(vk::Up);
    int most = 0;
    double travelled = 0;
    for (int frame = 0; frame < 300; ++frame) {
        game.Frame();
        ASSERT_EQ(game.State(), gsRace) << "frame " << frame;
        travelled += bike.Speed;
        most = std::max(most, game.SpriteCount());
        // The road always reaches past the top of the screen.
        ASSERT_NE(f.FLastPiece, nullptr);
        EXPECT_LT(f.FLastPiece->Y, 0) << "frame " << frame;
        EXPECT_LE(CountRoadPieces(f.OmegaSprite1), 30) << "frame " << frame;
    }
    game.KeyUp(vk::Up);

    // The bike stays put on the screen; the world came down past it.
    EXPECT_EQ(bike.X, bikeX);
    EXPECT_EQ(bike.Y, bikeY);
    EXPECT_GT(bike.Speed, 5);
    EXPECT_GT(travelled, 900);
    EXPECT_NEAR(f.FWaypoints[1].Y - firstWaypointY, travelled, 2 * bike.Speed + 1);
    // Six track pieces laid at the start still reach far enough up.
    EXPECT_EQ(f.FPiecesCreated, piecesBefore);
    EXPECT_FALSE(f.FPlayerWrecked);   // straight up the lane: no wall touched
    // Pieces, walls and trees that fell far behind were freed.
    EXPECT_LT(most, spritesBefore + 200);

    game.SetDrawing(true);
    game.Frame();
    const std::string png = game.Dir() + "/ride.png";
    ASSERT_TRUE(game.SaveFrame(png));
    if (const char* keep = std::getenv("KESTRUN_KEEP_FRAMES"))
        std::filesystem::copy_file(png, std::string(keep) + "/ride.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// Riding on up the track, crashes and respawns included: road pieces and
// their furnishing come and go, and the count of sprites stays bounded
// however far the bike gets.
TEST(BikeRide, SpriteCountStaysBoundedOverALongRide) {
    TGameDriver game;
    ASSERT_TRUE(game.Started());
    TForm1& f = game.Form();
    f.MainStartGameClick();
    ASSERT_EQ(game.State(), gsRace);
    Lives = 1000;
    game.Frames(301);
    game.KeyDown(vk::Up);
    int most = 0;
    for (int frame = 0; frame < 4000 && !f.FRaceFinished; ++frame) {
        ASSERT_TRUE(game.State() == gsRace || game.State() == gsCrash) << game.State();
        game.Frame();
        most = std::max(most, game.SpriteCount());
    }
    EXPECT_GT(f.FPiecesCreated, 20);
    EXPECT_GT(f.FPlayer->Waypoint, 10);
    EXPECT_LT(most, 400);
}

} // namespace
