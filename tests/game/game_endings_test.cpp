// The ways a game ends: the last enemy destroyed, an enemy reaching the ship (also
// while shots are in flight, which then outlive the ship), and Escape.
#include "tests/support/game_play_fixture.h"

namespace game_play {
namespace {

class GameEndingTest : public GamePlayTest {
protected:
    // Once ended, turns run no frame and change nothing.
    void ExpectNoFurtherFrame()
    {
        const int64_t frames = game->Frames();
        const int presents = Presents();
        EXPECT_FALSE(Turn());
        EXPECT_FALSE(Turn({"down Space"}));
        EXPECT_EQ(game->Frames(), frames);
        EXPECT_EQ(Presents(), presents);
    }
};

TEST_F(GameEndingTest, DestroyingTheLastEnemyShowsThatFrameThenWins)
{
    Start();
    // One enemy left, placed so that the one shot (X 341..349, fired in frame 8) meets
    // it in frame 15, when it stands at 331..368 x 300..325.
    TMechantSprite& last = Enemy(1, 1);
    KeepOnly({&last});
    last.X = 271;
    last.Y = 300;
    EnemiesLeft = 1;

    ASSERT_TRUE(Turn({"down Space"}));
    Frames(7);
    ASSERT_TRUE(Turn({"up Space"}));
    Frames(5);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(EnemiesLeft, 1);
    EXPECT_FALSE(game->Ended());

    const int presents = Presents();
    ASSERT_TRUE(Turn());  // frame 15
    EXPECT_EQ(game->Frames(), 15);
    EXPECT_EQ(EnemiesLeft, 0);
    EXPECT_TRUE(lastFrameDrawn);
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_EQ(Engine().DrawnCount(), 1) << "the frame shows the ship alone";
    EXPECT_TRUE(Enemies().empty());
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(game->Ended());
    EXPECT_STREQ(game->Ending(), "won");
    ExpectNoFurtherFrame();
}

TEST_F(GameEndingTest, AnEnemyReachingTheShipEndsTheGameAfterThatFrameIsShown)
{
    Start();
    // An enemy moving right on the ship's row: in frame 6 it stands at 274..311 and
    // only touches the ship's left edge (311); in frame 7 it overlaps.
    TMechantSprite& enemy = Enemy(1, 1);
    KeepOnly({&enemy});
    enemy.X = 250;
    enemy.Y = 380;
    Frames(6);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_FALSE(game->Ended());

    const int presents = Presents();
    ASSERT_TRUE(Turn());
    EXPECT_EQ(PlayerShip, nullptr) << "the ship is freed at the end of the move";
    EXPECT_TRUE(lastFrameDrawn);
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_EQ(Engine().DrawnCount(), 1) << "the frame shows the enemy alone";
    EXPECT_EQ(Enemies().size(), 1u);
    EXPECT_TRUE(game->Ended());
    EXPECT_STREQ(game->Ending(), "lost");
    ExpectNoFurtherFrame();
}

TEST_F(GameEndingTest, ShotsInFlightOutliveTheShipThatFiredThem)
{
    // Fire held from the start; shots leave in frames 8, 15 and 22 and fly over the
    // empty screen. An enemy on the ship's row reaches it in frame 30. The shots stay
    // in the tree until the program ends and must never touch the freed ship (the
    // sanitizer build proves it).
    Start();
    TMechantSprite& enemy = Enemy(1, 1);
    KeepOnly({&enemy});
    enemy.X = 155;
    enemy.Y = 380;
    ASSERT_TRUE(Turn({"down Space"}));
    Frames(28);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_EQ(PlayerShip->ShotCount, 3);

    ASSERT_TRUE(Turn());  // frame 30
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_TRUE(game->Ended());
    EXPECT_STREQ(game->Ending(), "lost");
    EXPECT_EQ(Shots().size(), 3u);
    ExpectNoFurtherFrame();
    game.reset();  // the program ends: the tree with the shots is freed
}

struct TEscape {
    const char* Name;
    TSimGameSettings Settings;
    std::vector<std::string_view> Keys;
};

void PrintTo(const TEscape& c, std::ostream* out) { *out << c.Name; }

class EscapeTest : public GameEndingTest, public ::testing::WithParamInterface<TEscape> {};

TEST_P(EscapeTest, EndsTheGameBeforeAnyFurtherFrame)
{
    Start(GetParam().Settings);
    Frames(4);
    std::vector<TScriptEvent> keys;
    for (std::string_view key : GetParam().Keys)
        keys.push_back(Events({"down " + std::string(key)})[0]);
    EXPECT_FALSE(game->Turn(keys));
    EXPECT_EQ(game->Frames(), 4);
    EXPECT_TRUE(game->Ended());
    EXPECT_STREQ(game->Ending(), "escape");
    ExpectNoFurtherFrame();
}

INSTANTIATE_TEST_SUITE_P(Situations, EscapeTest,
                         ::testing::Values(TEscape{"Window", {}, {"Escape"}},
                                           TEscape{"FullScreen", FullScreenSettings(), {"Escape"}},
                                           TEscape{"WithShiftHeld", {}, {"Shift", "Escape"}},
                                           TEscape{"WhileMovingAndFiring", {}, {"Right", "Space", "Escape"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game_play
