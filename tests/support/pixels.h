// Reading pixels back in tests: one pixel, all of them, their colours, and counts of
// pixels that differ from a colour. Values are read little-endian as the surfaces
// store them, at 8, 16, 24 or 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_surface.h>

#include "skirmish/platform/display/surface.h"

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

inline constexpr TRgb kBlack{0, 0, 0};
inline constexpr TRgb kWhite{255, 255, 255};

inline std::ostream& operator<<(std::ostream& out, const TRgb& c)
{
    return out << "(" << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ")";
}

// The pixel at (x, y) of rows that start `pitch` bytes apart.
inline uint32_t PixelIn(const uint8_t* bits, ptrdiff_t pitch, int bytesPerPixel, int x, int y)
{
    const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
    }
}

// One pixel of a surface whose memory is at hand (display surfaces and surfaces made in
// tests; the screen is read through a copy, Screenshot()).
inline uint32_t PixelAt(const TDirectDrawSurface& surface, int x, int y)
{
    const SDL_Surface* s = surface.Sdl();
    return PixelIn(static_cast<const uint8_t*>(s->pixels), s->pitch, s->format->BytesPerPixel, x, y);
}

// Every pixel, row by row.
inline std::vector<uint32_t> Pixels(const TDirectDrawSurface& surface)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            pixels.push_back(PixelAt(surface, x, y));
    return pixels;
}

inline TRgb ColorAt(const TDirectDrawSurface& surface, int x, int y)
{
    TRgb c;
    SDL_GetRGB(PixelAt(surface, x, y), surface.Sdl()->format, &c.R, &c.G, &c.B);
    return c;
}

// How many pixels of the surface are not `color`.
inline int CountOther(const TDirectDrawSurface& surface, TRgb color)
{
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += !(ColorAt(surface, x, y) == color);
    return count;
}

// How many pixels of the surface differ from the value `pixel`, read through the
// surface's own Lock; -1 when it cannot be locked (a lost surface).
inline int PixelsOtherThan(TDirectDrawSurface& surface, uint32_t pixel)
{
    TLockedArea area;
    if (!surface.Lock(surface.ClientRect(), area))
        return -1;
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += PixelIn(area.Bits, area.Pitch, area.BitCount / 8, x, y) != pixel;
    surface.Unlock();
    return count;
}
