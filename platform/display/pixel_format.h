/// \file
/// The pixel formats of the display: which SDL format stands for each bit count, and the
/// bit count of an SDL format.
#pragma once

#include <cstdint>

#include "skirmish/platform/display/surface.h"

/// SDL's format for 8 (indexed), 16 (5-6-5), 24 (packed) or 32 bits (x-8-8-8); 0 for others.
uint32_t SdlFormatForBitCount(int bitCount);

/// The bits one pixel takes in memory: 32 for an x-8-8-8 format, 16 for 5-5-5.
int BitCountOfSdlFormat(uint32_t sdlFormat);

/// The format of `bitCount` bits; `palette` is kept only at 8 bits.
TPixelFormat MakePixelFormat(int bitCount, SDL_Palette* palette = nullptr);

/// An SDL format as it stands (a desktop format); `palette` is kept only when indexed.
TPixelFormat PixelFormatOfSdl(uint32_t sdlFormat, SDL_Palette* palette = nullptr);
