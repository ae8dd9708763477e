// The game across changes of its presentation: Alt+Enter into the 640 x 480 screen, a
// resized window, and the application going to the background and back.
#include "tests/support/game_play_fixture.h"

namespace game_play {
namespace {

TEST_F(GamePlayTest, AltEnterPlaysOnTheWholeSmallerScreen)
{
    Start();
    ASSERT_TRUE(Turn());
    ASSERT_TRUE(Turn({"down Alt", "down Return", "up Return", "up Alt"}));
    EXPECT_TRUE(game->Backend().HeadlessDisplay().FullScreen());
    EXPECT_EQ(Form1->DXDraw1->Width(), 640);
    EXPECT_EQ(Form1->DXDraw1->Height(), 480);
    EXPECT_EQ(Engine().Width, 640);
    EXPECT_EQ(Engine().Height, 480);
    EXPECT_TRUE(lastFrameDrawn);
    // The ship keeps its place and is now kept inside the taller area.
    EXPECT_EQ(PlayerShip->X, 311);
    EXPECT_EQ(PlayerShip->Y, 396);
    RemoveAllEnemies();
    ASSERT_TRUE(Turn({"down Down"}));
    Frames(10);
    EXPECT_EQ(PlayerShip->Y, 480 - 57);
    ASSERT_TRUE(Turn({"up Down", "down Right"}));
    Frames(100);
    EXPECT_EQ(PlayerShip->X, 640 - 66);
}

TEST_F(GamePlayTest, ResizedWindowTurnsTheEnemiesAtItsWidthButKeepsTheShipInTheOldArea)
{
    Start();
    ASSERT_TRUE(Turn({"resize 500 300", "down Right", "down Down"}));
    EXPECT_EQ(Form1->DXDraw1->Width(), 500);
    EXPECT_EQ(Form1->DXDraw1->Height(), 300);
    EXPECT_EQ(Engine().Width, 688);
    EXPECT_EQ(Engine().Height, 453);

    // Column 10 passes 500 - 37 = 463 in step 24, at X = 466.
    TMechantSprite& column10 = Enemy(1, 10);
    Frames(22);
    EXPECT_EQ(column10.Direction, 1);
    ASSERT_TRUE(Turn());
    EXPECT_EQ(column10.Direction, -1);
    EXPECT_EQ(column10.X, 466);
    EXPECT_EQ(column10.Y, 30);

    // The ship goes on to the old right edge, 688 - 66, beyond the new control.
    Frames(50);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_EQ(PlayerShip->X, 622);
    EXPECT_EQ(PlayerShip->Y, 396);
}

TEST_F(GamePlayTest, EnemiesFarBeyondANarrowedBoundTurnAtEveryStep)
{
    Start();
    Frames(60);
    TMechantSprite& column10 = Enemy(1, 10);
    ASSERT_EQ(column10.X, 610);
    ASSERT_EQ(column10.Y, 25);
    // Bound 400 - 37 = 363: column 10 stays where it is, back and forth by 4, and drops
    // 5 pixels at every step.
    ASSERT_TRUE(Turn({"resize 400 453"}));
    EXPECT_EQ(column10.X, 614);
    EXPECT_EQ(column10.Y, 30);
    for (int step = 2; step <= 6; ++step) {
        ASSERT_TRUE(Turn());
        EXPECT_EQ(column10.X, step % 2 == 0 ? 610 : 614) << "step " << step;
        EXPECT_EQ(column10.Y, 25 + 5 * step) << "step " << step;
    }
}

TEST_F(GamePlayTest, NothingMovesInTheBackgroundAndTheGameGoesOnExactly)
{
    Start();
    ASSERT_TRUE(Turn({"down Right", "down Space"}));
    Frames(18);
    EXPECT_FALSE(Turn({"focus lost"}));
    const double shipX = PlayerShip->X;
    const double enemyX = Enemy(1, 1).X;
    const int presents = Presents();
    for (int turn = 0; turn < 30; ++turn)
        EXPECT_FALSE(Turn());
    EXPECT_EQ(PlayerShip->X, shipX);
    EXPECT_EQ(Enemy(1, 1).X, enemyX);
    EXPECT_EQ(Presents(), presents);
    EXPECT_EQ(game->Frames(), 19);
    // Activation counts as the timer's last firing: the next frame comes a period later.
    EXPECT_FALSE(Turn({"focus gained"}));
    EXPECT_TRUE(Turn());
    EXPECT_EQ(game->Frames(), 20);
}

TEST(GamePlayTrace, AGamePausedInTheBackgroundRunsTheSameFramesAsOneThatWasNot)
{
    // The same presses; one game spends turns 20 to 50 in the background.
    const std::string paused =
        PlayScript("1 down Right\n1 down Space\n20 focus lost\n50 focus gained\n60 up Right\n60 down Left\n", 400);
    const auto pausedLines = Lines(paused);
    // 19 frames before, none in turns 20 to 50 (frame 20 runs in turn 51), so it is 31
    // turns behind.
    const std::string straight = PlayScript("1 down Right\n1 down Space\n29 up Right\n29 down Left\n", 400 - 31);
    const auto straightLines = Lines(straight);
    ASSERT_EQ(pausedLines.size(), straightLines.size());
    ASSERT_GT(pausedLines.size(), 300u);
    for (size_t i = 0; i < pausedLines.size(); ++i)
        ASSERT_EQ(WithoutTurn(pausedLines[i]), WithoutTurn(straightLines[i])) << "frame " << i + 1;
}

}  // namespace
}  // namespace game_play
