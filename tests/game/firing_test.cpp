// The player's fire and the laser shots in a real game: the firing rhythm, where a
// shot starts, its flight to the top edge and the enemies it destroys.
#include "tests/support/game_play_fixture.h"

#include <functional>

namespace game_play {
namespace {

class FiringTest : public GamePlayTest {
protected:
    // Runs `frames` frames with the given turn-1 lines and returns the frames in which
    // the ship fired. Checks at every frame that ShotCount is the number of shots alive.
    std::vector<int> FireFrames(int frames, std::initializer_list<std::string_view> first)
    {
        std::vector<int> fired;
        int32_t lastShotAt = PlayerShip->LastShotAt;
        for (int frame = 1; frame <= frames; ++frame) {
            EXPECT_TRUE(frame == 1 ? Turn(first) : Turn()) << "frame " << frame;
            if (!PlayerShip)
                break;
            EXPECT_EQ(PlayerShip->ShotCount, static_cast<int32_t>(Shots().size())) << "frame " << frame;
            EXPECT_LE(PlayerShip->ShotCount, 3);
            EXPECT_EQ(PlayerShip->StepTotal, 16 * frame);
            if (PlayerShip->LastShotAt != lastShotAt) {
                lastShotAt = PlayerShip->LastShotAt;
                EXPECT_EQ(lastShotAt, 16 * (frame - 1)) << "the test sees the previous steps' total";
                fired.push_back(frame);
            }
        }
        return fired;
    }
};

struct TRhythm {
    const char* Name;
    std::function<void(FiringTest&)> Setup;
    int Frames;
    std::vector<int> Fired;
};

void PrintTo(const TRhythm& c, std::ostream* out) { *out << c.Name; }

class FiringRhythmTest : public FiringTest, public ::testing::WithParamInterface<TRhythm> {};

TEST_P(FiringRhythmTest, FireHeldFromTheStart)
{
    Start();
    GetParam().Setup(*this);
    EXPECT_EQ(FireFrames(GetParam().Frames, {"down Space"}), GetParam().Fired);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, FiringRhythmTest,
    ::testing::Values(
        // Nothing to hit: every shot lives 33 steps. The fourth waits until the first is
        // gone (freed in frame 41) and leaves in the ship's next step.
        TRhythm{"NothingToHit", [](FiringTest& t) { t.RemoveAllEnemies(); }, 100, {8, 15, 22, 42, 49, 56, 76, 83, 90}},
        // The first shot hits an enemy in its second step (frame 10): the next one still
        // waits for its 7 steps.
        TRhythm{"FirstShotGoneAtOnce",
                [](FiringTest& t) {
                    TMechantSprite& enemy = t.Enemy(1, 1);
                    t.KeepOnly({&enemy});
                    // At frame 10 it stands at 340..377 x 371..396: over the shot,
                    // its bottom edge on the ship's top edge, which is no contact.
                    enemy.X = 300;
                    enemy.Y = 371;
                },
                16,
                {8, 15}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TShotStart {
    const char* Name;
    std::string_view Held;  // a key that goes down in turn 1, or empty
    int SpaceTurn;          // the turn in which Space goes down
    double ShipX, ShipY;    // the ship after the firing frame
    double ShotX, ShotY;
};

void PrintTo(const TShotStart& c, std::ostream* out) { *out << c.Name; }

class ShotStartTest : public FiringTest, public ::testing::WithParamInterface<TShotStart> {};

TEST_P(ShotStartTest, ShotStartsInsideTheShip)
{
    const TShotStart& c = GetParam();
    Start();
    RemoveAllEnemies();
    const std::string held = "down " + std::string(c.Held);
    for (int turn = 1; Shots().empty() && turn <= c.SpaceTurn + 10; ++turn) {
        std::vector<TScriptEvent> events;
        if (turn == 1 && !c.Held.empty())
            events = Events({held});
        if (turn == c.SpaceTurn)
            events.push_back(Events({"down Space"})[0]);
        ASSERT_TRUE(game->Turn(events));
    }
    ASSERT_EQ(Shots().size(), 1u);
    const TShootSprite& shot = *Shots()[0];
    EXPECT_DOUBLE_EQ(PlayerShip->X, c.ShipX);
    EXPECT_DOUBLE_EQ(PlayerShip->Y, c.ShipY);
    EXPECT_DOUBLE_EQ(shot.X, c.ShotX);
    EXPECT_DOUBLE_EQ(shot.Y, c.ShotY);
    EXPECT_EQ(shot.Shooter, PlayerShip);
    EXPECT_EQ(shot.Z(), 2);
    EXPECT_EQ(shot.Width, 8);
    EXPECT_EQ(shot.Height, 16);
    // Drawn in that frame at its start, beneath the ship (newer first among equal Z).
    const auto& order = *Engine().DrawOrder();
    EXPECT_EQ(order.front(), &shot);
}

INSTANTIATE_TEST_SUITE_P(ShipPlaces, ShotStartTest,
                         ::testing::Values(TShotStart{"DesignedStart", "", 1, 311, 396, 341, 412},
                                           TShotStart{"MovedUp", "Up", 1, 311, 396 - 8 * 4.8, 341, 396 - 8 * 4.8 + 16},
                                           // The shot is made after the move and before the clamping: at the left edge
                                           // the ship fires from X = -4.8 and is then put back on 0.
                                           TShotStart{"AtTheLeftEdge", "Left", 81, 0, 396, 25.2, 412},
                                           TShotStart{"AtTheRightEdge", "Right", 81, 622, 396, 656.8, 412}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FiringTest, AShotThatHitsNothingIsRemovedInItsThirtyThirdStep)
{
    Start();
    RemoveAllEnemies();
    ASSERT_TRUE(Turn({"down Space"}));
    Frames(7);
    ASSERT_TRUE(Turn({"up Space"}));  // frame 9: the shot of frame 8 is the only one
    ASSERT_EQ(Shots().size(), 1u);
    const TShootSprite* shot = Shots()[0];
    EXPECT_DOUBLE_EQ(shot->Y, 412 - 12.8);
    for (int step = 2; step <= 32; ++step) {
        ASSERT_TRUE(Turn());
        ASSERT_EQ(Shots().size(), 1u) << "gone in its step " << step;
        EXPECT_NEAR(shot->Y, 412 - 12.8 * step, 1e-9) << "step " << step;
        EXPECT_EQ(shot->X, 341);
    }
    EXPECT_GT(shot->Y, 0);  // 2.4
    EXPECT_EQ(PlayerShip->ShotCount, 1);
    ASSERT_TRUE(Turn());  // step 33: Y = -10.4
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(PlayerShip->ShotCount, 0);
    EXPECT_EQ(game->Frames(), 41);
}

TEST_F(FiringTest, AShotIsRemovedWhenItsYReachesZeroExactly)
{
    // A shot made by hand, counted as the ship counts its own.
    const struct {
        double Y;
        int StepsAlive;  // steps after which it still exists
    } cases[] = {{12.8, 0}, {13.2, 1}, {25.6, 1}, {26.0, 2}};
    for (const auto& c : cases) {
        Start();
        RemoveAllEnemies();
        ++PlayerShip->ShotCount;
        auto* shot = new TShootSprite(&Engine());
        shot->Y = c.Y;
        for (int step = 1; step <= c.StepsAlive; ++step) {
            ASSERT_TRUE(Turn());
            EXPECT_EQ(Shots().size(), 1u) << "from " << c.Y << " after step " << step;
        }
        ASSERT_TRUE(Turn());
        EXPECT_TRUE(Shots().empty()) << "from " << c.Y;
        EXPECT_EQ(PlayerShip->ShotCount, 0);
        game.reset();
    }
}

TEST_F(FiringTest, AShotReachingTheTopStillDestroysWhatItTouchesThere)
{
    Start();
    TMechantSprite& enemy = Enemy(1, 1);
    KeepOnly({&enemy});
    ++PlayerShip->ShotCount;
    auto* shot = new TShootSprite(&Engine());  // X 341
    shot->Y = 12.8;                            // lands on 0 in its step
    enemy.X = 300;                             // 304..341 after its step: not yet
    enemy.Y = 0;
    ASSERT_TRUE(Turn());
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(EnemiesLeft, 50) << "an enemy that only touches the shot's edge stays";
    ASSERT_EQ(Enemies().size(), 1u);

    ++PlayerShip->ShotCount;
    shot = new TShootSprite(&Engine());
    shot->Y = 12.8;  // the enemy now stands at 308..345, over the shot's left pixels
    ASSERT_TRUE(Turn());
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(EnemiesLeft, 49);
    EXPECT_EQ(PlayerShip->ShotCount, 0);
}

TEST_F(FiringTest, AShotOverTwoNeighbouringColumnsDestroysBoth)
{
    // Fired at step 9, the shot (X 341..349) reaches row 5 in frame 30, when the block
    // has moved 120 pixels: columns 5 and 6 meet at X = 342, under the shot.
    Start();
    TMechantSprite* left = &Enemy(5, 5);
    TMechantSprite* right = &Enemy(5, 6);
    Frames(8);
    ASSERT_TRUE(Turn({"down Space"}));
    ASSERT_EQ(Shots().size(), 1u);
    ASSERT_TRUE(Turn({"up Space"}));
    for (int frame = 11; frame < 30; ++frame) {
        ASSERT_TRUE(Turn());
        ASSERT_EQ(EnemiesLeft, 50) << "frame " << frame;
    }
    EXPECT_EQ(left->X, 185 + 116);
    EXPECT_EQ(right->X, 222 + 116);

    ASSERT_TRUE(Turn());  // frame 30
    EXPECT_EQ(EnemiesLeft, 48);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(PlayerShip->ShotCount, 0);
    const auto enemies = Enemies();
    EXPECT_EQ(std::find(enemies.begin(), enemies.end(), left), enemies.end());
    EXPECT_EQ(std::find(enemies.begin(), enemies.end(), right), enemies.end());
    EXPECT_EQ(enemies.size(), 48u);
}

TEST_F(FiringTest, TheShipsOwnShotDoesNotHurtIt)
{
    Start();
    RemoveAllEnemies();
    ASSERT_TRUE(Turn({"down Space"}));
    Frames(8);
    ASSERT_EQ(Shots().size(), 1u);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_FALSE(PlayerShip->Killed());
    EXPECT_FALSE(game->Ended());
}

}  // namespace
}  // namespace game_play
