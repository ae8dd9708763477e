// Surfaces going away under a running game: the screen lost (another program took it)
// and image surfaces that cannot be made again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

std::vector<std::string> ReferenceFrames(int turns)
{
    TSimGame game;
    TDrawnFrames frames(game);
    Play(game, turns, Events({"down Right", "down Space"}));
    return frames.states;
}

std::vector<std::string> Prefix(const std::vector<std::string>& states, size_t count)
{
    return std::vector<std::string>(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(count));
}

std::vector<int> PatternCounts(TSimGame& game)
{
    std::vector<int> counts;
    for (const char* name : {"vaisseau", "joueur", "laser"})
        counts.push_back(game.Form().DXImageList1->Items().Find(name).PatternCount());
    return counts;
}

TEST(ScreenLost, FramesAreSkippedUntilRestoredAndThePicturesAreMadeAgain)
{
    const std::vector<std::string> reference = ReferenceFrames(300);

    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDrawnFrames frames(game);
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    TDXDraw& dxdraw = *game.Form().DXDraw1;
    TDirectDrawSurface* const surface = dxdraw.Surface();
    Play(game, 100, Events({"down Right", "down Space"}));

    ASSERT_TRUE(display.LoseScreen());
    display.FailRestore = true;
    const std::string lost = GameState(game.Form());
    const int presents = display.Presents;
    const int surfacesMade = display.SurfacesMade;
    Play(game, 20);
    EXPECT_EQ(frames.states.size(), 100u) << "frames are skipped while the screen cannot be restored";
    EXPECT_EQ(GameState(game.Form()), lost);
    EXPECT_EQ(display.Presents, presents);
    EXPECT_EQ(display.SurfacesMade, surfacesMade);

    display.FailRestore = false;
    game.Turn({});
    EXPECT_EQ(display.SurfacesMade, surfacesMade + 3) << "each of the three pictures is made again";
    EXPECT_EQ(display.Presents, presents + 1);
    EXPECT_EQ(PatternCounts(game), (std::vector<int>{1, 1, 1}));
    Play(game, 150);

    // Nothing else changed: the same display, the same surface, no report, and the game
    // drew exactly the frames it would have drawn without the loss.
    EXPECT_TRUE(dxdraw.Initialized());
    EXPECT_EQ(dxdraw.Surface(), surface);
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
    ASSERT_EQ(frames.states.size(), 251u);
    EXPECT_EQ(frames.states, Prefix(reference, 251));
}

TEST(ImageSurfaceCannotBeMade, ErrorReachesTheFrameAndTheDisplayStaysUsable)
{
    const std::vector<std::string> reference = ReferenceFrames(300);

    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDrawnFrames frames(game);
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    TDXDraw& dxdraw = *game.Form().DXDraw1;
    Play(game, 50, Events({"down Right", "down Space"}));

    // The restore of a lost screen makes the pictures anew; none can be had now.
    ASSERT_TRUE(display.LoseScreen());
    display.FailVideoMemory = display.FailSystemMemory = true;
    const std::string before = GameState(game.Form());
    game.Turn({});
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports(), std::vector<std::string>{"Surface cannot be made"});
    EXPECT_EQ(GameState(game.Form()), before) << "the frame stopped at its first step";
    // The first picture lost its surfaces; the ones after it were left as they were.
    EXPECT_EQ(PatternCounts(game), (std::vector<int>{0, 1, 1}));

    // The display itself is whole: initialized, windowed, ready, drawing frames.
    EXPECT_TRUE(dxdraw.Initialized());
    EXPECT_TRUE(dxdraw.ReadyToDraw());
    ASSERT_NE(dxdraw.Surface(), nullptr);
    EXPECT_EQ(dxdraw.Surface()->Width(), 688);
    const int presents = display.Presents;
    Play(game, 20);
    EXPECT_EQ(display.Presents, presents + 20);
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports().size(), 1u);

    // Once memory is back, the next restore brings every picture back.
    display.FailVideoMemory = display.FailSystemMemory = false;
    ASSERT_TRUE(display.LoseScreen());
    game.Turn({});
    EXPECT_EQ(PatternCounts(game), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports().size(), 1u);
    Play(game, 50);
    ASSERT_EQ(frames.states.size(), 121u);
    EXPECT_EQ(frames.states, Prefix(reference, 121)) << "only pictures were missing, the game itself went on";
}

}  // namespace
