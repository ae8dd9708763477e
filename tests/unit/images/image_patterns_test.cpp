// Image items driven directly, with surfaces made in a chosen pixel format and no
// display: surfaces and patterns, their slicing, drawing with its clipping and colour
// key, and the memory fallback.
#include <gtest/gtest.h>

#include <cstdint>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "tests/support/dib_blocks.h"
#include "tests/support/image_fixture.h"

namespace {

using image_test::StoredItems;
using image_test::TSurfaceModel;

// A collection holding the game's pictures whose surfaces come from `maker`.
class ItemsOnSurfaces : public ::testing::TestWithParam<int> {
protected:
    // Sets up a 60 x 40 destination at the depth under test and a maker for image surfaces in the
    // same format. Nothing is bound yet, so a test can still change items or failure flags before
    // it calls Bind.
    ItemsOnSurfaces()
    {
        images.SetProperty(StoredItems());
        TPixelFormat format;
        format.BitCount = GetParam();
        dest = std::make_unique<TDirectDrawSurface>(60, 40, format);
        // Captures this and reads the flags at each call, so a test may switch a failure on after
        // the surfaces were first made.
        maker = [this](int width, int height, bool systemMemory) -> std::unique_ptr<TDirectDrawSurface> {
            // Recorded before the failure check, so refused requests are counted as well.
            made.push_back(systemMemory);
            if (systemMemory ? failSystemMemory : failVideoMemory)
                return nullptr;
            return std::make_unique<TDirectDrawSurface>(width, height, dest->Format());
        };
        // Needs dest, because the pixel value depends on its format.
        background = dest->ColorMatch(0, 160, 0);
        dest->Fill(background);
    }

    // The order matters: initializing hands over the maker, and only restoring uses it to make the
    // surfaces. The null pointer stands for the absent display.
    void Bind()
    {
        Items().InitializeItems(nullptr, maker);
        Items().RestoreItems();
    }
    TPictureCollection& Items() { return images.Items(); }
    TPictureCollectionItem& Item(const char* name) { return Items().Find(name); }

    TDXImageList images{nullptr};
    std::unique_ptr<TDirectDrawSurface> dest;
    // A pixel value in the format of dest, not an RGB colour.
    uint32_t background = 0;
    TSurfaceMaker maker;
    std::vector<bool> made;  // systemMemory of every surface asked for
    bool failVideoMemory = false;
    bool failSystemMemory = false;
};

TEST_P(ItemsOnSurfaces, PatternsExistOnlyFromRestoreToFinalize)
{
    Items().InitializeItems(nullptr, maker);
    TPictureCollectionItem& ship = Item("vaisseau");
    EXPECT_TRUE(ship.Initialized());
    EXPECT_EQ(ship.PatternCount(), 0);
    // Without patterns drawing does nothing and raises nothing. The pixel checked next, (20, 10),
    // lies inside the 37 x 25 ship at the origin, so a drawing would have reached it.
    ship.DrawPattern(*dest, 0, 0, 0);
    EXPECT_EQ(PixelAt(*dest, 20, 10), background);

    Items().RestoreItems();
    for (const char* name : {"vaisseau", "joueur", "laser"})
        EXPECT_EQ(Item(name).PatternCount(), 1) << name;
    EXPECT_EQ(ship.PatternRect(0), (TRect{0, 0, 37, 25}));
    EXPECT_EQ(Item("joueur").PatternRect(0), (TRect{0, 0, 66, 57}));
    TDirectDrawSurface* surface = ship.PatternSurface(0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 37);
    EXPECT_EQ(surface->Height(), 25);
    EXPECT_EQ(surface->BitCount(), GetParam());
    EXPECT_EQ(surface->ColorKey(), surface->ColorMatch(0, 0, 0));
    // The ship has one pattern, so 1 and -1 are just outside the range on either side.
    EXPECT_EQ(ship.PatternRect(1), TRect{});
    EXPECT_EQ(ship.PatternSurface(-1), nullptr);

    Items().FinalizeItems();
    EXPECT_FALSE(ship.Initialized());
    EXPECT_EQ(ship.PatternCount(), 0);
    // After finalizing, drawing has no effect again.
    ship.DrawPattern(*dest, 0, 0, 0);
    EXPECT_EQ(PixelAt(*dest, 20, 10), background);
}

TEST_P(ItemsOnSurfaces, EveryRestoreMakesTheSurfacesAnew)
{
    Bind();
    EXPECT_EQ(made.size(), 3u);
    Items().RestoreItems();
    // Three more requests: surfaces that already exist are replaced, not reused.
    EXPECT_EQ(made.size(), 6u);
    EXPECT_EQ(Item("laser").PatternCount(), 1);
    // An item added while bound is initialized and gets its surfaces at the next restore.
    TPictureCollectionItem& added = Items().Add();
    // The new item starts without a picture, so it is given a copy of the laser's.
    added.Picture() = Item("laser").Picture();
    EXPECT_TRUE(added.Initialized());
    EXPECT_EQ(added.PatternCount(), 0);
    Items().RestoreItems();
    EXPECT_EQ(added.PatternCount(), 1);
}

TEST_P(ItemsOnSurfaces, DrawingClipsToTheSurfaceAndLeavesBlackOut)
{
    Bind();
    const TDIB& picture = Item("vaisseau").Picture();
    // The ship is 37 x 25 and the surface 60 x 40. At (-5, -7) a part of 32 x 18 stays visible, at
    // (40, 30) one of 20 x 10, and at (-33, -20) only 4 x 5. At x = -37 the right edge falls on 0,
    // so nothing is left.
    struct {
        const char* what;
        int x, y, pattern;
        bool drawn;
    } const cases[] = {
        {"inside", 10, 5, 0, true},
        {"negative x and y", -5, -7, 0, true},
        {"over the right and bottom edges", 40, 30, 0, true},
        {"only the bottom-right corner inside", -33, -20, 0, true},
        {"x equal to the width", 60, 0, 0, false},
        {"y equal to the height", 0, 40, 0, false},
        {"beyond the right edge", 61, 3, 0, false},
        {"wholly left of the surface", -37, 3, 0, false},
        {"wholly above the surface", 3, -25, 0, false},
        // Positions at the ends of the 32-bit range, where a position plus a size overflows.
        {"x at the smallest int", INT32_MIN, 3, 0, false},
        {"x within a width of the smallest int", INT32_MIN + 10, 3, 0, false},
        {"y within a height of the smallest int", 3, INT32_MIN + 5, 0, false},
        {"x and y at the largest int", INT32_MAX, INT32_MAX, 0, false},
        {"pattern 1", 10, 5, 1, false},
        {"pattern -1", 10, 5, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled anew so that no pixels of the previous case remain.
        dest->Fill(background);
        Item("vaisseau").DrawPattern(*dest, c.x, c.y, c.pattern);
        TSurfaceModel model(*dest, background);
        // In the other cases the model stays plain background, so the surface must be untouched.
        if (c.drawn)
            model.Place(picture, c.x, c.y);
        model.ExpectMatches(c.what);
    }
}

TEST_P(ItemsOnSurfaces, APictureDrawnOverAnotherLetsItShowThroughItsBlack)
{
    Bind();
    // The player goes first and is partly off the surface; the ship and the laser then overlap it,
    // and their black pixels must leave it visible.
    Item("joueur").DrawPattern(*dest, -3, -9, 0);
    Item("vaisseau").DrawPattern(*dest, 10, 12, 0);
    Item("laser").DrawPattern(*dest, 26, 8, 0);
    TSurfaceModel model(*dest, background);
    model.Place(Item("joueur").Picture(), -3, -9);
    model.Place(Item("vaisseau").Picture(), 10, 12);
    model.Place(Item("laser").Picture(), 26, 8);
    model.ExpectMatches("layers");
}

TEST_P(ItemsOnSurfaces, WithoutTransparentBlackIsDrawnToo)
{
    Bind();
    TPictureCollectionItem& laser = Item("laser");
    // Changed after Bind, so the flag must take effect at the next drawing without new surfaces.
    laser.Transparent = false;
    laser.DrawPattern(*dest, 5, 5, 0);
    TSurfaceModel model(*dest, background);
    // The final false tells the model to copy black pixels too.
    model.Place(laser.Picture(), TRect{0, 0, 8, 16}, 5, 5, false);
    model.ExpectMatches("opaque");
    // The laser's corner is black, so this pixel would still be background if the key were
    // applied.
    EXPECT_EQ(PixelAt(*dest, 5, 5), dest->ColorMatch(0, 0, 0));
}

TEST_P(ItemsOnSurfaces, AnotherTransparentColourIsLeftOutInsteadOfBlack)
{
    TPictureCollectionItem& laser = Item("laser");
    // Set before Bind, so the surfaces are made with this colour already chosen.
    laser.TransparentColor = 0xF8F8F8;  // the white core
    Bind();
    laser.DrawPattern(*dest, 5, 5, 0);
    TSurfaceModel model(*dest, background);
    // The value 248 is 0xF8, the same in all three channels, so the channel order plays no part.
    model.Place(laser.Picture(), TRect{0, 0, 8, 16}, 5, 5, true, TRGBQuad{248, 248, 248, 0});
    model.ExpectMatches("white left out");
    EXPECT_EQ(PixelAt(*dest, 5, 5), dest->ColorMatch(0, 0, 0));
    // Pixel (3, 4) of the laser belongs to the white core and is now the one left out.
    EXPECT_EQ(PixelAt(*dest, 5 + 3, 5 + 4), background);
}

TEST_P(ItemsOnSurfaces, VideoMemoryFallsBackToSystemMemoryAndRemembersIt)
{
    failVideoMemory = true;
    Bind();
    for (const char* name : {"vaisseau", "joueur", "laser"}) {
        EXPECT_TRUE(Item(name).SystemMemory) << name;
        EXPECT_EQ(Item(name).PatternCount(), 1) << name;
    }
    // Each item asks for video memory first and then for system memory, which gives three pairs of
    // false and true.
    EXPECT_EQ(made, (std::vector<bool>{false, true, false, true, false, true}));
    made.clear();
    Items().RestoreItems();
    // SystemMemory stayed on, so the next restore asks once for each item and does not try video
    // memory again.
    EXPECT_EQ(made, (std::vector<bool>{true, true, true}));
}

TEST_P(ItemsOnSurfaces, NoMemoryAtAllRaisesAndLeavesTheLaterItemsAsTheyWere)
{
    Bind();
    // Kept to show later that the laser still has the very same surface, not one made anew.
    TDirectDrawSurface* laserSurface = Item("laser").PatternSurface(0);
    failVideoMemory = failSystemMemory = true;
    try {
        Items().RestoreItems();
        ADD_FAILURE() << "no error";
    } catch (const EDirectDrawSurfaceError& e) {
        EXPECT_EQ(std::string(e.what()), "Surface cannot be made");
    }
    EXPECT_EQ(Item("vaisseau").PatternCount(), 0);
    // The fallback is remembered only when it succeeds, so a failed one leaves the flag off.
    EXPECT_FALSE(Item("vaisseau").SystemMemory);
    // The restore stops at the first item that fails and does not reach the laser.
    EXPECT_EQ(Item("laser").PatternSurface(0), laserSurface);
}

TEST_P(ItemsOnSurfaces, AnEmptyPictureGetsNoSurface)
{
    TPictureCollectionItem& empty = Items().Add();
    // The block holds just the length 4 and the name TDIB with no image after it, which reads as
    // an empty picture.
    empty.Picture().ReadPictureData(std::vector<uint8_t>{4, 'T', 'D', 'I', 'B'});
    Bind();
    EXPECT_TRUE(empty.Initialized());
    EXPECT_EQ(empty.PatternCount(), 0);
    // Only the three stored pictures asked for a surface; the empty one never reached the maker.
    EXPECT_EQ(made.size(), 3u);
}

TEST_P(ItemsOnSurfaces, ColoursThatConvertToBlacksValueAreLeftOutToo)
{
    // 3 x 1 at 8 bits: nearly black, dark navy, white.
    const std::vector<TRGBQuad> table{{1, 1, 1, 0}, {64, 0, 0, 0}, {255, 255, 255, 0}};
    TPictureCollectionItem& item = Items().Add();
    // The row holds three pixel indexes and one byte of padding, as rows are padded to a multiple
    // of four bytes.
    item.Picture().ReadPictureData(BuildBlock(3, 1, 8, 3, table, {0, 1, 2, 0}));
    Bind();
    item.DrawPattern(*dest, 4, 4, 0);
    TSurfaceModel model(*dest, background);
    model.Place(item.Picture(), 4, 4);
    model.ExpectMatches("near black");
    // (1, 1, 1) takes black's value in the palette at 8 bits and in 5-6-5 at 16 bits.
    const bool lostWithBlack = GetParam() <= 16;
    EXPECT_EQ(PixelAt(*dest, 4, 4) == background, lostWithBlack);
    // White is the third pixel, at x = 4 + 2, and must be drawn at each depth.
    EXPECT_NE(PixelAt(*dest, 6, 4), background);
}

TEST_P(ItemsOnSurfaces, ATrueColourPictureOfManyColoursStillLeavesBlackOut)
{
    // 20 x 20 at 24 bits, 399 colours of their own and black in the middle.
    const int size = 20, rowSize = size * 3;
    // A row takes 20 * 3 = 60 bytes, already a multiple of four, so no padding is needed.
    std::vector<uint8_t> rows(static_cast<size_t>(rowSize * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rows[static_cast<size_t>(y * rowSize + x * 3)];
            const bool black = x == 10 && y == 10;
            // The bytes are stored as blue, green, red. The fixed blue of 200 keeps the other
            // pixels away from black, and the largest step, 12 * 19 = 228, fits in a byte, so no
            // two of them share a colour.
            p[0] = black ? 0 : 200;
            p[1] = black ? 0 : static_cast<uint8_t>(12 * y);
            p[2] = black ? 0 : static_cast<uint8_t>(12 * x);
        }
    TPictureCollectionItem& item = Items().Add();
    item.Picture().ReadPictureData(BuildBlock(size, size, 24, 0, {}, rows));
    Bind();
    item.DrawPattern(*dest, 0, 0, 0);
    // Rows are stored from the bottom up, so stored row 10 appears at y = 20 - 1 - 10 = 9.
    EXPECT_EQ(PixelAt(*dest, 10, size - 1 - 10), background);
    EXPECT_NE(PixelAt(*dest, 0, 0), background);
}

// Runs each fixture test at four depths; the generated names end in the depth, as in "16bits".
INSTANTIATE_TEST_SUITE_P(BitCounts, ItemsOnSurfaces, ::testing::Values(32, 24, 16, 8),
                         [](const auto& info) { return std::to_string(info.param) + "bits"; });

// A 24-bit picture whose every pixel has a colour of its own, for slicing into patterns.
TDIB DistinctPicture(int width, int height)
{
    // Rounds the row up to whole 32-bit units: for a width of 10, 240 bits become 8 units or 32
    // bytes, 30 of pixels and 2 of padding.
    const int rowSize = ((width * 24 + 31) / 32) * 4;
    std::vector<uint8_t> rows(static_cast<size_t>(rowSize * height));
    for (int y = 0; y < height; ++y)  // stored bottom row first
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rows[static_cast<size_t>((height - 1 - y) * rowSize + x * 3)];
            p[0] = 77;
            // The steps stay within a byte only up to an index of 12, where 10 + 20 * 12 = 250; a
            // larger picture would wrap and might repeat colours. No channel is ever zero in the
            // small pictures used here, so none of their pixels is taken for black.
            p[1] = static_cast<uint8_t>(10 + 20 * y);
            p[2] = static_cast<uint8_t>(10 + 20 * x);
        }
    TDIB dib;
    dib.ReadPictureData(BuildBlock(width, height, 24, 0, {}, rows));
    return dib;
}

TEST(PatternSlicing, CellsAreNumberedRowByRowWithTheirGaps)
{
    // A gap is needed only between cells. With a width of 10, cells of 3 and gaps of 1 start at 0
    // and 4, and a third at 8 would end at 11, so it is dropped. Cells of 4 with gaps of 2 start
    // at 0 and 6, and the second ends exactly at 10. Leftover pixels belong to no pattern.
    struct {
        const char* what;
        int patternWidth, patternHeight, skipWidth, skipHeight;
        std::vector<TRect> rects;
    } const cases[] = {
        {"whole picture", 0, 0, 0, 0, {{0, 0, 10, 7}}},
        {"whole picture, gaps ignored", 0, 0, 3, 2, {{0, 0, 10, 7}}},
        {"2 x 2 cells of 5 x 3", 5, 3, 0, 0, {{0, 0, 5, 3}, {5, 0, 10, 3}, {0, 3, 5, 6}, {5, 3, 10, 6}}},
        {"cells of 3 x 2 with gaps 1 x 1", 3, 2, 1, 1, {{0, 0, 3, 2}, {4, 0, 7, 2}, {0, 3, 3, 5}, {4, 3, 7, 5}}},
        {"gap reaching past the edge still counts the last cell", 4, 7, 2, 0, {{0, 0, 4, 7}, {6, 0, 10, 7}}},
        {"negative gaps are none", 5, 7, -2, -9, {{0, 0, 5, 7}, {5, 0, 10, 7}}},
        {"pattern wider than the picture", 11, 0, 0, 0, {}},
        {"pattern taller than the picture", 0, 8, 0, 0, {}},
    };
    TDIB picture = DistinctPicture(10, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPictureCollection items;
        TPictureCollectionItem& item = items.Add();
        item.Picture() = picture;
        // The sizes and gaps are set before RestoreItems, which cuts the picture into patterns.
        item.PatternWidth = c.patternWidth;
        item.PatternHeight = c.patternHeight;
        item.SkipWidth = c.skipWidth;
        item.SkipHeight = c.skipHeight;
        items.InitializeItems(
            nullptr, [](int w, int h, bool) { return std::make_unique<TDirectDrawSurface>(w, h, TPixelFormat{}); });
        items.RestoreItems();
        // The whole list is compared, so the number of patterns and their order are checked along
        // with the rectangles.
        std::vector<TRect> rects;
        for (int i = 0; i < item.PatternCount(); ++i)
            rects.push_back(item.PatternRect(i));
        EXPECT_EQ(rects, c.rects);

        // Each pattern draws exactly its own part of the picture.
        for (int i = 0; i < item.PatternCount(); ++i) {
            // Large enough for the whole 10 x 7 picture at (1, 2), which reaches exactly to 11 and
            // 9, so clipping plays no part.
            TDirectDrawSurface dest(12, 9, TPixelFormat{});
            dest.Fill(0);
            item.DrawPattern(dest, 1, 2, i);
            TSurfaceModel model(dest, 0);
            // The model copies the reported rectangle straight from the picture; as the pixels
            // differ in colour, a pattern cut from the wrong place would not match.
            model.Place(picture, item.PatternRect(i), 1, 2);
            model.ExpectMatches("pattern " + std::to_string(i));
        }
    }
}

}  // namespace
