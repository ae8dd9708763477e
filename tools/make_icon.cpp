// make_icon: the desktop icon from the player's ship picture, made at build time.
// The picture is cut down to its drawn (non-black) pixels, scaled up by the largest
// whole factor that fits a square of the asked size (nearest neighbour, so the pixel
// art stays sharp), centred there with black made transparent, and written as PNG; or,
// for Windows, several sizes as one .ico file holding a PNG of each.
//   make_icon <picture.bmp> <size> <icon.png>
//   make_icon <picture.bmp> <size>,<size>... <icon.ico>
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

#include "skirmish/platform/display/sdl_pixel_handles.h"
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

std::vector<uint8_t> IconPng(const SDL_Surface& icon)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(icon.w) * static_cast<size_t>(icon.h) * 4);
    for (int y = 0; y < icon.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(icon.pixels) + static_cast<ptrdiff_t>(y) * icon.pitch;
        rgba.insert(rgba.end(), row, row + static_cast<ptrdiff_t>(icon.w) * 4);
    }
    return EncodePng(icon.w, icon.h, rgba);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A Windows icon file: its header, one directory entry per picture, then the pictures,
// each a whole PNG file (which Windows reads in icons since Vista). A side of 256 is
// written as 0 in the entry's one byte.
std::vector<uint8_t> IcoFile(const std::vector<std::vector<uint8_t>>& pngs, const std::vector<int>& sizes)
{
    std::vector<uint8_t> ico;
    PutLittleEndian(ico, 0, 2);  // reserved
    PutLittleEndian(ico, 1, 2);  // an icon, not a cursor
    PutLittleEndian(ico, static_cast<uint32_t>(pngs.size()), 2);
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        const uint32_t side = sizes[i] >= 256 ? 0 : static_cast<uint32_t>(sizes[i]);
        PutLittleEndian(ico, side, 1);  // width
        PutLittleEndian(ico, side, 1);  // height
        PutLittleEndian(ico, 0, 1);     // no palette
        PutLittleEndian(ico, 0, 1);     // reserved
        PutLittleEndian(ico, 1, 2);     // colour planes
        PutLittleEndian(ico, 32, 2);    // bits per pixel
        PutLittleEndian(ico, static_cast<uint32_t>(pngs[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<uint32_t>(pngs[i].size());
    }
    for (const std::vector<uint8_t>& png : pngs)
        ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

void WriteFile(const std::vector<uint8_t>& bytes, const char* path)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The sizes of "64" or of "64,128,256"; empty when one of them is no icon size (up to
// 256 for an .ico, whose entries cannot say more, up to 1024 for a PNG), or when a PNG
// file is given several.
std::vector<int> ParseSizes(const std::string& text, bool ico)
{
    std::vector<int> sizes;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        int size = 0;
        const auto [next, error] = std::from_chars(at, end, size);
        if (error != std::errc() || size < 1 || size > (ico ? 256 : 1024))
            return {};
        sizes.push_back(size);
        if (next == end)
            return sizes;
        if (*next != ',' || !ico)
            return {};
        at = next + 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon <picture.bmp> <size> <icon.png>\n"
                             "       make_icon <picture.bmp> <size>,<size>... <icon.ico>\n");
        return 2;
    }
    const bool ico = EndsWith(argv[3], ".ico");
    const std::vector<int> sizes = ParseSizes(argv[2], ico);
    if (sizes.empty()) {
        std::fprintf(stderr, "make_icon: '%s' is not %s\n", argv[2],
                     ico ? "a list of icon sizes (1 to 256, separated by commas)" : "an icon size (1 to 1024)");
        return 2;
    }
    try {
        if (ico) {
            std::vector<std::vector<uint8_t>> pngs;
            for (int size : sizes)
                pngs.push_back(IconPng(*MakeIcon(argv[1], size)));
            WriteFile(IcoFile(pngs, sizes), argv[3]);
        } else {
            WriteFile(IconPng(*MakeIcon(argv[1], sizes.front())), argv[3]);
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], failure.what());
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
