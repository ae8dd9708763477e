// TDirectDrawSurface: fills, clipped and colour-keyed copies, the shared 8-bit palette,
// direct pixel access and the lost state.
#include <cstdint>

#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/standard_palette.h"
#include "skirmish/platform/errors/exceptions.h"
#include "tests/support/display_fixture.h"

namespace {


// Checks surfaces by drawing into small ones and reading single pixels back. The parameterised
// tests run once per bit depth and build their surfaces from Format(), so source and target share
// one layout and raw pixel values can be compared directly. Expected values come from ColorMatch
// on the target, because the same colour has a different value at each depth. The plain tests
// after them fix one format and cover palette sharing, size limits, the lost state, locking,
// swapping and resizing.
class SurfaceFormats : public ::testing::TestWithParam<int> {
protected:
    // Held by the fixture so that it outlives the surfaces, which are locals of the test bodies;
    // MakePixelFormat is handed only the raw pointer.
    TSdlPalettePtr palette = CreateStandardPalette();
    TPixelFormat Format() const { return MakePixelFormat(GetParam(), palette.get()); }
};

TEST_P(SurfaceFormats, FillZeroIsBlack)
{
    TDirectDrawSurface surface(37, 25, Format());
    EXPECT_EQ(surface.BitCount(), GetParam());
    // Paints another colour first, so that black afterwards must come from Fill(0) and not from
    // the state of a new surface.
    surface.Fill(surface.ColorMatch(200, 100, 50));
    surface.Fill(0);
    EXPECT_EQ(CountOther(surface, kBlack), 0);
}

TEST_P(SurfaceFormats, TransparentCopyLeavesOutTheColorKey)
{
    TDirectDrawSurface dest(8, 8, Format());
    TDirectDrawSurface sprite(4, 4, Format());
    const uint32_t red = dest.ColorMatch(255, 0, 0);
    const uint32_t white = dest.ColorMatch(255, 255, 255);
    dest.Fill(red);
    sprite.Fill(0);
    // A white 2 x 2 block in the middle of the sprite, leaving a border one pixel wide that holds
    // the key value 0.
    sprite.FillRect(Bounds(1, 1, 2, 2), white);
    sprite.SetColorKey(0);

    dest.Draw(2, 2, sprite.ClientRect(), sprite, true);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The sprite lands at 2, 2, so its white columns 1 and 2 come out at 3 and 4, and rows
            // likewise. Everything else must still be red, including the ring under the sprite's
            // border.
            const bool inside = x >= 3 && x < 5 && y >= 3 && y < 5;
            EXPECT_EQ(PixelAt(dest, x, y), inside ? white : red) << x << "," << y;
        }

    // The same copy without the key: the corner at 2, 2 was red until now and must take the
    // sprite's 0.
    dest.Draw(2, 2, sprite.ClientRect(), sprite, false);
    EXPECT_EQ(PixelAt(dest, 2, 2), 0u) << "an opaque copy keeps the key colour";
}

TEST_P(SurfaceFormats, CopyIsClippedToBothSurfaces)
{
    TDirectDrawSurface dest(10, 10, Format());
    TDirectDrawSurface source(6, 6, Format());
    const uint32_t white = dest.ColorMatch(255, 255, 255);
    dest.Fill(0);
    source.Fill(white);

    dest.Draw(-3, 7, Bounds(2, 0, 10, 6), source, false);  // source rect sticks out on the right

    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            painted += PixelAt(dest, x, y) == white;
    // Source columns 2..5 land at -3..0 (only x = 0 inside), rows 0..2 at y = 7..9.
    EXPECT_EQ(painted, 3);
    // The count alone would accept any three pixels; this one ties them to the left edge.
    EXPECT_EQ(PixelAt(dest, 0, 7), white);
}

// Positions and rectangles at the ends of the 32-bit range: the surface clips in 64
// bits, where SDL's own clipping would overflow adding a size to the position.
TEST_P(SurfaceFormats, CopiesAndFillsAtTheEndsOfTheRangeAreClipped)
{
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    // Rectangles leave out their right and bottom edges. A fill from the smallest end to 2, 3
    // therefore covers columns 0..1 and rows 0..2, which makes 6 pixels, and a fill over the whole
    // range covers all 10 x 10 = 100.
    const struct {
        const char* Label;
        bool Fill;     // FillRect(Area) instead of a copy of the whole source to X, Y
        int32_t X, Y;  // copy: target position
        TRect Area;    // fill: the rectangle; copy: the source rectangle
        bool Keyed;    // copy with the colour key
        int Painted;   // white pixels of the 10 x 10 target afterwards
    } cases[] = {
        {"copy within a width of the smallest x", false, kMin + 2, 0, {0, 0, 6, 6}, false, 0},
        {"keyed copy within a width of the smallest x", false, kMin + 2, 0, {0, 0, 6, 6}, true, 0},
        {"copy within a height of the smallest y", false, 0, kMin + 1, {0, 0, 6, 6}, false, 0},
        {"copy at the largest x and y", false, kMax, kMax, {0, 0, 6, 6}, true, 0},
        // Source pixel 0, 0 would land 2^31 pixels right of the target position.
        {"source rectangle over the whole range", false, 1, 2, {kMin, kMin, kMax, kMax}, false, 0},
        {"source rectangle from the smallest end", false, 1, 2, {kMin, kMin, 6, 6}, false, 0},
        {"source rectangle at the largest end", false, 0, 0, {kMax - 1, 0, kMax, 6}, false, 0},
        {"fill over the whole range", true, 0, 0, {kMin, kMin, kMax, kMax}, false, 100},
        {"fill at the largest end", true, 0, 0, {kMax - 3, kMax - 3, kMax, kMax}, false, 0},
        {"fill from the smallest end into the surface", true, 0, 0, {kMin, kMin, 2, 3}, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // New surfaces for each case, so white pixels of one case cannot be counted in the next.
        TDirectDrawSurface dest(10, 10, Format());
        TDirectDrawSurface source(6, 6, Format());
        const uint32_t white = dest.ColorMatch(255, 255, 255);
        dest.Fill(0);
        source.Fill(white);
        // The source is white throughout, so the key 0 leaves out none of its pixels; a keyed case
        // that paints nothing does so because of clipping.
        source.SetColorKey(0);
        if (c.Fill)
            dest.FillRect(c.Area, white);
        else
            dest.Draw(c.X, c.Y, c.Area, source, c.Keyed);
        int painted = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                painted += PixelAt(dest, x, y) == white;
        EXPECT_EQ(painted, c.Painted);
    }
}

// Each TEST_P above runs once for every value listed here; the value reaches it through
// GetParam().
INSTANTIATE_TEST_SUITE_P(Bits, SurfaceFormats, ::testing::Values(8, 16, 24, 32));

// Equal palette pointers show that the surfaces refer to the caller's palette and not to copies of
// it. The keyed copy must then move indices as they are.
TEST(Surface, EightBitSurfacesOfOneFormatShareOnePaletteAndCopyValuesUnchanged)
{
    TSdlPalettePtr palette = CreateStandardPalette();
    const TPixelFormat format = MakePixelFormat(8, palette.get());
    TDirectDrawSurface dest(4, 1, format);
    TDirectDrawSurface source(4, 1, format);
    EXPECT_EQ(dest.Sdl()->format->palette, palette.get());
    EXPECT_EQ(source.Sdl()->format->palette, palette.get());

    // Entry 10 is the cube's black, a second (0, 0, 0): a copy through a colour lookup
    // would turn it into entry 0 and so into the colour key.
    uint8_t* row = static_cast<uint8_t*>(source.Sdl()->pixels);
    // Indices are written straight into the pixel memory. The surface is one row high, so the
    // pitch plays no part.
    row[0] = 0;
    row[1] = 10;
    row[2] = 37;
    row[3] = 255;
    source.SetColorKey(0);
    // A value that does not occur in the source, so a pixel left out by the key can be told from a
    // copied one.
    dest.Fill(200);
    dest.Draw(0, 0, source.ClientRect(), source, true);
    const uint8_t* out = static_cast<const uint8_t*>(dest.Sdl()->pixels);
    // Source pixel 0 holds the key, so the fill value shows through; the other three arrive
    // unchanged.
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 10);
    EXPECT_EQ(out[2], 37);
    EXPECT_EQ(out[3], 255);
}

// Zero and negative sides are both raised to 1 instead of being refused.
TEST(Surface, SizeIsAtLeastOnePixel)
{
    TDirectDrawSurface surface(0, -4, MakePixelFormat(32));
    EXPECT_EQ(surface.Width(), 1);
    EXPECT_EQ(surface.Height(), 1);
}

// Each side still fits an int, but the product does not fit 32 bits. An exception of an unrelated
// type is not caught here and so fails the test as well.
TEST(Surface, ImpossibleSizeRaisesSurfaceCannotBeMade)
{
    try {
        TDirectDrawSurface surface(1 << 30, 1 << 30, MakePixelFormat(32));
        FAIL() << "made a surface of 2^60 pixels";
    } catch (const EDirectDrawSurfaceError& error) {
        EXPECT_STREQ(error.what(), "Surface cannot be made");
    }
}

TEST(Surface, LostSurfaceIgnoresDrawingUntilRestored)
{
    TDirectDrawSurface surface(4, 4, MakePixelFormat(32));
    TDirectDrawSurface source(4, 4, MakePixelFormat(32));
    source.Fill(source.ColorMatch(255, 255, 255));
    surface.Fill(0);
    surface.SetLost(true);
    // Both drawing calls use colours other than black, so either would show in the count at the
    // end if it took effect while the surface is lost.
    surface.Fill(surface.ColorMatch(255, 0, 0));
    surface.Draw(0, 0, source.ClientRect(), source, false);
    TLockedArea area;
    EXPECT_FALSE(surface.Lock(surface.ClientRect(), area));
    EXPECT_TRUE(surface.Restore());
    EXPECT_FALSE(surface.IsLost());
    EXPECT_EQ(CountOther(surface, kBlack), 0);
}

TEST(Surface, LockGivesTheAreasFirstPixel)
{
    TDirectDrawSurface surface(10, 10, MakePixelFormat(32));
    surface.Fill(0);
    surface.FillRect(Bounds(3, 4, 1, 1), 0x00ABCDEF);
    TLockedArea area;
    // The area reaches past the 10 x 10 surface and is still accepted, because part of it lies
    // inside. Bits must point at pixel 3, 4, the only one with the value read below.
    ASSERT_TRUE(surface.Lock(TRect{3, 4, 20, 20}, area));
    EXPECT_EQ(area.BitCount, 32);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(area.Bits), 0x00ABCDEFu);
    surface.Unlock();
    // Column 10 is the first one past the right edge, so nothing of this area is left after
    // clipping.
    EXPECT_FALSE(surface.Lock(TRect{10, 0, 12, 5}, area)) << "an area outside the surface";
}

TEST(Surface, SwapKeepsTheObjectAndExchangesPictures)
{
    TDirectDrawSurface surface(4, 4, MakePixelFormat(32));
    TDirectDrawSurface other(6, 2, MakePixelFormat(16));
    surface.SetColorKey(5);
    surface.Swap(other);
    EXPECT_EQ(surface.Width(), 6);
    EXPECT_EQ(surface.BitCount(), 16);
    // The key set on the first surface has moved to the other one together with its picture, while
    // both variables stay the same objects.
    EXPECT_EQ(other.ColorKey(), 5u);
}

// A new size must not cost the surface its palette pointer or its key; both are set before the
// call and read after it.
TEST(Surface, SetSizeKeepsTheFormatAndColorKey)
{
    TSdlPalettePtr palette = CreateStandardPalette();
    TDirectDrawSurface surface(4, 4, MakePixelFormat(8, palette.get()));
    surface.SetColorKey(3);
    surface.SetSize(9, 7);
    EXPECT_EQ(surface.Width(), 9);
    EXPECT_EQ(surface.Height(), 7);
    EXPECT_EQ(surface.Sdl()->format->palette, palette.get());
    EXPECT_EQ(surface.ColorKey(), 3u);
}

// SDL turns blending on for new surfaces with an alpha channel, so a plain copy needs it switched
// off.
TEST(Surface, ThirtyTwoBitDesktopFormatsWithAlphaCopyPlainly)
{
    TDirectDrawSurface dest(2, 1, PixelFormatOfSdl(SDL_PIXELFORMAT_ARGB8888));
    TDirectDrawSurface source(2, 1, PixelFormatOfSdl(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(dest.BitCount(), 32);
    dest.Fill(0);
    source.Fill(0x00FFFFFF);  // alpha 0: a blending copy would leave the destination black
    dest.Draw(0, 0, source.ClientRect(), source, false);
    EXPECT_EQ(ColorAt(dest, 1, 0), (TRgb{255, 255, 255}));
}

}  // namespace
