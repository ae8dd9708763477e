// make_icon: the desktop icon from the player's ship picture, made at build time.
// The picture is cut down to its drawn (non-black) pixels, scaled up by the largest
// whole factor that fits a square of the asked size (nearest neighbour, so the pixel
// art stays sharp), centred there with black made transparent, and written as PNG.
//   make_icon <picture.bmp> <size> <icon.png>
#include <SDL_error.h>
#include <SDL_pixels.h>
#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/sdl_pixel_handles.h"
#include "tools/png_writer.h"

namespace {

[[noreturn]] void SdlFailure(const char* what)
{
    throw std::runtime_error(std::string(what) + " failed: " + SDL_GetError());
}

SDL_Rect DrawnArea(SDL_Surface* picture)
{
    // The picture is ARGB8888 here: black is the pixel value 0xFF000000.
    int left = picture->w, top = picture->h, right = -1, bottom = -1;
    for (int y = 0; y < picture->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                            static_cast<ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w; ++x)
            if ((row[x] & 0x00FFFFFF) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        throw std::runtime_error("the picture is black all over");
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

TSdlSurfacePtr MakeIcon(const char* picturePath, int size)
{
    TSdlSurfacePtr loaded(SDL_LoadBMP(picturePath));
    if (!loaded)
        SdlFailure("SDL_LoadBMP");
    TSdlSurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!picture)
        SdlFailure("SDL_ConvertSurfaceFormat");
    const SDL_Rect drawn = DrawnArea(picture.get());
    const int factor = size / std::max(drawn.w, drawn.h);
    if (factor < 1)
        throw std::runtime_error("the drawn part of the picture (" + std::to_string(drawn.w) + "x" +
                                 std::to_string(drawn.h) + ") is larger than the icon");

    if (SDL_SetColorKey(picture.get(), SDL_TRUE, SDL_MapRGB(picture->format, 0, 0, 0)) != 0)
        SdlFailure("SDL_SetColorKey");
    if (SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE) != 0)
        SdlFailure("SDL_SetSurfaceBlendMode");
    // RGBA32 keeps the bytes in PNG's order, R G B A, whatever the machine's byte order.
    TSdlSurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!icon)
        SdlFailure("SDL_CreateRGBSurfaceWithFormat");
    if (SDL_FillRect(icon.get(), nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, SDL_ALPHA_TRANSPARENT)) != 0)
        SdlFailure("SDL_FillRect");
    SDL_Rect from = drawn;
    SDL_Rect to{(size - drawn.w * factor) / 2, (size - drawn.h * factor) / 2, drawn.w * factor, drawn.h * factor};
    if (SDL_BlitScaled(picture.get(), &from, icon.get(), &to) != 0)
        SdlFailure("SDL_BlitScaled");
    return icon;
}

void WritePng(const SDL_Surface& icon, const char* path)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(icon.w) * static_cast<size_t>(icon.h) * 4);
    for (int y = 0; y < icon.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(icon.pixels) + static_cast<ptrdiff_t>(y) * icon.pitch;
        rgba.insert(rgba.end(), row, row + static_cast<ptrdiff_t>(icon.w) * 4);
    }
    const std::vector<uint8_t> png = EncodePng(icon.w, icon.h, rgba);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon <picture.bmp> <size> <icon.png>\n");
        return 2;
    }
    const std::string sizeText = argv[2];
    int size = 0;
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (error != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 || size > 1024) {
        std::fprintf(stderr, "make_icon: '%s' is not an icon size (1 to 1024)\n", argv[2]);
        return 2;
    }
    try {
        WritePng(*MakeIcon(argv[1], size), argv[3]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], failure.what());
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
