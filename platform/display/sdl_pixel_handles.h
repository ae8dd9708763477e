/// \file
/// Owners for the SDL pixel objects the display uses (surfaces, palettes).
#pragma once

#include <memory>

#include <SDL_pixels.h>
#include <SDL_surface.h>

/// Frees an SDL surface.
struct TSdlSurfaceDeleter {
    /// Frees `surface`.
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
/// Frees (gives up a reference to) an SDL palette.
struct TSdlPaletteDeleter {
    /// Frees `palette`.
    void operator()(SDL_Palette* palette) const { SDL_FreePalette(palette); }
};

/// An owned SDL surface.
using TSdlSurfacePtr = std::unique_ptr<SDL_Surface, TSdlSurfaceDeleter>;
/// An owned SDL palette.
using TSdlPalettePtr = std::unique_ptr<SDL_Palette, TSdlPaletteDeleter>;
