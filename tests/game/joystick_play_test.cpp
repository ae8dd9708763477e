// The simulated joystick steering and firing the ship in a real game.
#include "tests/support/game_play_fixture.h"

namespace game_play {
namespace {

// Plays scripted stick and button events into a running game and checks what the ship does. Each
// TStick row is one run: its events all arrive in turn 1, and the second turn brings none, so the
// ship must move by DX, DY twice because a pushed axis stays pushed.
struct TStick {
    const char* Name;
    std::vector<std::string_view> Events;  // turn 1
    double DX, DY;                         // the ship's move per step
};

void PrintTo(const TStick& c, std::ostream* out) { *out << c.Name; }

class JoystickTest : public GamePlayTest, public ::testing::WithParamInterface<TStick> {};

TEST_P(JoystickTest, StickPushedToTheEndMovesTheShip)
{
    const TStick& c = GetParam();
    Start();
    RemoveAllEnemies();
    std::vector<TScriptEvent> events;
    for (std::string_view line : c.Events)
        events.push_back(Events({line})[0]);
    ASSERT_TRUE(game->Turn(events));
    ASSERT_TRUE(Turn());
    EXPECT_DOUBLE_EQ(PlayerShip->X, 311 + 2 * c.DX);
    // The ship starts on the bottom edge, Y 396, so Down gives min(396, 405.6) = 396, while Up
    // gives 396 - 9.6 = 386.4.
    EXPECT_DOUBLE_EQ(PlayerShip->Y, std::min(396.0, 396 + 2 * c.DY));
}

INSTANTIATE_TEST_SUITE_P(Directions, JoystickTest,
                         ::testing::Values(TStick{"Right", {"axis 0 32767"}, 4.8, 0},
                                           TStick{"Left", {"axis 0 -32768"}, -4.8, 0},
                                           TStick{"Up", {"axis 1 -32768"}, 0, -4.8},
                                           // Down at the bottom edge: clamped back.
                                           TStick{"Down", {"axis 1 32767"}, 0, 4.8},
                                           TStick{"UpLeft", {"axis 0 -32768", "axis 1 -32768"}, -4.8, -4.8},
                                           TStick{"Centred", {"axis 0 0", "axis 1 0"}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GamePlayTest, FirstJoystickButtonFires)
{
    Start();
    RemoveAllEnemies();
    ASSERT_TRUE(Turn({"button 1 down"}));
    Frames(6);
    EXPECT_TRUE(Shots().empty());
    ASSERT_TRUE(Turn());  // step 8
    EXPECT_EQ(Shots().size(), 1u);
    ASSERT_TRUE(Turn({"button 1 up"}));
    // Steps 9 to 19 run with the button up; they take in step 15, when a button still held would
    // fire the second shot.
    Frames(10);
    EXPECT_EQ(Shots().size(), 1u) << "no shot once the button is up";
}

}  // namespace
}  // namespace game_play
