// The window icon made from a picture: same size, 32 bits with alpha, the transparent
// colour see-through wherever it occurs, every other pixel opaque in its own colour.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "skirmish/platform/images/dib.h"
#include "skirmish/platform/sdl/sdl_window_icon.h"
#include "tests/support/dib_blocks.h"

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;  // 0x00BBGGRR

SDL_Color IconPixel(const SDL_Surface& icon, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(icon.pixels) + static_cast<ptrdiff_t>(y) * icon.pitch;
    const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    SDL_Color c{};
    SDL_GetRGBA(value, icon.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SameColor(TRGBQuad colour, TColor color)
{
    return colour.Red == (color & 0xFF) && colour.Green == ((color >> 8) & 0xFF) &&
           colour.Blue == ((color >> 16) & 0xFF);
}

// Every pixel of the icon against the picture it was made from.
void ExpectIconOf(const TDIB& picture, TColor transparent)
{
    TSdlSurfacePtr icon = MakeWindowIcon(picture, transparent);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->w, picture.Width());
    ASSERT_EQ(icon->h, picture.Height());
    ASSERT_TRUE(icon->format->Amask != 0) << "the icon needs an alpha channel";
    int seeThrough = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TRGBQuad want = picture.PixelColor(x, y);
            const SDL_Color got = IconPixel(*icon, x, y);
            if (SameColor(want, transparent)) {
                EXPECT_EQ(got.a, SDL_ALPHA_TRANSPARENT) << "at " << x << ", " << y;
                ++seeThrough;
            } else {
                EXPECT_EQ(got.a, SDL_ALPHA_OPAQUE) << "at " << x << ", " << y;
                EXPECT_EQ(want.Red, got.r) << "at " << x << ", " << y;
                EXPECT_EQ(want.Green, got.g) << "at " << x << ", " << y;
                EXPECT_EQ(want.Blue, got.b) << "at " << x << ", " << y;
            }
        }
    EXPECT_GT(seeThrough, 0) << "the test picture should hold the transparent colour";
}

TDIB ReadBlock(const std::vector<uint8_t>& block)
{
    TDIB picture;
    picture.ReadPictureData(block);
    return picture;
}

// 5 x 3 at 8 bits, black under two indices (0 and 3) as pictures may have it.
TDIB IndexedPicture()
{
    const std::vector<TRGBQuad> table{{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 200, 30, 0}, {0, 0, 0, 0}, {255, 10, 10, 0}};
    const std::vector<uint8_t> rows{
        0, 1, 2, 3, 4, 0, 0, 0,  // bottom row, padded to 8 bytes
        3, 3, 1, 1, 0, 0, 0, 0,  //
        4, 2, 0, 2, 3, 0, 0, 0,  // top row
    };
    return ReadBlock(BuildBlock(5, 3, 8, 5, table, rows));
}

// 3 x 2 at 24 bits: blue-green-red bytes, rows padded to 12 bytes.
TDIB DirectColourPicture()
{
    const std::vector<uint8_t> rows{
        0,   0, 0, 0, 0, 255, 90, 90, 90,  0, 0, 0,  // bottom row: black, red, grey
        255, 0, 0, 0, 0, 0,   0,  0,  255, 0, 0, 0,  // top row: blue, black, red
    };
    return ReadBlock(BuildBlock(3, 2, 24, 0, {}, rows));
}

TDIB PlayerShipPicture()
{
    std::ifstream in(std::string(SKIRMISH_SOURCE_DIR) + "/assets/joueur.bmp", std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GT(file.size(), 14u);
    TDIB picture;
    picture.LoadFromData(std::span<const uint8_t>(file).subspan(14));  // past the file header
    return picture;
}

}  // namespace

TEST(WindowIcon, IndexedPictureLeavesOutEveryBlackEntry) { ExpectIconOf(IndexedPicture(), kBlack); }

TEST(WindowIcon, AnotherTransparentColourKeepsBlackOpaque) { ExpectIconOf(IndexedPicture(), kRed); }

TEST(WindowIcon, DirectColourPicture)
{
    ExpectIconOf(DirectColourPicture(), kBlack);
    ExpectIconOf(DirectColourPicture(), kRed);
}

TEST(WindowIcon, PlayerShipHasSeeThroughCornersAndAnOpaqueHull)
{
    const TDIB ship = PlayerShipPicture();
    ASSERT_FALSE(ship.Empty());
    ExpectIconOf(ship, kBlack);
    TSdlSurfacePtr icon = MakeWindowIcon(ship, kBlack);
    EXPECT_EQ(IconPixel(*icon, 0, 0).a, SDL_ALPHA_TRANSPARENT);
    EXPECT_EQ(IconPixel(*icon, ship.Width() - 1, ship.Height() - 1).a, SDL_ALPHA_TRANSPARENT);
    EXPECT_EQ(IconPixel(*icon, 20, 1).a, SDL_ALPHA_OPAQUE);  // the left wing pod's rim
}
