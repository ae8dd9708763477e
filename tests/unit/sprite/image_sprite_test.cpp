// The image sprite's animation, its wrap-around at the surface's edges and the
// arithmetic helpers both rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "skirmish/sprite/sprite_math.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::MakeSurface;

// --- helpers ---

struct TModRealCase {
    double x;
    int32_t m;
    double expected;
};

class PositiveModRealCases : public ::testing::TestWithParam<TModRealCase> {};

// Negative input is lifted into the range, -5.25 to 4.75 for modulus 5, and exact multiples such
// as -5 land on 0, not on the modulus.
TEST_P(PositiveModRealCases, KeepsTheFractionAndLandsInRange)
{
    const TModRealCase& c = GetParam();
    EXPECT_DOUBLE_EQ(PositiveModReal(c.x, c.m), c.expected) << c.x << " mod " << c.m;
}

INSTANTIATE_TEST_SUITE_P(Cases, PositiveModRealCases,
                         ::testing::Values(TModRealCase{-0.5, 4, 3.5}, TModRealCase{7.5, 3, 1.5}, TModRealCase{6, 5, 1},
                                           TModRealCase{5, 5, 0}, TModRealCase{-5, 5, 0}, TModRealCase{-5.25, 5, 4.75},
                                           TModRealCase{0.125, 1, 0.125},
                                           TModRealCase{2.5, 0, 2.5},  // a zero modulus gives x
                                           TModRealCase{-2.5, 0, -2.5}));

// The quotient of such values fits no integer type, so a helper that goes through an integer would
// overflow here. NaN is passed on and not turned into a number.
TEST(PositiveModReal, HugeValuesStayFinite)
{
    EXPECT_TRUE(std::isfinite(PositiveModReal(1e300, 7)));
    EXPECT_TRUE(std::isfinite(PositiveModReal(-1e300, -1)));
    EXPECT_TRUE(std::isnan(PositiveModReal(std::nan(""), 3)));
}

struct TModIntCase {
    int32_t a, m, expected;
};

class PositiveModIntCases : public ::testing::TestWithParam<TModIntCase> {};

// C++'s % keeps the sign of the dividend, so a negative remainder needs the modulus added: -10
// becomes 715 for 725, and the smallest int32_t leaves -2 for 3, which becomes 1. A zero or
// negative modulus returns the input unchanged.
TEST_P(PositiveModIntCases, LandsInZeroToModulusMinusOne)
{
    const TModIntCase& c = GetParam();
    EXPECT_EQ(PositiveModInt(c.a, c.m), c.expected) << c.a << " mod " << c.m;
}

INSTANTIATE_TEST_SUITE_P(Cases, PositiveModIntCases,
                         ::testing::Values(TModIntCase{-10, 725, 715}, TModIntCase{700, 725, 700},
                                           TModIntCase{725, 725, 0}, TModIntCase{-725, 725, 0},
                                           TModIntCase{1400, 725, 675},
                                           TModIntCase{std::numeric_limits<int32_t>::min(), 3, 1},
                                           TModIntCase{17, 0, 17},  // no modulus: unchanged, no division
                                           TModIntCase{-17, -4, -17}));

// --- animation ---

struct TAnimationCase {
    const char* title;
    bool loop;
    int32_t frameCount;
    double frameSpeed;
    int32_t firstPattern;
    double startPos;
    // Its length also sets how many times the engine is moved.
    std::vector<double> positions;  // FramePos after each walk of Step 16
    std::vector<int32_t> patterns;  // CurrentPattern after each walk
    // Shows whether the animation ended: a run without looping sets the speed to 0 when it reaches
    // its end, a looping one keeps it.
    double finalSpeed;
};

class ImageSpriteAnimation : public ::testing::TestWithParam<TAnimationCase> {};

TEST_P(ImageSpriteAnimation, StepsFollowTheTable)
{
    const TAnimationCase& c = GetParam();
    TSpriteEngine engine(nullptr);
    auto* s = new TImageSprite(&engine);
    s->LoopAnimation = c.loop;
    s->FrameCount = c.frameCount;
    s->FrameSpeed = c.frameSpeed;
    s->FirstPattern = c.firstPattern;
    s->FramePos = c.startPos;
    s->X = 12.5;
    for (size_t i = 0; i < c.positions.size(); ++i) {
        // One walk adds FrameSpeed * 16 to FramePos, so 0.125 gives 2. Looping over 5 frames runs
        // 2, 4, then 6 - 5 = 1. Without looping, 3 frames hold at 2, the last one. The speeds are
        // binary fractions, so the sums carry no rounding error.
        engine.Move(16);
        EXPECT_DOUBLE_EQ(s->FramePos, c.positions[i]) << "walk " << i;
        if (i < c.patterns.size()) {
            EXPECT_EQ(s->CurrentPattern(), c.patterns[i]) << "walk " << i;
        }
    }
    EXPECT_DOUBLE_EQ(s->FrameSpeed, c.finalSpeed);
    EXPECT_DOUBLE_EQ(s->X, 12.5) << "the animation never moves the sprite";
}

// With looping and a frame count of 0 the position goes to 0, although PositiveModReal would
// return its input for a zero modulus; the empty animation is a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSpriteAnimation,
    ::testing::Values(
        TAnimationCase{"looping", true, 5, 0.125, 10, 0, {2, 4, 1, 3, 0, 2}, {12, 14, 11, 13, 10, 12}, 0.125},
        TAnimationCase{"stops_on_the_last_frame", false, 3, 0.125, 0, 0, {2, 2, 2}, {2, 2, 2}, 0},
        TAnimationCase{"backwards_stops_on_frame_0", false, 3, -0.125, 0, 2.5, {0.5, 0, 0}, {0, 0, 0}, 0},
        TAnimationCase{"looping_backwards", true, 4, -0.03125, 0, 0, {3.5, 3, 2.5}, {3, 3, 2}, -0.03125},
        TAnimationCase{"looping_without_frames_stays_at_0", true, 0, 0.5, 0, 3, {0, 0}, {0, 0}, 0.5},
        TAnimationCase{"no_frames_no_loop_stays_at_0", false, 0, 0.5, 0, 0, {0, 0}, {0, 0}, 0},
        TAnimationCase{"game_sprite_never_animates", false, 0, 0, 0, 0, {0, 0}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.title); });

// The position is truncated before FirstPattern is added. For -0.5 that gives 4 + 0 = 4, where
// truncating the sum 3.5 would give 3; for -1.5 it gives 4 - 1 = 3, where rounding down would give
// 2.
TEST(ImageSprite, CurrentPatternTruncatesTowardZero)
{
    TImageSprite s(nullptr);
    s.FirstPattern = 4;
    for (auto [pos, pattern] : std::vector<std::pair<double, int32_t>>{{2.99, 6}, {-0.5, 4}, {-1.5, 3}, {0, 4}}) {
        s.FramePos = pos;
        EXPECT_EQ(s.CurrentPattern(), pattern) << pos;
    }
}

// These defaults make a still sprite: without frames or speed, a move leaves the position at 0, as
// the last row of the animation table shows.
TEST(ImageSprite, StartsAsTheTableSays)
{
    TImageSprite s(nullptr);
    EXPECT_EQ(s.FrameCount, 0);
    EXPECT_FALSE(s.LoopAnimation);
    EXPECT_EQ(s.FramePos, 0.0);
    EXPECT_EQ(s.FrameSpeed, 0.0);
    EXPECT_EQ(s.FirstPattern, 0);
    EXPECT_EQ(s.ImageItem, nullptr);
    EXPECT_FALSE(s.PixelCollision);
    EXPECT_FALSE(s.WrapAround);
    EXPECT_TRUE(s.Collidable);
}

// --- wrap-around ---

struct TWrapCase {
    const char* title;
    double x, y;
    int32_t width, height;
    TRect expected;
};

class ImageSpriteWrap : public ::testing::TestWithParam<TWrapCase> {
protected:
    ImageSpriteWrap() { engine.AttachSurface(surface.get()); }
    // Declared before the engine that points to it, so it is destroyed after it. Its size supplies
    // the right and bottom limits for the wrap.
    std::unique_ptr<TDirectDrawSurface> surface = MakeSurface(688, 453);
    TSpriteEngine engine{nullptr};
};

// The position is truncated and then moved by whole moduli until it lies above minus the sprite's
// size and no further than the edge. Thus 700 - 725 = -25, 1400 - 725 = 675 and -40 + 725 = 685,
// while 688 stays. -36.9 truncates to -36 and stays too; rounded down to -37 it would wrap to 688.
TEST_P(ImageSpriteWrap, TheRectangleReEntersAtTheOppositeEdge)
{
    const TWrapCase& c = GetParam();
    auto* s = new TImageSprite(&engine);
    s->WrapAround = true;
    s->X = c.x;
    s->Y = c.y;
    s->Width = c.width;
    s->Height = c.height;
    TRect bounds;
    s->GetBounds(bounds);
    EXPECT_EQ(bounds, c.expected);
    EXPECT_DOUBLE_EQ(s->AbsoluteX(), c.x) << "the position itself is not wrapped";
}

// R = 688, B = 453; a 37 x 25 sprite wraps with moduli 725 and 478.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSpriteWrap,
    ::testing::Values(TWrapCase{"past_the_right_edge", 700, 0, 37, 25, TRect{-25, 0, 12, 25}},
                      TWrapCase{"touching_the_right_edge_stays", 688, 0, 37, 25, TRect{688, 0, 725, 25}},
                      TWrapCase{"partly_out_at_the_left_stays", -10, 0, 37, 25, TRect{-10, 0, 27, 25}},
                      TWrapCase{"far_right", 1400, 0, 37, 25, TRect{675, 0, 712, 25}},
                      TWrapCase{"fully_out_at_the_left", -40, 0, 37, 25, TRect{685, 0, 722, 25}},
                      TWrapCase{"half_pixel_truncates_first", -36.9, 0, 37, 25, TRect{-36, 0, 1, 25}},
                      TWrapCase{"below_the_bottom", 0, 460, 37, 25, TRect{0, -18, 37, 7}},
                      TWrapCase{"above_the_top", 0, -30, 37, 25, TRect{0, 448, 37, 473}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ImageSpriteWrapWithoutSurface, AZeroModulusLeavesTheRectangleAsItIs)
{
    // With no size set either, the modulus is 0 + 0 = 0 in both directions, and only the
    // truncation of -7.5 to -7 remains.
    TSpriteEngine engine(nullptr);  // no surface ever attached: R = B = 0
    auto* s = new TImageSprite(&engine);
    s->WrapAround = true;
    s->X = -7.5;
    s->Y = 12;
    TRect bounds;
    s->GetBounds(bounds);
    EXPECT_EQ(bounds, (TRect{-7, 12, -7, 12}));
    // The modulus is now 0 - 5 = -5. The right edge is still left plus width, -7 - 5 = -12, so the
    // rectangle comes out reversed.
    s->Width = -5;  // a negative modulus is left alone too
    s->GetBounds(bounds);
    EXPECT_EQ(bounds, (TRect{-7, 12, -12, 12}));
}

// A sprite without a parent has no engine to ask for the surface's limits, so the flag has no
// effect and 5000 stays where it is.
TEST(ImageSpriteWrapWithoutSurface, WrapAroundNeedsAnEngine)
{
    TImageSprite root(nullptr);
    root.WrapAround = true;
    root.X = 5000;
    root.Width = 3;
    TRect bounds;
    root.GetBounds(bounds);
    EXPECT_EQ(bounds, (TRect{5000, 0, 5003, 0}));
}

TEST(ImageSprite, WithoutAnImageNothingIsDrawnAndTheRectanglesDecide)
{
    auto surface = MakeSurface(50, 50);
    surface->Fill(0);
    TSpriteEngine engine(nullptr);
    engine.AttachSurface(surface.get());
    auto* a = new TImageSprite(&engine);
    a->Width = 10;
    a->Height = 10;
    a->PixelCollision = true;
    auto* b = new TImageSprite(&engine);
    b->Width = 10;
    b->Height = 10;
    b->PixelCollision = true;
    engine.Draw();
    // The count goes up for a sprite that was visited, even though it had no image to paint.
    EXPECT_EQ(engine.DrawnCount(), 2);
    TRect imageRect;
    a->GetImageRect(imageRect);
    // Without an item there is nothing to centre, so the sprite's own rectangle comes back.
    EXPECT_EQ(imageRect, (TRect{0, 0, 10, 10}));
    // Both sprites ask for the pixel test, but without items there are no pixels to compare and
    // the hit stands.
    EXPECT_TRUE(a->HitTest(*b));
    EXPECT_EQ(a->CheckCollisions(), 1);
}

}  // namespace
