// The main window resized under a running game, down to nothing and back: the display
// keeps a surface of at least one pixel and the enemies turn at each new width.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

struct TEnemy {
    double X, Y;
    int32_t Direction;
    bool operator==(const TEnemy&) const = default;
};

std::vector<TEnemy> Enemies(TSimGame& game)
{
    std::vector<TEnemy> enemies;
    for (const TSprite* sprite : *game.Form().DXSpriteEngine1->Engine().Children())
        if (const auto* enemy = dynamic_cast<const TMechantSprite*>(sprite))
            enemies.push_back({enemy->X, enemy->Y, enemy->Direction});
    return enemies;
}

// An enemy's step: 4 pixels sideways; past either bound of the display control's
// width it turns and drops 5 pixels.
std::vector<TEnemy> Stepped(std::vector<TEnemy> enemies, int displayWidth)
{
    for (TEnemy& e : enemies) {
        e.X += 4 * e.Direction;
        if (e.X > displayWidth - 37 || e.X < 0) {
            e.Direction = -e.Direction;
            e.Y += 5;
        }
    }
    return enemies;
}

TEST(WindowResized, ToNothingAndBackWithTheEnemiesTurningAtEachWidth)
{
    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDXDraw& dxdraw = *game.Form().DXDraw1;
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    Play(game, 20);
    const double playerX = PlayerShip->X;
    const double playerY = PlayerShip->Y;

    struct TSpan {
        int Width, Height, Frames;
    };
    for (const TSpan span :
         {TSpan{0, 0, 5}, TSpan{300, 0, 3}, TSpan{0, 200, 3}, TSpan{300, 200, 25}, TSpan{688, 453, 40}}) {
        SCOPED_TRACE(::testing::Message() << span.Width << "x" << span.Height);
        std::vector<TEnemy> expected = Stepped(Enemies(game), span.Width);
        const int presents = display.Presents;
        ASSERT_TRUE(game.Turn(Events({"resize " + std::to_string(span.Width) + " " + std::to_string(span.Height)})));
        EXPECT_EQ(dxdraw.Width(), span.Width);
        EXPECT_EQ(dxdraw.Height(), span.Height);
        ASSERT_NE(dxdraw.Surface(), nullptr);
        EXPECT_EQ(dxdraw.Surface()->Width(), std::max(span.Width, 1));
        EXPECT_EQ(dxdraw.Surface()->Height(), std::max(span.Height, 1));
        EXPECT_EQ(Enemies(game), expected);
        for (int frame = 1; frame < span.Frames; ++frame) {
            expected = Stepped(Enemies(game), span.Width);
            ASSERT_TRUE(game.Turn({}));
            EXPECT_EQ(Enemies(game), expected) << "frame " << frame;
        }
        EXPECT_EQ(display.Presents, presents + span.Frames) << "every frame is shown, even on one pixel";
    }
    // The player keeps to the engine's area, taken when the display was initialized.
    EXPECT_EQ(PlayerShip->X, playerX);
    EXPECT_EQ(PlayerShip->Y, playerY);
    EXPECT_FALSE(game.Ended());
    EXPECT_TRUE(dxdraw.Initialized());
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
}

TEST(WindowResized, AStormOfSizesBetweenFramesMakesOneSurface)
{
    // Twenty times the largest client area and nothing, all in one turn (the fuzz
    // corpus' size storm): the display hears every size, but only the last one is made,
    // at the frame. Made one by one they took a gigabyte each.
    std::ifstream file(std::filesystem::path(SKIRMISH_SOURCE_DIR) / "tests/fuzz/corpus/script/size_storm.txt");
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<TScriptEvent> storm = ParseInputScript(text.str());
    ASSERT_EQ(storm.size(), 40u);

    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDXDraw& dxdraw = *game.Form().DXDraw1;
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    Play(game, 5);
    const int made = display.SurfacesMade;
    const int presents = display.Presents;
    ASSERT_TRUE(game.Turn(storm));
    EXPECT_EQ(display.SurfacesMade, made + 1);
    EXPECT_EQ(display.Presents, presents + 1);
    ASSERT_NE(dxdraw.Surface(), nullptr);
    EXPECT_EQ(dxdraw.Surface()->Width(), 1);
    EXPECT_EQ(dxdraw.Surface()->Height(), 1);
    ASSERT_NE(display.Screen(), nullptr);
    EXPECT_EQ(display.Screen()->Width(), 1) << "the screen follows the last size only";

    // A size that comes back within the turn is made once, at the frame after it.
    ASSERT_TRUE(game.Turn(Events({"size 4000 3000", "size 300 200", "size 4000 3000"})));
    EXPECT_EQ(display.SurfacesMade, made + 2);
    EXPECT_EQ(dxdraw.Surface()->Width(), 4000);
    ASSERT_TRUE(game.Turn(Events({"size 688 453"})));
    EXPECT_EQ(display.SurfacesMade, made + 3);
    EXPECT_TRUE(dxdraw.Initialized());
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
}

}  // namespace
