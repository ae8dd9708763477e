// A picture in an SDL surface, and its copy onto a display surface.
#include "skirmish/platform/images/picture_surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <SDL_error.h>
#include <SDL_pixels.h>
#include <SDL_surface.h>

#include "skirmish/platform/display/sdl_pixel_handles.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"

namespace {

[[noreturn]] void RaiseSdlError(const char* what)
{
    throw EDirectDrawSurfaceError(Format("%s: %s", what, SDL_GetError()));
}

TSdlSurfacePtr MakeIndexedSurface(int width, int height, const std::vector<SDL_Color>& colors)
{
    TSdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8));
    if (!surface)
        RaiseSdlError("Picture surface cannot be made");
    std::array<SDL_Color, 256> palette{};
    for (SDL_Color& c : palette)
        c.a = SDL_ALPHA_OPAQUE;
    std::copy(colors.begin(), colors.begin() + static_cast<ptrdiff_t>(std::min<size_t>(colors.size(), 256)),
              palette.begin());
    if (SDL_SetPaletteColors(surface->format->palette, palette.data(), 0, 256) != 0)
        RaiseSdlError("Picture palette cannot be set");
    return surface;
}

// Writes rows of `rowBytes` bytes, top row first, into the surface.
template <class TRowSource>
void FillRows(SDL_Surface* surface, int height, size_t rowBytes, TRowSource row)
{
    if (SDL_LockSurface(surface) != 0)
        RaiseSdlError("Picture surface cannot be locked");
    auto* bits = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y)
        row(y, bits + static_cast<ptrdiff_t>(y) * surface->pitch, rowBytes);
    SDL_UnlockSurface(surface);
}

// The picture as an SDL surface in its own format: indexed with the picture's colour
// table at 8 bits (indices past the table black), blue-green-red bytes at 24 bits.
TSdlSurfacePtr MakePictureSurface(const TDIB& picture)
{
    const bool indexed = picture.BitCount() == 8;
    TSdlSurfacePtr surface;
    if (indexed) {
        std::vector<SDL_Color> colors;
        for (const TRGBQuad& entry : picture.ColorTable())
            colors.push_back(SDL_Color{entry.Red, entry.Green, entry.Blue, SDL_ALPHA_OPAQUE});
        surface = MakeIndexedSurface(picture.Width(), picture.Height(), colors);
    } else {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 24, SDL_PIXELFORMAT_BGR24));
        if (!surface)
            RaiseSdlError("Picture surface cannot be made");
    }
    FillRows(surface.get(), picture.Height(), static_cast<size_t>(picture.Width()) * (indexed ? 1 : 3),
             [&](int y, uint8_t* to, size_t bytes) { std::memcpy(to, picture.ScanLine(y), bytes); });
    return surface;
}

// A 24-bit picture of at most 256 colours as an indexed surface of exactly those colours;
// null when it has more. SDL copies a direct-colour picture onto an indexed surface
// through a coarse 3-3-2 colour cube, which can miss the nearest entry; from an indexed
// picture it looks up the nearest entry of every colour.
TSdlSurfacePtr MakeIndexedPictureSurface(const TDIB& picture)
{
    std::vector<SDL_Color> colors;
    std::unordered_map<uint32_t, uint8_t> indexOf;
    std::vector<uint8_t> indices(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TRGBQuad c = picture.PixelColor(x, y);
            const uint32_t key = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                if (colors.size() == 256)
                    return nullptr;
                found = indexOf.emplace(key, static_cast<uint8_t>(colors.size())).first;
                colors.push_back(SDL_Color{c.Red, c.Green, c.Blue, SDL_ALPHA_OPAQUE});
            }
            indices[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)] =
                found->second;
        }
    TSdlSurfacePtr surface = MakeIndexedSurface(picture.Width(), picture.Height(), colors);
    FillRows(surface.get(), picture.Height(), static_cast<size_t>(picture.Width()),
             [&](int y, uint8_t* to, size_t bytes) {
                 std::memcpy(to, indices.data() + static_cast<size_t>(y) * bytes, bytes);
             });
    return surface;
}

}  // namespace

void CopyPictureOnto(const TDIB& picture, const TRect& area, TDirectDrawSurface& target)
{
    if (picture.Empty() || area.Width() <= 0 || area.Height() <= 0)
        return;
    TSdlSurfacePtr source;
    if (picture.BitCount() != 8 && SDL_ISPIXELFORMAT_INDEXED(target.Sdl()->format->format))
        source = MakeIndexedPictureSurface(picture);
    if (!source)
        source = MakePictureSurface(picture);
    if (SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE) != 0)
        RaiseSdlError("Picture surface cannot be set up");
    // SDL converts while copying: an indexed picture onto an indexed target goes through
    // a table of the nearest target entry for each picture entry.
    SDL_Rect from{area.Left, area.Top, area.Width(), area.Height()};
    SDL_Rect to{0, 0, area.Width(), area.Height()};
    if (SDL_BlitSurface(source.get(), &from, target.Sdl(), &to) != 0)
        RaiseSdlError("Picture cannot be copied");
}

TSdlSurfacePtr PictureSdlSurface(const TDIB& picture) { return MakePictureSurface(picture); }
