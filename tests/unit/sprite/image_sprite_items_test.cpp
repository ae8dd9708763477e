// Image sprites with real image items: where the image is drawn inside the sprite's
// rectangle, what DrawSelf leaves on the surface, and the pixel hit test through the
// items' patterns in 8-bit and 32-bit presentation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::MakeSurface;

// A 24-bit picture in the stored bitmap layout, rows given top first: '.' is black
// (transparent), 'r' red, 'w' white.
std::vector<uint8_t> PictureBytes(const std::vector<std::string>& rows)
{
    // The first row sets the width for the whole picture, so the rows must be equally long and
    // there must be at least one.
    const int width = static_cast<int>(rows.at(0).size());
    const int height = static_cast<int>(rows.size());
    // Rows are padded to a multiple of 4 bytes. Width 4 gives 127 / 32 * 4 = 12, with no padding;
    // width 5 gives 151 / 32 * 4 = 16, of which 15 bytes are pixels.
    const int rowSize = (width * 24 + 31) / 32 * 4;
    std::vector<uint8_t> bytes;
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The header's own size: the fields written from here to the four zeros add up to 40 bytes, so
    // adding or dropping one breaks the layout.
    put32(40);
    put32(static_cast<uint32_t>(width));
    // A positive height means that the rows are stored bottom up, which the loop below has to
    // match.
    put32(static_cast<uint32_t>(height));
    bytes.push_back(1);  // planes
    bytes.push_back(0);
    bytes.push_back(24);  // bits per pixel
    bytes.push_back(0);
    put32(0);  // no compression
    put32(static_cast<uint32_t>(rowSize * height));
    for (int i = 0; i < 4; ++i)
        put32(0);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        for (char c : rows[static_cast<size_t>(y)]) {
            const uint8_t red = c == '.' ? 0 : 255;
            const uint8_t other = c == 'w' ? 255 : 0;
            bytes.insert(bytes.end(), {other, other, red});  // blue, green, red
        }
        bytes.resize(bytes.size() + static_cast<size_t>(rowSize - width * 3), 0);
    }
    return bytes;
}

// A collection of pictures whose surfaces are made directly at one bit count.
class TPictures {
public:
    explicit TPictures(int bits)
    {
        // The bit count is captured by value because the factory is called later, from
        // RestoreItems, when the constructor's parameter no longer exists.
        collection_.InitializeItems(nullptr,
                                    [bits](int width, int height, bool) { return MakeSurface(width, height, bits); });
    }
    ~TPictures() { collection_.FinalizeItems(); }

    // Callers hold on to the returned item across further calls, so adding a picture must not move
    // the earlier ones.
    TPictureCollectionItem& Add(const std::string& name, const std::vector<std::string>& rows)
    {
        TPictureCollectionItem& item = collection_.Add();
        item.SetName(name);
        item.Picture().LoadFromData(PictureBytes(rows));
        return item;
    }
    // Call this after the last Add. Until then the items have pictures but no surfaces, a state
    // one test below uses on purpose.
    void MakeSurfaces() { collection_.RestoreItems(); }

private:
    TPictureCollection collection_;
};

// The left two columns red, the rest black; and the mirror of it.
const std::vector<std::string> leftHalf{"rr..", "rr..", "rr..", "rr.."};
// Laid over each other, the two pictures have equal rectangles but no opaque pixel in common:
// columns 0 and 1 against columns 2 and 3.
const std::vector<std::string> rightHalf{"..rr", "..rr", "..rr", "..rr"};

// The parameter is the bit count, used for both the pictures and the target surface, so drawing
// and hit tests run within one format.
class ImageSpriteItems : public ::testing::TestWithParam<int> {
protected:
    ImageSpriteItems() : pictures(GetParam())
    {
        engine.AttachSurface(surface.get());
        left = &pictures.Add("left", leftHalf);
        right = &pictures.Add("right", rightHalf);
        pictures.MakeSurfaces();
    }

    // The engine owns the sprite. It starts exactly as large as its image, so the image has no
    // offset until a test enlarges the sprite.
    TImageSprite* AddSprite(TPictureCollectionItem* item, double x, double y)
    {
        auto* s = new TImageSprite(&engine);
        s->ImageItem = item;
        s->Width = item->Width();
        s->Height = item->Height();
        s->X = x;
        s->Y = y;
        return s;
    }

    TPictures pictures;
    std::unique_ptr<TDirectDrawSurface> surface = MakeSurface(40, 30, GetParam());
    // Declared after the pictures and the surface, so it is destroyed before them and its sprites
    // do not outlive the items they point to.
    TSpriteEngine engine{nullptr};
    TPictureCollectionItem* left = nullptr;
    TPictureCollectionItem* right = nullptr;
};

TEST_P(ImageSpriteItems, DrawSelfDrawsTheCurrentPatternCentredAndLeavesBlackOut)
{
    const uint32_t background = surface->ColorMatch(255, 255, 255);
    const uint32_t red = surface->ColorMatch(255, 0, 0);
    surface->Fill(background);
    auto* s = AddSprite(left, 10, 5);
    s->Width = 6;  // the 4 x 4 image moves 1 right and 1 down
    s->Height = 6;
    engine.Draw();
    EXPECT_EQ(engine.DrawnCount(), 1);
    const auto pixel = [&](int x, int y) {
        TLockedArea locked;
        EXPECT_TRUE(surface->Lock(TRect{x, y, x + 1, y + 1}, locked));
        uint32_t value = 0;
        for (int i = 0; i < (locked.BitCount + 7) / 8; ++i)
            value |= uint32_t{locked.Bits[i]} << (8 * i);
        surface->Unlock();
        // Drops bits above the pixel's depth. The 32-bit case is left out because shifting a
        // 32-bit value by 32 is undefined.
        if (locked.BitCount < 32)
            value &= (1u << locked.BitCount) - 1;
        return value;
    };
    // The sprite is at (10, 5) and the image starts at (11, 6), so red covers columns 11 and 12
    // and the picture's black covers 13 and 14, in rows 6 to 9.
    EXPECT_EQ(pixel(11, 6), red);
    EXPECT_EQ(pixel(12, 9), red);
    EXPECT_EQ(pixel(10, 6), background) << "left of the image";
    EXPECT_EQ(pixel(13, 6), background) << "black of the image left out";
    EXPECT_EQ(pixel(11, 10), background) << "below the image";

    // Each picture here is a single pattern, number 0. The pixel checked below was red in the
    // first drawing, so background now means that nothing was painted.
    s->FirstPattern = 1;  // no such pattern: nothing drawn
    surface->Fill(background);
    engine.Draw();
    EXPECT_EQ(pixel(11, 6), background);
}

TEST_P(ImageSpriteItems, OverlapOnlyWhereOneIsTransparentIsNoHit)
{
    auto* a = AddSprite(left, 0, 0);
    auto* b = AddSprite(right, 0, 0);
    // One sprite with the flag is enough to bring in the pixel test; b gets its own only at the
    // end.
    a->PixelCollision = true;
    EXPECT_FALSE(a->HitTest(*b));
    EXPECT_EQ(a->CheckCollisions(), 0);
    EXPECT_EQ(b->CheckCollisions(), 0) << "a's own pixel test also runs when b is the source";
    b->PixelCollision = true;
    EXPECT_EQ(b->CheckCollisions(), 0);
}

TEST_P(ImageSpriteItems, OneSharedOpaquePixelIsAHit)
{
    auto* a = AddSprite(left, 0, 0);
    // a fills rows 0 to 3 and b rows 3 to 6, so they share row 3; there a is red at x = 0 and 1, b
    // at x = 1 and 2, leaving (1, 3) as the one common pixel.
    auto* b = AddSprite(right, -1, 3);  // b's column 2, row 0 lands on a's column 1, row 3
    a->PixelCollision = true;
    b->PixelCollision = true;
    EXPECT_TRUE(a->HitTest(*b));
    EXPECT_TRUE(b->HitTest(*a));
    EXPECT_EQ(a->CheckCollisions(), 1);
    b->X = -1;
    // a ends at y = 4 exclusive and b begins there, so the rectangles share an edge but no row.
    b->Y = 4;  // touching only
    EXPECT_EQ(a->CheckCollisions(), 0);
}

TEST_P(ImageSpriteItems, WithoutPixelCollisionTheRectanglesDecide)
{
    auto* a = AddSprite(left, 0, 0);
    auto* b = AddSprite(right, 0, 0);
    EXPECT_TRUE(a->HitTest(*b));
    EXPECT_EQ(a->CheckCollisions(), 1);
    a->PixelCollision = true;
    // On the stack and younger than the fixture's engine, so it dies first and has to take itself
    // out of the engine's children.
    TSprite plain(&engine);
    EXPECT_TRUE(a->HitTest(plain)) << "only image sprites are compared by pixels";
}

TEST_P(ImageSpriteItems, TheDrawPlaceIsWhatIsCompared)
{
    // Both sprites are larger than their images, so the images sit 2 pixels in.
    auto* a = AddSprite(left, 0, 0);
    auto* b = AddSprite(right, -2, 0);
    a->Width = b->Width = 8;
    a->Height = b->Height = 8;
    a->PixelCollision = true;
    // a's image starts at x = 2 with red at 2 and 3; b's starts at 0 with red in its columns 2 and
    // 3, the same places. With b at 0 its red moves to 4 and 5 and the hit is gone.
    EXPECT_TRUE(a->HitTest(*b));
    b->X = 0;
    EXPECT_FALSE(a->HitTest(*b));
}

INSTANTIATE_TEST_SUITE_P(Presentations, ImageSpriteItems, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

// The same two pictures at the same place are no hit when their bit counts agree. With 8 against
// 32 bits the pixels are not compared, and overlapping patterns are enough.
TEST(ImageSpriteItemsMixed, DifferingBitCountsHitWherePatternsOverlap)
{
    TPictures eight(8);
    TPictures thirtyTwo(32);
    TPictureCollectionItem& left = eight.Add("left", leftHalf);
    TPictureCollectionItem& right = thirtyTwo.Add("right", rightHalf);
    eight.MakeSurfaces();
    thirtyTwo.MakeSurfaces();
    TSpriteEngine engine(nullptr);
    auto* a = new TImageSprite(&engine);
    a->ImageItem = &left;
    a->Width = a->Height = 4;
    a->PixelCollision = true;
    auto* b = new TImageSprite(&engine);
    b->ImageItem = &right;
    b->Width = b->Height = 4;
    EXPECT_TRUE(a->HitTest(*b)) << "overlapping only where one is transparent, yet a hit";
    EXPECT_EQ(a->CheckCollisions(), 1);
}

TEST(ImageSpriteItemsMixed, ItemsWithoutSurfacesLetTheRectanglesDecide)
{
    TPictures pictures(32);
    TPictureCollectionItem& left = pictures.Add("left", leftHalf);
    TPictureCollectionItem& right = pictures.Add("right", rightHalf);  // surfaces never made
    TSpriteEngine engine(nullptr);
    auto* a = new TImageSprite(&engine);
    a->ImageItem = &left;
    a->Width = a->Height = 4;
    a->PixelCollision = true;
    auto* b = new TImageSprite(&engine);
    b->ImageItem = &right;
    b->Width = b->Height = 4;
    // An item without patterns differs from having no item: two sprites whose ImageItem is null do
    // hit each other in the same position.
    EXPECT_FALSE(a->HitTest(*b)) << "no patterns yet: pattern 0 has an empty rectangle";
}

// --- the image's place inside the sprite's rectangle ---

struct TImageRectCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* title;
    int32_t spriteWidth, spriteHeight;
    TRect expected;  // for a sprite at (100, 50) and a 37 x 25 image
};

class ImageSpriteImageRect : public ::testing::TestWithParam<TImageRectCase> {};

TEST_P(ImageSpriteImageRect, TheImageIsCentredByHalfTheDifferenceTruncated)
{
    const TImageRectCase& c = GetParam();
    TPictureCollection collection;
    TPictureCollectionItem& item = collection.Add();
    // The pattern size is set by hand; placing the image needs no picture and no surface.
    item.PatternWidth = 37;
    item.PatternHeight = 25;
    TSpriteEngine engine(nullptr);
    auto* s = new TImageSprite(&engine);
    s->ImageItem = &item;
    s->X = 100;
    s->Y = 50;
    s->Width = c.spriteWidth;
    s->Height = c.spriteHeight;
    TRect rect;
    // The result is the sprite's rectangle shifted, not one of the image's size. Width 41 gives
    // (41 - 37) / 2 = 2, so 102 to 143. Width 36 gives -1 / 2 = 0 and no shift, while 34 gives -3
    // / 2 = -1 and starts at 99.
    s->GetImageRect(rect);
    EXPECT_EQ(rect, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageSpriteImageRect,
                         ::testing::Values(TImageRectCase{"own_size", 37, 25, TRect{100, 50, 137, 75}},
                                           TImageRectCase{"two_larger_each_way", 41, 29, TRect{102, 52, 143, 81}},
                                           TImageRectCase{"one_narrower_not_shifted", 36, 25, TRect{100, 50, 136, 75}},
                                           TImageRectCase{"three_narrower", 34, 22, TRect{99, 49, 133, 71}},
                                           TImageRectCase{"odd_difference_truncates", 40, 28, TRect{101, 51, 141, 79}}),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
