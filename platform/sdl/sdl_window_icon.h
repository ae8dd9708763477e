// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// The window icon: a picture turned into the 32-bit surface with alpha that SDL hands
/// to the desktop, its transparent colour made see-through.
#pragma once

#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/sdl/sdl_ptrs.h"

class TDIB;

/// The picture, same size, as an ARGB8888 surface: pixels of `transparentColor`
/// (0x00BBGGRR) fully transparent, every other pixel opaque in its own colour.
/// The picture must not be empty. Throws EPlatformError when SDL cannot do it.
TSdlSurfacePtr MakeWindowIcon(const TDIB& picture, TColor transparentColor);
