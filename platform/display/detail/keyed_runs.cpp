// Keyed copies by runs of the pixels that are not the key.
#include "skirmish/platform/display/detail/keyed_runs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <SDL_surface.h>

namespace {

// A pixel's value as SDL reads it for the key test: the bytes of one pixel in memory order.
template <int Bytes>
uint32_t PixelAt(const uint8_t* at)
{
    if constexpr (Bytes == 1) {
        return *at;
    } else if constexpr (Bytes == 2) {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    } else {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
}

template <size_t Size>
inline void CopyChunk(uint8_t* to, const uint8_t* from)
{
    std::memcpy(to, from, Size);
}

// Copies `size` bytes (at least 1) in chunks of constant sizes, which the compiler turns
// into a few moves: a run of a sprite is a few dozen bytes, and a library call for each
// one costs more than the copy. The last chunk may go back over bytes of the same run
// already copied, which writes them again with the same values.
inline void CopyBytes(uint8_t* to, const uint8_t* from, size_t size)
{
    if (size <= 16) {
        if (size >= 8) {
            CopyChunk<8>(to, from);
            CopyChunk<8>(to + size - 8, from + size - 8);
        } else if (size >= 4) {
            CopyChunk<4>(to, from);
            CopyChunk<4>(to + size - 4, from + size - 4);
        } else if (size >= 2) {
            CopyChunk<2>(to, from);
            CopyChunk<2>(to + size - 2, from + size - 2);
        } else {
            *to = *from;
        }
        return;
    }
    if (size <= 32) {
        CopyChunk<16>(to, from);
        CopyChunk<16>(to + size - 16, from + size - 16);
        return;
    }
    while (size > 32) {
        CopyChunk<32>(to, from);
        to += 32;
        from += 32;
        size -= 32;
    }
    CopyChunk<32>(to + size - 32, from + size - 32);
}

}  // namespace

bool TKeyedRuns::Handles(const SDL_Surface& source, const SDL_Surface& target)
{
    const SDL_PixelFormat& format = *source.format;
    const int bytes = format.BytesPerPixel;
    // At 8 bits SDL copies values unmapped only between surfaces of one palette.
    return format.format == target.format->format && (bytes == 1 || bytes == 2 || bytes == 4) &&
           format.palette == target.format->palette && (source.flags & SDL_RLEACCEL) == 0 &&
           (target.flags & SDL_RLEACCEL) == 0 && source.pixels && target.pixels && source.locked == 0 &&
           target.locked == 0 && target.clip_rect.x == 0 && target.clip_rect.y == 0 &&
           target.clip_rect.w == target.w && target.clip_rect.h == target.h;
}

void TKeyedRuns::Make(const SDL_Surface& source, uint32_t key)
{
    const int bytes = source.format->BytesPerPixel;
    // SDL's test, for its run-length encoding and its plain keyed copies alike: a pixel
    // is left out when it equals the key outside the alpha bits.
    const uint32_t mask = ~source.format->Amask;
    const uint32_t masked = key & mask;
    rowStarts_.assign(1, 0);
    runs_.clear();
    for (int y = 0; y < source.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(source.pixels) + static_cast<ptrdiff_t>(y) * source.pitch;
        const auto opaque = [&](int x) {
            const uint8_t* at = row + static_cast<ptrdiff_t>(x) * bytes;
            const uint32_t value = bytes == 1 ? PixelAt<1>(at) : bytes == 2 ? PixelAt<2>(at) : PixelAt<4>(at);
            return (value & mask) != masked;
        };
        int x = 0;
        while (x < source.w) {
            while (x < source.w && !opaque(x))
                ++x;
            const int start = x;
            while (x < source.w && opaque(x))
                ++x;
            if (x > start)
                runs_.push_back(TRun{static_cast<uint32_t>(start * bytes), static_cast<uint32_t>((x - start) * bytes)});
        }
        rowStarts_.push_back(static_cast<uint32_t>(runs_.size()));
    }
    valid_ = true;
    key_ = key;
    format_ = source.format->format;
    width_ = source.w;
    height_ = source.h;
}

void TKeyedRuns::Copy(const SDL_Surface& source, uint32_t key, int fromX, int fromY, int width, int height,
                      SDL_Surface& target, int toX, int toY)
{
    if (!valid_ || key != key_ || format_ != source.format->format || width_ != source.w || height_ != source.h)
        Make(source, key);
    const uint32_t bytes = source.format->BytesPerPixel;
    // Runs and the rectangle's columns in bytes of a row.
    const uint32_t left = static_cast<uint32_t>(fromX) * bytes;
    const uint32_t right = static_cast<uint32_t>(fromX + width) * bytes;
    const bool wholeRows = fromX == 0 && width == source.w;
    const uint8_t* from = static_cast<const uint8_t*>(source.pixels) + static_cast<ptrdiff_t>(fromY) * source.pitch;
    // The target's byte of the rectangle's first column: the target's byte of source
    // column 0 may lie outside the target.
    uint8_t* to = static_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(toY) * target.pitch +
                  static_cast<ptrdiff_t>(toX) * bytes;
    const uint32_t* rowStart = rowStarts_.data() + fromY;
    for (int row = 0; row < height; ++row) {
        const uint8_t* rowFrom = from + static_cast<ptrdiff_t>(row) * source.pitch;
        uint8_t* rowTo = to + static_cast<ptrdiff_t>(row) * target.pitch;
        const TRun* run = runs_.data() + rowStart[row];
        const TRun* end = runs_.data() + rowStart[row + 1];
        if (wholeRows) {
            for (; run != end; ++run)
                CopyBytes(rowTo + run->Start, rowFrom + run->Start, run->Length);
            continue;
        }
        for (; run != end && run->Start < right; ++run) {
            const uint32_t start = std::max(run->Start, left);
            const uint32_t stop = std::min(run->Start + run->Length, right);
            if (stop > start)
                CopyBytes(rowTo + (start - left), rowFrom + start, stop - start);
        }
    }
}
