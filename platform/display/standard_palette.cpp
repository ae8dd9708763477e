// The standard 8-bit palette (see the header for its layout).
#include "skirmish/platform/display/standard_palette.h"

#include <SDL_error.h>

#include "skirmish/platform/errors/exceptions.h"

namespace {

// Position in the table is the palette index, so reordering rows changes what existing 8-bit
// pixels show.
constexpr SDL_Color kLowStatic[10] = {
    {0, 0, 0, 255},     {128, 0, 0, 255},   {0, 128, 0, 255},     {128, 128, 0, 255},   {0, 0, 128, 255},
    {128, 0, 128, 255}, {0, 128, 128, 255}, {192, 192, 192, 255}, {192, 220, 192, 255}, {166, 202, 240, 255},
};
// Row i lands at entry 246 + i, because the cube and greys before it fill exactly 216 + 20
// entries.
constexpr SDL_Color kHighStatic[10] = {
    {255, 251, 240, 255}, {160, 160, 164, 255}, {128, 128, 128, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},
    {255, 255, 0, 255},   {0, 0, 255, 255},     {255, 0, 255, 255},   {0, 255, 255, 255}, {255, 255, 255, 255},
};
constexpr int kCubeLevel = 51;
// Splits each gap of 51 into steps of 10, 10, 11, 10 and 10, without repeating a cube level.
constexpr int kGreyOffsets[4] = {10, 20, 31, 41};

}  // namespace

// One running index fills all four groups, so the loop order is the layout and the counts must
// total 256.
std::array<SDL_Color, 256> StandardPaletteColors()
{
    std::array<SDL_Color, 256> colors{};
    int index = 0;
    for (const SDL_Color& c : kLowStatic)
        colors[index++] = c;
    // Entry 10 + 36r + 6g + b: r=1, g=2, b=3 gives entry 61, colour (51, 102, 153).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colors[index++] = SDL_Color{static_cast<Uint8>(r * kCubeLevel), static_cast<Uint8>(g * kCubeLevel),
                                            static_cast<Uint8>(b * kCubeLevel), 255};
    for (int gap = 0; gap < 5; ++gap)
        for (int offset : kGreyOffsets) {
            // The largest value is 4 * 51 + 41 = 245, so the cast to Uint8 loses nothing.
            const auto v = static_cast<Uint8>(gap * kCubeLevel + offset);
            colors[index++] = SDL_Color{v, v, v, 255};
        }
    for (const SDL_Color& c : kHighStatic)
        colors[index++] = c;
    return colors;
}

TSdlPalettePtr CreateStandardPalette()
{
    TSdlPalettePtr palette(SDL_AllocPalette(256));
    if (!palette)
        throw EDirectDrawError(Format("Palette cannot be made: %s", SDL_GetError()));
    const std::array<SDL_Color, 256> colors = StandardPaletteColors();
    // If this fails, the throw unwinds through the owning pointer, which frees the palette.
    if (SDL_SetPaletteColors(palette.get(), colors.data(), 0, 256) != 0)
        throw EDirectDrawError(Format("Palette cannot be made: %s", SDL_GetError()));
    return palette;
}
