// Making the window icon from a picture with SDL's conversion, colour key and blit.
#include "skirmish/platform/sdl/sdl_window_icon.h"

#include <SDL_error.h>
#include <SDL_pixels.h>
#include <SDL_surface.h>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"
#include "skirmish/platform/images/picture_surface.h"

namespace {

[[noreturn]] void IconFailure(const char* what)
{
    throw EPlatformError(Format("Window icon: %s failed: %s", what, SDL_GetError()));
}

}  // namespace

TSdlSurfacePtr MakeWindowIcon(const TDIB& picture, TColor transparentColor)
{
    // The colour key is compared in the source's format: an indexed picture may hold the
    // transparent colour under several indices, so the picture goes to 32 bits first.
    TSdlSurfacePtr picture32(SDL_ConvertSurfaceFormat(PictureSdlSurface(picture).get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!picture32)
        IconFailure("SDL_ConvertSurfaceFormat");
    const uint32_t key = SDL_MapRGB(picture32->format, transparentColor & 0xFF, (transparentColor >> 8) & 0xFF,
                                    (transparentColor >> 16) & 0xFF);
    if (SDL_SetColorKey(picture32.get(), SDL_TRUE, key) != 0)
        IconFailure("SDL_SetColorKey");
    if (SDL_SetSurfaceBlendMode(picture32.get(), SDL_BLENDMODE_NONE) != 0)
        IconFailure("SDL_SetSurfaceBlendMode");

    TSdlSurfacePtr icon(
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon)
        IconFailure("SDL_CreateRGBSurfaceWithFormat");
    if (SDL_FillRect(icon.get(), nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, SDL_ALPHA_TRANSPARENT)) != 0)
        IconFailure("SDL_FillRect");
    // The keyed pixels are skipped and stay transparent; the others arrive opaque.
    if (SDL_BlitSurface(picture32.get(), nullptr, icon.get(), nullptr) != 0)
        IconFailure("SDL_BlitSurface");
    return icon;
}
