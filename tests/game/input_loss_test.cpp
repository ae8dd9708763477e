// Input going away under a running game: the joystick unplugged, and the focus lost to
// another program and given back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/input/dx_input.h"
#include "replay/trace_writer.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

TEST(JoystickUnplugged, ReadsCentredAndTheKeyboardGoesOnWorking)
{
    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    const TDXInput& input = *game.Form().DXInput1;
    Play(game, 10, Events({"axis 0 32767", "button 1 down"}));
    EXPECT_TRUE(input.CurrentStates().Contains(StateRight));
    EXPECT_TRUE(input.CurrentStates().Contains(StateButton1));
    EXPECT_GT(PlayerShip->ShotCount, 0);
    const double movingX = PlayerShip->X;
    game.Turn({});
    EXPECT_DOUBLE_EQ(PlayerShip->X, movingX + 4.8);

    // Pulled out with the stick pushed and the button held.
    game.Backend().HeadlessInput().DetachJoystick();
    game.Turn({});
    EXPECT_TRUE(input.CurrentStates().Empty());
    const double stoppedX = PlayerShip->X;
    const int32_t lastShot = PlayerShip->LastShotAt;
    Play(game, 120);
    EXPECT_TRUE(input.CurrentStates().Empty());
    EXPECT_EQ(PlayerShip->X, stoppedX);
    EXPECT_EQ(PlayerShip->LastShotAt, lastShot) << "no shot without the button";

    // The keyboard still moves and fires.
    game.Turn(Events({"down Left", "down Space"}));
    EXPECT_TRUE(input.CurrentStates().Contains(StateLeft));
    EXPECT_TRUE(input.CurrentStates().Contains(StateButton1));
    EXPECT_FALSE(input.CurrentStates().Contains(StateRight));
    EXPECT_DOUBLE_EQ(PlayerShip->X, stoppedX - 4.8);
    EXPECT_GT(PlayerShip->LastShotAt, lastShot);
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
}

TEST(JoystickUnplugged, PluggedInAgainItSteersFromTheNextFrame)
{
    TSimGame game;
    const TDXInput& input = *game.Form().DXInput1;
    Play(game, 5, Events({"axis 0 32767"}));
    game.Backend().HeadlessInput().DetachJoystick();
    game.Turn({});
    EXPECT_TRUE(input.CurrentStates().Empty());

    game.Backend().HeadlessInput().AttachJoystick();  // a new stick, centred
    game.Turn({});
    EXPECT_TRUE(input.CurrentStates().Empty());
    const double x = PlayerShip->X;
    game.Turn(Events({"axis 0 32767"}));
    EXPECT_TRUE(input.CurrentStates().Contains(StateRight));
    EXPECT_DOUBLE_EQ(PlayerShip->X, x + 4.8);
}

// The trace of the game's drawn frames, numbered from 1 without the turn, so that a
// game paused in the background can be laid over one that never was.
class TFrameTrace {
public:
    explicit TFrameTrace(TSimGame& game) : writer_(out_)
    {
        game.OnFrame = [this, &game](int64_t frame, bool drawn) { writer_.WriteFrame(game.Form(), 0, frame, drawn); };
    }
    std::string Text() const { return out_.str(); }

private:
    std::ostringstream out_;
    TTraceWriter writer_;
};

TEST(FocusLost, NothingMovesMeanwhileAndTheGameContinuesExactly)
{
    std::string expected;
    {
        TSimGame reference;
        TFrameTrace trace(reference);
        Play(reference, 250, Events({"down Right", "down Space"}));
        expected = trace.Text();
    }

    TSimGame game;
    TFrameTrace trace(game);
    Play(game, 100, Events({"down Right", "down Space"}));
    ASSERT_EQ(game.Frames(), 100);

    game.Turn(Events({"focus lost"}));
    const std::string paused = GameState(game.Form());
    Play(game, 80);
    EXPECT_EQ(game.Frames(), 100) << "no frame runs in the background";
    EXPECT_EQ(GameState(game.Form()), paused);

    game.Turn(Events({"focus gained"}));
    while (game.Frames() < 250 && game.Turns() < 1000)
        game.Turn({});
    ASSERT_EQ(game.Frames(), 250);
    EXPECT_EQ(trace.Text(), expected);
}

}  // namespace
