// Bit counts and SDL pixel formats.
#include "skirmish/platform/display/pixel_format.h"

#include <SDL_pixels.h>

uint32_t SdlFormatForBitCount(int bitCount)
{
    switch (bitCount) {
    case 8: return SDL_PIXELFORMAT_INDEX8;
    case 16: return SDL_PIXELFORMAT_RGB565;
    case 24: return SDL_PIXELFORMAT_RGB24;
    case 32: return SDL_PIXELFORMAT_RGB888;
    default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

int BitCountOfSdlFormat(uint32_t sdlFormat)
{
    if (SDL_ISPIXELFORMAT_INDEXED(sdlFormat))
        return SDL_BITSPERPIXEL(sdlFormat);
    // SDL counts the significant bits (24 for x-8-8-8); a display counts what a pixel takes.
    return SDL_BYTESPERPIXEL(sdlFormat) * 8;
}

TPixelFormat MakePixelFormat(int bitCount, SDL_Palette* palette)
{
    return PixelFormatOfSdl(SdlFormatForBitCount(bitCount), palette);
}

TPixelFormat PixelFormatOfSdl(uint32_t sdlFormat, SDL_Palette* palette)
{
    TPixelFormat format;
    format.SdlFormat = sdlFormat;
    format.BitCount = BitCountOfSdlFormat(sdlFormat);
    format.Palette = SDL_ISPIXELFORMAT_INDEXED(sdlFormat) ? palette : nullptr;
    return format;
}
