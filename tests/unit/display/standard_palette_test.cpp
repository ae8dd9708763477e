// The 8-bit palette: static colours at both ends, black kept black, and the darkest
// colours of the game's pictures not collapsing into black (the colour key).
#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/standard_palette.h"
#include "tests/support/display_fixture.h"

namespace {

TEST(StandardPalette, EndsHoldTheStaticColours)
{
    const auto colors = StandardPaletteColors();
    const auto rgb = [&](int i) { return TRgb{colors[i].r, colors[i].g, colors[i].b}; };
    EXPECT_EQ(rgb(0), (TRgb{0, 0, 0}));
    EXPECT_EQ(rgb(7), (TRgb{192, 192, 192}));
    EXPECT_EQ(rgb(248), (TRgb{128, 128, 128}));
    EXPECT_EQ(rgb(249), (TRgb{255, 0, 0}));
    EXPECT_EQ(rgb(255), (TRgb{255, 255, 255}));
    // The middle starts with the colour cube's corner and ends with the lightest grey.
    EXPECT_EQ(rgb(10), (TRgb{0, 0, 0}));
    EXPECT_EQ(rgb(225), (TRgb{255, 255, 255}));
    EXPECT_EQ(rgb(245), (TRgb{245, 245, 245}));
}

TEST(StandardPalette, BlackMatchesEntryZero)
{
    TSdlPalettePtr palette = CreateStandardPalette();
    TDirectDrawSurface surface(1, 1, MakePixelFormat(8, palette.get()));
    EXPECT_EQ(surface.ColorMatch(0, 0, 0), 0u);
}

TEST(StandardPalette, DarkPictureColoursStayApartFromBlack)
{
    TSdlPalettePtr palette = CreateStandardPalette();
    TDirectDrawSurface surface(1, 1, MakePixelFormat(8, palette.get()));
    // The darkest colours the three pictures use: outlines, windows, rims.
    const TRgb darkest[] = {{0, 0, 64},   {96, 0, 0},  {57, 57, 57},  {66, 66, 66},
                            {0, 56, 168}, {0, 0, 123}, {16, 96, 224}, {82, 82, 82}};
    for (const TRgb& c : darkest)
        EXPECT_NE(surface.ColorMatch(c.R, c.G, c.B), 0u) << c;
}

TEST(StandardPalette, GreysStayGreyAndClose)
{
    TSdlPalettePtr palette = CreateStandardPalette();
    TDirectDrawSurface surface(1, 1, MakePixelFormat(8, palette.get()));
    // The player's shaded metal.
    for (int grey : {57, 66, 82, 99, 115, 132, 148, 165, 181, 198, 214, 239}) {
        const SDL_Color c = palette->colors[surface.ColorMatch(grey, grey, grey)];
        EXPECT_TRUE(c.r == c.g && c.g == c.b) << grey;
        EXPECT_LE(std::abs(c.r - grey), 5) << grey;
    }
}

}  // namespace
