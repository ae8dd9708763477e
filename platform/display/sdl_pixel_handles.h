/// \file
/// Owners for the SDL pixel objects the display uses (surfaces, palettes).
#pragma once

#include <memory>

#include <SDL_pixels.h>
#include <SDL_surface.h>

struct TSdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct TSdlPaletteDeleter {
    void operator()(SDL_Palette* palette) const { SDL_FreePalette(palette); }
};

using TSdlSurfacePtr = std::unique_ptr<SDL_Surface, TSdlSurfaceDeleter>;
using TSdlPalettePtr = std::unique_ptr<SDL_Palette, TSdlPaletteDeleter>;
