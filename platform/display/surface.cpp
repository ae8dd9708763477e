// TDirectDrawSurface over an SDL surface.
#include "skirmish/platform/display/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <SDL_error.h>
#include <SDL_surface.h>

#ifdef _WIN32
#include "skirmish/platform/display/win32/pixel_pages.h"
#else
#include <sys/mman.h>
#endif

#include "skirmish/platform/display/detail/keyed_runs.h"
#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/sdl_pixel_handles.h"
#include "skirmish/platform/display/standard_palette.h"
#include "skirmish/platform/errors/exceptions.h"

namespace {

[[noreturn]] void RaiseCannotBeMade() { throw EDirectDrawSurfaceError(Format("%s cannot be made", "Surface")); }

[[noreturn]] void RaiseSdlError(const char* what)
{
    throw EDirectDrawSurfaceError(Format("%s: %s", what, SDL_GetError()));
}

// Pixel buffers of this size and up (a screen, a frame) come straight from the kernel,
// already zero, in huge pages where the system offers them: memory taken from malloc is
// touched page by page, a fault for every 4 KB, which made up most of the start-up time.
constexpr size_t kMappedFrom = 256 * 1024;

#ifndef _WIN32
constexpr size_t kHugePage = 2 * 1024 * 1024;

size_t MappedSize(size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

// A zeroed mapping of MappedSize(size) bytes starting on a huge-page boundary; null on failure.
void* MapPixels(size_t size)
{
    const size_t mapped = MappedSize(size);
    void* raw = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(raw);
    char* aligned = start + (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
    if (aligned > start)
        munmap(start, static_cast<size_t>(aligned - start));
    char* end = start + mapped + kHugePage;
    if (end > aligned + mapped)
        munmap(aligned + mapped, static_cast<size_t>(end - (aligned + mapped)));
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the mapping works the same.
    madvise(aligned, mapped, MADV_HUGEPAGE);
#endif
    return aligned;
}

void UnmapPixels(void* pixels, size_t size) { munmap(pixels, MappedSize(size)); }
#endif

// An SDL surface whose pixels are either SDL's own or, marked by `userdata`, a mapping.
SDL_Surface* CreatePixels(int width, int height, uint32_t format)
{
    const int bytesPerPixel = SDL_BYTESPERPIXEL(format);
    const size_t pitch = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
    const size_t size = pitch * static_cast<size_t>(height);
    if (size >= kMappedFrom && pitch <= static_cast<size_t>(INT32_MAX)) {
        if (void* pixels = MapPixels(size)) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, SDL_BITSPERPIXEL(format),
                                                                      static_cast<int>(pitch), format);
            if (surface) {
                surface->userdata = pixels;
                return surface;
            }
            UnmapPixels(pixels, size);
            return nullptr;
        }
    }
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
}

void FreePixels(SDL_Surface* surface)
{
    if (!surface)
        return;
    void* mapped = surface->userdata;
    const size_t size = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    SDL_FreeSurface(surface);
    if (mapped)
        UnmapPixels(mapped, size);
}

struct TPixelsDeleter {
    void operator()(SDL_Surface* surface) const { FreePixels(surface); }
};
using TPixelsPtr = std::unique_ptr<SDL_Surface, TPixelsDeleter>;

// Makes the SDL surface and settles `format` (SDL code, bit count, palette) from it.
SDL_Surface* MakeSdlSurface(int width, int height, TPixelFormat& format)
{
    if (format.SdlFormat == 0)
        format.SdlFormat = SdlFormatForBitCount(format.BitCount);
    if (format.SdlFormat == SDL_PIXELFORMAT_UNKNOWN)
        RaiseCannotBeMade();
    format.BitCount = BitCountOfSdlFormat(format.SdlFormat);
    TPixelsPtr surface(CreatePixels(std::max(width, 1), std::max(height, 1), format.SdlFormat));
    if (!surface)
        RaiseCannotBeMade();
    if (SDL_ISPIXELFORMAT_INDEXED(format.SdlFormat)) {
        // SDL gives a new indexed surface a palette of its own; sharing the display's one
        // keeps colour-keyed copies between surfaces a plain copy of pixel values.
        if (format.Palette) {
            if (SDL_SetSurfacePalette(surface.get(), format.Palette) != 0)
                RaiseCannotBeMade();
        } else {
            const auto colors = StandardPaletteColors();
            if (SDL_SetPaletteColors(surface->format->palette, colors.data(), 0, 256) != 0)
                RaiseCannotBeMade();
            format.Palette = surface->format->palette;
        }
    } else {
        format.Palette = nullptr;
    }
    // Copies are plain pixel copies in every format, an alpha channel included.
    if (SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE) != 0)
        RaiseCannotBeMade();
    return surface.release();
}

}  // namespace

TDirectDrawSurface::TDirectDrawSurface(int width, int height, const TPixelFormat& format) : format_(format)
{
    surface_ = MakeSdlSurface(width, height, format_);
    width_ = surface_->w;
    height_ = surface_->h;
}

TDirectDrawSurface::~TDirectDrawSurface()
{
    while (lockCount_ > 0)
        Unlock();
    FreePixels(surface_);
}

int TDirectDrawSurface::BitCount() const { return format_.BitCount; }
const TPixelFormat& TDirectDrawSurface::Format() const { return format_; }

void TDirectDrawSurface::SetSize(int width, int height)
{
    if (lockCount_ > 0)
        throw EDirectDrawSurfaceError("A locked surface cannot change its size");
    TPixelFormat format = format_;
    TPixelsPtr fresh(MakeSdlSurface(width, height, format));
    if (colorKeyOn_ && SDL_SetColorKey(fresh.get(), SDL_TRUE, colorKey_) != 0)
        RaiseSdlError("Colour key cannot be set");
    if (runLength_ && SDL_SetSurfaceRLE(fresh.get(), 1) != 0)
        RaiseSdlError("Run-length copies cannot be set");
    FreePixels(surface_);
    surface_ = fresh.release();
    keyedRuns_.reset();
    width_ = surface_->w;
    height_ = surface_->h;
    format_ = format;
}

void TDirectDrawSurface::Swap(TDirectDrawSurface& other)
{
    if (lockCount_ > 0 || other.lockCount_ > 0)
        throw EDirectDrawSurfaceError("A locked surface cannot be exchanged");
    std::swap(surface_, other.surface_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(format_, other.format_);
    std::swap(lost_, other.lost_);
    std::swap(colorKey_, other.colorKey_);
    std::swap(colorKeyOn_, other.colorKeyOn_);
    std::swap(runLength_, other.runLength_);
    keyedRuns_.reset();
    other.keyedRuns_.reset();
}

void TDirectDrawSurface::Fill(uint32_t pixel)
{
    if (lost_)
        return;
    Unpack();
    // Clearing plain memory to 0 is a memset: SDL's fill streams past the cache, which
    // the copies of the same frame then pay for.
    if (pixel == 0 && !SDL_MUSTLOCK(surface_)) {
        auto* bits = static_cast<uint8_t*>(surface_->pixels);
        const size_t rowBytes = static_cast<size_t>(surface_->w) * surface_->format->BytesPerPixel;
        if (rowBytes == static_cast<size_t>(surface_->pitch)) {
            std::memset(bits, 0, rowBytes * static_cast<size_t>(surface_->h));
        } else {
            for (int y = 0; y < surface_->h; ++y)
                std::memset(bits + static_cast<ptrdiff_t>(y) * surface_->pitch, 0, rowBytes);
        }
        return;
    }
    if (SDL_FillRect(surface_, nullptr, pixel) != 0)
        RaiseSdlError("Surface cannot be filled");
}

void TDirectDrawSurface::FillRect(const TRect& rect, uint32_t pixel)
{
    // Clipped to the surface in 64 bits: SDL's own clipping adds in 32-bit ints.
    const int64_t left = std::max<int64_t>(rect.Left, 0), top = std::max<int64_t>(rect.Top, 0);
    const int64_t right = std::min<int64_t>(rect.Right, Width()), bottom = std::min<int64_t>(rect.Bottom, Height());
    if (lost_ || right <= left || bottom <= top)
        return;
    Unpack();
    SDL_Rect area{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
    if (SDL_FillRect(surface_, &area, pixel) != 0)
        RaiseSdlError("Surface cannot be filled");
}

void TDirectDrawSurface::UseColorKey(bool enabled)
{
    // Changing the key makes SDL build its copy plan anew, so it is touched only when it
    // really changes, never once per copy.
    if (enabled == colorKeyOn_)
        return;
    if (SDL_SetColorKey(surface_, enabled ? SDL_TRUE : SDL_FALSE, colorKey_) != 0)
        RaiseSdlError("Colour key cannot be set");
    colorKeyOn_ = enabled;
}

void TDirectDrawSurface::SetRunLengthCopies(bool on)
{
    if (on == runLength_)
        return;
    if (!on)
        Unpack();
    if (SDL_SetSurfaceRLE(surface_, on ? 1 : 0) != 0)
        RaiseSdlError("Run-length copies cannot be set");
    runLength_ = on;
}

void TDirectDrawSurface::Unpack()
{
    if (keyedRuns_)
        keyedRuns_->Drop();
    if ((surface_->flags & SDL_RLEACCEL) == 0)
        return;
    // SDL encodes only keyed surfaces: without the key, a lock gives the plain pixels
    // back and the unlock keeps them. The next keyed copy turns the key on and encodes anew.
    if (SDL_SetColorKey(surface_, SDL_FALSE, 0) != 0)
        RaiseSdlError("Colour key cannot be set");
    colorKeyOn_ = false;
    if (SDL_LockSurface(surface_) != 0)
        RaiseSdlError("Surface cannot be unpacked");
    SDL_UnlockSurface(surface_);
}

void TDirectDrawSurface::Draw(int x, int y, const TRect& sourceRect, TDirectDrawSurface& source, bool transparent)
{
    if (lost_ || source.lost_ || sourceRect.Right <= sourceRect.Left || sourceRect.Bottom <= sourceRect.Top)
        return;
    Unpack();
    source.UseColorKey(transparent);
    // Clipped here, in 64 bits and in SDL's order (to the source, then to the target):
    // SDL adds positions and sizes in 32-bit ints, which overflow for a position within a
    // width of either end of the range. SDL then has nothing left to clip.
    int64_t fromX = sourceRect.Left, fromY = sourceRect.Top;
    int64_t toX = x, toY = y;
    int64_t width = int64_t{sourceRect.Right} - fromX, height = int64_t{sourceRect.Bottom} - fromY;
    if (fromX < 0) {
        toX -= fromX;
        width += fromX;
        fromX = 0;
    }
    if (fromY < 0) {
        toY -= fromY;
        height += fromY;
        fromY = 0;
    }
    width = std::min<int64_t>(width, source.Width() - fromX);
    height = std::min<int64_t>(height, source.Height() - fromY);
    if (toX < 0) {
        fromX -= toX;
        width += toX;
        toX = 0;
    }
    if (toY < 0) {
        fromY -= toY;
        height += toY;
        toY = 0;
    }
    width = std::min<int64_t>(width, Width() - toX);
    height = std::min<int64_t>(height, Height() - toY);
    if (width <= 0 || height <= 0)
        return;
    // A keyed copy from a surface of run-length copies onto one of its format goes by
    // runs of our own: the very pixels of SDL's copy, without a library call for each run.
    // Copies of a surface onto itself stay SDL's, which reads its encoding of the picture
    // before the copy.
    uint32_t key = 0;
    if (transparent && source.runLength_ && &source != this && lockCount_ == 0 && source.lockCount_ == 0 &&
        TKeyedRuns::Handles(*source.surface_, *surface_) && SDL_GetColorKey(source.surface_, &key) == 0) {
        if (!source.keyedRuns_)
            source.keyedRuns_ = std::make_unique<TKeyedRuns>();
        source.keyedRuns_->Copy(*source.surface_, key, static_cast<int>(fromX), static_cast<int>(fromY),
                                static_cast<int>(width), static_cast<int>(height), *surface_, static_cast<int>(toX),
                                static_cast<int>(toY));
        return;
    }
    SDL_Rect from{static_cast<int>(fromX), static_cast<int>(fromY), static_cast<int>(width), static_cast<int>(height)};
    SDL_Rect to{static_cast<int>(toX), static_cast<int>(toY), static_cast<int>(width), static_cast<int>(height)};
    if (SDL_BlitSurface(source.surface_, &from, surface_, &to) != 0)
        RaiseSdlError("Surface cannot be drawn");
}

void TDirectDrawSurface::StretchDraw(const TRect& destRect, const TRect& sourceRect, TDirectDrawSurface& source)
{
    if (lost_ || source.lost_ || sourceRect.Width() <= 0 || sourceRect.Height() <= 0 || destRect.Width() <= 0 ||
        destRect.Height() <= 0)
        return;
    Unpack();
    source.UseColorKey(false);
    SDL_Rect from{sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()};
    SDL_Rect to{destRect.Left, destRect.Top, destRect.Width(), destRect.Height()};
    if (SDL_BlitScaled(source.surface_, &from, surface_, &to) != 0)
        RaiseSdlError("Surface cannot be drawn");
}

uint32_t TDirectDrawSurface::ColorKey() const { return colorKey_; }

void TDirectDrawSurface::SetColorKey(uint32_t pixel)
{
    // Encoded runs were cut with the old key, and SDL keeps them when only the value changes.
    if (pixel != colorKey_)
        Unpack();
    colorKey_ = pixel;
    if (colorKeyOn_ && SDL_SetColorKey(surface_, SDL_TRUE, pixel) != 0)
        RaiseSdlError("Colour key cannot be set");
}

uint32_t TDirectDrawSurface::ColorMatch(uint8_t red, uint8_t green, uint8_t blue) const
{
    return SDL_MapRGB(surface_->format, red, green, blue);
}

bool TDirectDrawSurface::Lock(const TRect& area, TLockedArea& locked)
{
    const TRect clipped{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, Width()),
                        std::min(area.Bottom, Height())};
    if (lost_ || clipped.Width() <= 0 || clipped.Height() <= 0)
        return false;
    Unpack();
    if (SDL_LockSurface(surface_) != 0)
        return false;
    ++lockCount_;
    locked.Bits = static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(clipped.Top) * surface_->pitch +
                  static_cast<ptrdiff_t>(clipped.Left) * surface_->format->BytesPerPixel;
    locked.Pitch = surface_->pitch;
    locked.BitCount = format_.BitCount;
    return true;
}

void TDirectDrawSurface::Unlock()
{
    if (lockCount_ == 0)
        return;
    SDL_UnlockSurface(surface_);
    --lockCount_;
}

bool TDirectDrawSurface::IsLost() const { return lost_; }
void TDirectDrawSurface::SetLost(bool lost)
{
    // A lost surface's contents are gone: a restored one is drawn anew.
    if (lost && keyedRuns_)
        keyedRuns_->Drop();
    lost_ = lost;
}

bool TDirectDrawSurface::Restore()
{
    if (keyedRuns_)
        keyedRuns_->Drop();
    lost_ = false;
    return true;
}
