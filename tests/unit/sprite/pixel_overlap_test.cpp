// The pixel-level hit test on small made-up patterns, in every compared bit count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/pixel_overlap.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::MakeSurface;

// Pattern a: 4 x 4 at (1, 1) of a 6 x 5 surface whose ColorKey is 0; its two left
// columns are opaque (value 7). Pattern b: the same place on another surface whose
// ColorKey is 1; its two right columns are opaque with value 0, which is transparent
// only on a's surface. The odd surface width makes the row pitch differ from the row.
constexpr uint32_t keyA = 0;
// If b were judged by a's key, its background of 1 would count as opaque, and two patterns in the
// same place would hit over a's left columns, where a miss is expected.
constexpr uint32_t keyB = 1;
const TRect patternRect{1, 1, 5, 5};

// Fills the whole surface with the key, margin included, then paints the opaque rectangle over it,
// so value must differ from key for that area to count as opaque. An empty rectangle such as {0,
// 0, 0, 0} paints nothing. The caller owns the surface and must keep it while a TPlacedPattern
// points to it.
std::unique_ptr<TDirectDrawSurface> MakePattern(int bits, uint32_t key, const TRect& opaque, uint32_t value)
{
    auto surface = MakeSurface(6, 5, bits);
    surface->Fill(key);
    surface->FillRect(opaque, value);
    surface->SetColorKey(key);
    return surface;
}

struct TOverlapCase {
    // Becomes part of the GoogleTest name, so it may hold only letters, digits and underscores.
    const char* title;
    int bx, by;  // where b stands; a stands at (10, 20)
    bool hit;
};

struct TOverlapParam {
    int bits;
    TOverlapCase c;
};

class PixelOverlapCases : public ::testing::TestWithParam<TOverlapParam> {};

TEST_P(PixelOverlapCases, OnlyAPixelOpaqueInBothIsAHit)
{
    const auto& [bits, c] = GetParam();
    auto a = MakePattern(bits, keyA, TRect{1, 1, 3, 5}, 7);
    auto b = MakePattern(bits, keyB, TRect{3, 1, 5, 5}, 0);
    const TPlacedPattern pa{a.get(), patternRect, 10, 20};
    // bx and by are offsets from a's place, so b's opaque columns 2 and 3 land on a's columns 2 +
    // bx and 3 + bx. With bx = -1 these are 1 and 2; a is opaque in 0 and 1, so column 1 is
    // shared.
    const TPlacedPattern pb{b.get(), patternRect, 10 + c.bx, 20 + c.by};
    EXPECT_EQ(PixelOverlap(pa, pb), c.hit);
    EXPECT_EQ(PixelOverlap(pb, pa), c.hit) << "the test is symmetric";
    // Both surfaces are unlocked again.
    TLockedArea locked;
    ASSERT_TRUE(a->Lock(a->ClientRect(), locked));
    a->Unlock();
    ASSERT_TRUE(b->Lock(b->ClientRect(), locked));
    b->Unlock();
}

// With by = 3 the last row of a meets the first row of b; with by = 4, the pattern's full height,
// the rectangles share an edge but no pixel.
const std::vector<TOverlapCase> overlapCases{
    {"same_place_transparent_against_opaque", 0, 0, false},
    {"b_shifted_left_by_2_all_opaque_shared", -2, 0, true},
    {"b_shifted_left_by_1_one_column_shared", -1, 0, true},
    {"b_shifted_right_by_2_only_transparent_meets", 2, 0, false},
    {"b_shifted_left_by_2_and_down_by_3_one_row", -2, 3, true},
    {"touching_at_the_bottom", -2, 4, false},
    {"touching_at_the_right", 4, 0, false},
    {"touching_at_the_left", -4, 0, false},
    {"far_away", 1000, -1000, false},
};

std::vector<TOverlapParam> AllBitCounts()
{
    std::vector<TOverlapParam> params;
    for (int bits : {8, 16, 24, 32})
        for (const TOverlapCase& c : overlapCases)
            params.push_back({bits, c});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelOverlapCases, ::testing::ValuesIn(AllBitCounts()), [](const auto& info) {
    return std::to_string(info.param.bits) + "bit_" + info.param.c.title;
});

class PixelOverlapBits : public ::testing::TestWithParam<int> {};

TEST_P(PixelOverlapBits, TheScanReachesTheLastPixelOfTheOverlap)
{
    const int bits = GetParam();
    // a: only its bottom-right pixel opaque; b: only its top-left pixel opaque.
    auto a = MakePattern(bits, keyA, TRect{4, 4, 5, 5}, 9);
    auto b = MakePattern(bits, keyB, TRect{1, 1, 2, 2}, 9);
    // Within the patterns, a's opaque pixel is (3, 3) and b's is (0, 0). With b at (3, 3) the two
    // coincide in the single shared pixel; with b at (2, 2) they lie at opposite corners of a 2 x
    // 2 overlap.
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 3, 3}));
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 2, 2}));
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 0, 0}));
}

TEST_P(PixelOverlapBits, BothPatternsOnOneSurface)
{
    const int bits = GetParam();
    // Pattern a at (0, 0, 4, 4) with its left column opaque; pattern b at (5, 0, 9, 4)
    // with its right column opaque. The two areas lie apart on the one surface.
    auto surface = MakeSurface(9, 4, bits);
    surface->Fill(keyA);
    surface->FillRect(TRect{0, 0, 1, 4}, 3);
    surface->FillRect(TRect{8, 0, 9, 4}, 3);
    surface->SetColorKey(keyA);
    const TRect ra{0, 0, 4, 4};
    const TRect rb{5, 0, 9, 4};
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{surface.get(), ra, 0, 0}, TPlacedPattern{surface.get(), rb, 0, 0}));
    // The opaque column of rb is its fourth, so a shift of -3 brings it to x = 0, onto the opaque
    // column of ra. Unshifted, the two stand at x = 3 and x = 0 and miss each other.
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{surface.get(), ra, 0, 0}, TPlacedPattern{surface.get(), rb, -3, 0}));
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{surface.get(), rb, -3, 0}, TPlacedPattern{surface.get(), ra, 0, 0}));
    TLockedArea locked;
    ASSERT_TRUE(surface->Lock(surface->ClientRect(), locked));
    surface->Unlock();
}

INSTANTIATE_TEST_SUITE_P(Bits, PixelOverlapBits, ::testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(PixelOverlap, DifferingBitCountsHitWhereverTheRectanglesOverlap)
{
    auto a = MakePattern(8, keyA, TRect{0, 0, 0, 0}, 7);  // wholly transparent
    auto b = MakePattern(32, keyA, TRect{0, 0, 0, 0}, 7);
    // Neither pattern has an opaque pixel, so this hit can come only from the rectangles, which
    // share one pixel.
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 3, 3}));
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 4, 0}))
        << "rectangles that only touch never reach the pixels";
}

TEST(PixelOverlap, APatternWithoutASurfaceLetsTheRectanglesDecide)
{
    auto a = MakePattern(32, keyA, TRect{0, 0, 0, 0}, 7);
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{nullptr, patternRect, 1, 1}));
    EXPECT_TRUE(PixelOverlap(TPlacedPattern{nullptr, patternRect, 0, 0}, TPlacedPattern{nullptr, patternRect, 1, 1}));
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{nullptr, patternRect, 0, 0}, TPlacedPattern{nullptr, patternRect, 4, 4}));
}

TEST(PixelOverlap, EmptyPatternsNeverHit)
{
    auto a = MakePattern(32, keyA, TRect{1, 1, 5, 5}, 7);
    // The point (1, 1) lies inside a's rectangle and a null surface leaves the decision to the
    // rectangles, so the miss comes from the empty rectangle.
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{nullptr, TRect{}, 1, 1}));
}

TEST(PixelOverlap, APatternReachingOutsideItsSurfaceIsNotRead)
{
    auto a = MakePattern(32, keyA, TRect{0, 0, 6, 5}, 7);
    auto b = MakePattern(32, keyA, TRect{0, 0, 6, 5}, 7);
    // Runs to x = 10 and y = 10 on a surface of 6 x 5. Both surfaces are opaque throughout, so
    // reading just the part inside would give a hit, as the same corner cut down to {4, 3, 6, 5}
    // does.
    const TRect beyond{4, 3, 10, 10};
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), beyond, 0, 0}, TPlacedPattern{b.get(), patternRect, 0, 0}));
    EXPECT_TRUE(
        PixelOverlap(TPlacedPattern{a.get(), TRect{4, 3, 6, 5}, 0, 0}, TPlacedPattern{b.get(), patternRect, 0, 0}));
}

TEST(PixelOverlap, AFailedLockIsNoHit)
{
    auto a = MakePattern(32, keyA, TRect{0, 0, 6, 5}, 7);
    auto b = MakePattern(32, keyA, TRect{0, 0, 6, 5}, 7);
    // Both patterns are opaque and stand in the same place, so the miss below can come only from
    // b's failed lock.
    b->SetLost(true);
    EXPECT_FALSE(PixelOverlap(TPlacedPattern{a.get(), patternRect, 0, 0}, TPlacedPattern{b.get(), patternRect, 0, 0}));
    b->SetLost(false);
    TLockedArea locked;
    ASSERT_TRUE(a->Lock(a->ClientRect(), locked)) << "a was unlocked when b's lock failed";
    a->Unlock();
}

}  // namespace
