// The player's ship kept inside the engine's area: each edge, a corner, and an area
// smaller than the ship.
#include "tests/support/game_play_fixture.h"

namespace game_play {
namespace {

struct TEdge {
    const char* Name;
    std::vector<std::string_view> Keys;
    int Frames;   // enough to reach the edge from the start, with some to spare
    double X, Y;  // where the ship stays
};

void PrintTo(const TEdge& c, std::ostream* out) { *out << c.Name; }

class ClampingTest : public GamePlayTest, public ::testing::WithParamInterface<TEdge> {};

TEST_P(ClampingTest, ShipStopsAtTheEdgeAndStaysThere)
{
    const TEdge& c = GetParam();
    Start();
    RemoveAllEnemies();
    std::vector<TScriptEvent> keys;
    for (std::string_view key : c.Keys)
        keys.push_back(Events({"down " + std::string(key)})[0]);
    ASSERT_TRUE(game->Turn(keys));
    Frames(c.Frames - 1);
    EXPECT_EQ(PlayerShip->X, c.X);
    EXPECT_EQ(PlayerShip->Y, c.Y);
    // Asked again to leave, it ends each step on the edge.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Turn());
        EXPECT_EQ(PlayerShip->X, c.X);
        EXPECT_EQ(PlayerShip->Y, c.Y);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ClampingTest,
                         ::testing::Values(TEdge{"Left", {"Left"}, 70, 0, 396},           //
                                           TEdge{"Right", {"Right"}, 70, 688 - 66, 396},  //
                                           TEdge{"Top", {"Up"}, 90, 311, 0},              //
                                           TEdge{"Bottom", {"Down"}, 1, 311, 453 - 57},   //
                                           TEdge{"TopLeft", {"Up", "Left"}, 90, 0, 0},    //
                                           // Opposite keys cancel: the ship does not move at all.
                                           TEdge{"LeftAndRight", {"Left", "Right"}, 10, 311, 396}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GamePlayTest, ShipMovesUnroundedStepsDiagonally)
{
    Start();
    RemoveAllEnemies();
    ASSERT_TRUE(Turn({"down Up", "down Right"}));
    EXPECT_DOUBLE_EQ(PlayerShip->X, 311 + 4.8);
    EXPECT_DOUBLE_EQ(PlayerShip->Y, 396 - 4.8);
    ASSERT_TRUE(Turn());
    EXPECT_DOUBLE_EQ(PlayerShip->X, 311 + 9.6);
    EXPECT_DOUBLE_EQ(PlayerShip->Y, 396 - 9.6);
}

TEST_F(GamePlayTest, AnAreaSmallerThanTheShipPutsItAtTheNegativeBound)
{
    // A 50 x 40 client area from before the first showing: the drawing surface, and so
    // the engine's area, is 50 x 40. The ship was placed by FormCreate in the designed
    // control; its first step puts it at 50 - 66, 40 - 57, the second test of each
    // axis winning.
    Start(ClientSettings(50, 40));
    RemoveAllEnemies();
    EXPECT_EQ(PlayerShip->X, 311);
    EXPECT_EQ(PlayerShip->Y, 396);
    ASSERT_EQ(Engine().Width, 50);
    ASSERT_EQ(Engine().Height, 40);
    ASSERT_TRUE(Turn());
    EXPECT_EQ(PlayerShip->X, 50 - 66);
    EXPECT_EQ(PlayerShip->Y, 40 - 57);
}

}  // namespace
}  // namespace game_play
