/// \file
/// The one 256-colour palette of 8-bit presentation.
///
/// Entries 0-9 and 246-255 are the classic static colours of a 256-colour desktop
/// (entry 0 black, 255 white). Entries 10-225 are a 6 x 6 x 6 colour cube with the levels
/// 0, 51, 102, 153, 204, 255 (red slowest, blue fastest); entries 226-245 are twenty
/// greys, four inside each gap of the cube's grey diagonal, so that shaded metal and
/// glow keep their steps. Black stays black: entry 0 is the first exact match of (0, 0, 0),
/// so black picture pixels and Fill(0) meet on the same value.
#pragma once

#include <array>

#include <SDL_pixels.h>

#include "skirmish/platform/display/sdl_pixel_handles.h"

/// The palette's 256 colours.
std::array<SDL_Color, 256> StandardPaletteColors();

/// A new SDL palette holding the standard colours; throws EDirectDrawError when SDL cannot
/// make it.
TSdlPalettePtr CreateStandardPalette();
