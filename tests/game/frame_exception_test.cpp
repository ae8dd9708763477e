// An exception escaping a frame: thrown by a test-only sprite from each of the three
// walks of the frame. The application reports it, the walks' bookkeeping is undone,
// and the next frame runs as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

enum class TWhere { StepMove, HandleCollision, DrawSelf };

// A sprite that throws once, from the walk it is armed for. For the collision walk it
// covers the whole display, so that its test hits every enemy; it kills itself before
// throwing, so that the frame after the fault has a sprite to free.
class TFaultySprite : public TSprite {
public:
    TFaultySprite(TSprite* parent, TWhere where, bool* freed) : TSprite(parent), where_(where), freed_(freed)
    {
        X = 37;
        Y = 25;
        Width = 20;
        Height = 20;
        Collidable = where == TWhere::HandleCollision;
        if (Collidable) {
            X = Y = 0;
            Width = 688;
            Height = 453;
        }
    }
    ~TFaultySprite() override { *freed_ = true; }

    void StepMove(int32_t step) override
    {
        TSprite::StepMove(step);
        if (where_ == TWhere::StepMove)
            Fail();
        if (where_ == TWhere::HandleCollision)
            CheckCollisions();
    }
    void HandleCollision(TSprite&, bool&) override
    {
        if (where_ == TWhere::HandleCollision)
            Fail();
    }
    void DrawSelf() override
    {
        if (where_ == TWhere::DrawSelf)
            Fail();
    }

    bool Armed = false;

private:
    void Fail()
    {
        if (!Armed)
            return;
        Armed = false;
        Kill();
        throw ESpriteError("Injected fault");
    }

    TWhere where_;
    bool* freed_;
};

struct TWhereCase {
    const char* Label;
    TWhere Where;
};

class FrameException : public ::testing::TestWithParam<TWhereCase> {};

TEST_P(FrameException, IsReportedAndTheNextFrameRunsAsUsual)
{
    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDrawnFrames frames(game);
    bool freed = false;
    auto* faulty = new TFaultySprite(&game.Form().DXSpriteEngine1->Engine(), GetParam().Where, &freed);
    Play(game, 20, Events({"down Right", "down Space"}));
    ASSERT_EQ(frames.states.size(), 20u);

    faulty->Armed = true;
    const int presents = game.Backend().HeadlessDisplay().Presents;
    EXPECT_TRUE(game.Turn({}));
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports(), std::vector<std::string>{"Injected fault"});
    EXPECT_EQ(frames.states.size(), 20u) << "the faulty frame is not shown";
    EXPECT_EQ(game.Backend().HeadlessDisplay().Presents, presents);
    EXPECT_FALSE(game.Ended());

    // The next frame is whole: it frees what was killed, moves, collides, draws and shows.
    const std::string after = GameState(game.Form());
    EXPECT_TRUE(game.Turn({}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(frames.states.size(), 21u);
    EXPECT_NE(frames.states.back(), after);
    EXPECT_EQ(game.Backend().HeadlessDisplay().Presents, presents + 1);

    // And so are the ones after it, up to the game's own end.
    Play(game, 300);
    EXPECT_EQ(frames.states.size(), 321u);
    EXPECT_LT(EnemiesLeft, 50) << "shots still hit enemies";
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports().size(), 1u);
    game.Turn(Events({"down Escape"}));
    EXPECT_TRUE(game.Ended());
}

INSTANTIATE_TEST_SUITE_P(Walks, FrameException,
                         ::testing::Values(TWhereCase{"StepMove", TWhere::StepMove},
                                           TWhereCase{"HandleCollision", TWhere::HandleCollision},
                                           TWhereCase{"DrawSelf", TWhere::DrawSelf}),
                         [](const ::testing::TestParamInfo<TWhereCase>& info) { return info.param.Label; });

}  // namespace
