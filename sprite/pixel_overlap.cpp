// The pixel-level hit test over the overlapping part of two patterns. It reads the
// locked surfaces directly and stops at the first pixel opaque in both.
#include "skirmish/sprite/pixel_overlap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "skirmish/platform/display/surface.h"

namespace {

// Holds one surface lock and releases it on every way out.
class TSurfaceLock {
public:
    TSurfaceLock() = default;
    // Unlocks only what Lock recorded in surface_, so a guard whose Lock failed or was never
    // called does nothing here.
    ~TSurfaceLock()
    {
        if (surface_)
            surface_->Unlock();
    }
    TSurfaceLock(const TSurfaceLock&) = delete;
    TSurfaceLock& operator=(const TSurfaceLock&) = delete;

    bool Lock(TDirectDrawSurface& surface, const TRect& area, TLockedArea& locked)
    {
        if (!surface.Lock(area, locked) || !locked.Bits)
            return false;
        surface_ = &surface;
        return true;
    }

private:
    TDirectDrawSurface* surface_ = nullptr;
};

// A rectangle in 64 bits, so that placing a pattern far away cannot overflow.
struct TSpan {
    int64_t Left, Top, Right, Bottom;
};

// The rule of RectsOverlap: at least one shared pixel, so an empty span overlaps nothing.
bool SpansOverlap(const TSpan& a, const TSpan& b)
{
    // Right and Bottom are exclusive: spans 0..10 and 10..20 only touch, 10 < 10 fails, and they
    // do not overlap.
    return a.Left < a.Right && a.Top < a.Bottom && b.Left < b.Right && b.Top < b.Bottom && a.Left < b.Right &&
           b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TRect& area, const TDirectDrawSurface& surface)
{
    // Right and Bottom may equal the surface's size because they lie one past the last pixel read.
    return area.Left >= 0 && area.Top >= 0 && area.Right <= surface.Width() && area.Bottom <= surface.Height();
}

// Reads one pixel of the given byte count as a number that can be compared with the masked color
// key. The 2 and 4 byte forms copy with memcpy, so p need not be aligned.
template <int Bytes>
uint32_t ReadPixel(const uint8_t* p)
{
    if constexpr (Bytes == 1) {
        return *p;
    } else if constexpr (Bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bytes == 3) {
        // No integer type has three bytes, so the value is put together by hand in the machine's
        // byte order, matching what memcpy gives for the other sizes.
        if constexpr (std::endian::native == std::endian::little)
            return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        else
            return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

// One pattern's part of the overlap: Bits points at its first shared pixel, and Pitch is the
// distance in bytes from one row to the next.
struct TScanSide {
    const uint8_t* Bits;
    int Pitch;
    uint32_t ColorKey;
};

template <int Bytes>
bool SharesOpaquePixel(const TScanSide& a, const TScanSide& b, int64_t width, int64_t height)
{
    // Keeps the bits a pixel can hold, 0xFFFF for two bytes. Four bytes are a separate case
    // because shifting a 32-bit value by 32 is undefined.
    constexpr uint32_t mask = Bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * Bytes)) - 1u;
    // A key with bits above the pixel's size would never equal a pixel, and every pixel would
    // count as opaque.
    const uint32_t keyA = a.ColorKey & mask;
    const uint32_t keyB = b.ColorKey & mask;
    const uint8_t* rowA = a.Bits;
    const uint8_t* rowB = b.Bits;
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            if (ReadPixel<Bytes>(rowA + x * Bytes) != keyA && ReadPixel<Bytes>(rowB + x * Bytes) != keyB)
                return true;
        }
        rowA += a.Pitch;
        rowB += b.Pitch;
    }
    return false;
}

}  // namespace

bool PixelOverlap(const TPlacedPattern& a, const TPlacedPattern& b)
{
    const int64_t aw = int64_t{a.Rect.Right} - a.Rect.Left;
    const int64_t ah = int64_t{a.Rect.Bottom} - a.Rect.Top;
    const int64_t bw = int64_t{b.Rect.Right} - b.Rect.Left;
    const int64_t bh = int64_t{b.Rect.Bottom} - b.Rect.Top;
    // Past this test both patterns have a size and share at least one pixel, so width and height
    // below are at least 1.
    if (!SpansOverlap(TSpan{a.X, a.Y, a.X + aw, a.Y + ah}, TSpan{b.X, b.Y, b.X + bw, b.Y + bh}))
        return false;
    if (!a.Surface || !b.Surface)
        return true;  // nothing to compare: the rectangles decide

    // The overlap, from each pattern's own top-left.
    const int64_t colA = std::max<int64_t>(int64_t{b.X} - a.X, 0);
    const int64_t rowA = std::max<int64_t>(int64_t{b.Y} - a.Y, 0);
    const int64_t colB = std::max<int64_t>(int64_t{a.X} - b.X, 0);
    const int64_t rowB = std::max<int64_t>(int64_t{a.Y} - b.Y, 0);
    // With a 32 wide at X 100 and b 32 wide at X 120, colA is 20 and colB is 0, so the width is
    // min(12, 32) = 12.
    const int64_t width = std::min(aw - colA, bw - colB);
    const int64_t height = std::min(ah - rowA, bh - rowB);
    // Both lie within 32-bit pattern rectangles, so the areas fit in a TRect.
    const auto area = [&](const TPlacedPattern& p, int64_t col, int64_t row) {
        const int64_t left = p.Rect.Left + col;
        const int64_t top = p.Rect.Top + row;
        return TRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
                     static_cast<int32_t>(top + height)};
    };
    const TRect areaA = area(a, colA, rowA);
    const TRect areaB = area(b, colB, rowB);
    if (!Inside(areaA, *a.Surface) || !Inside(areaB, *b.Surface))
        return false;  // a pattern reaching outside its surface cannot be read

    // Declared at function level so that the locks last through the scan and are released on
    // whichever return is taken.
    TSurfaceLock lockA;
    TSurfaceLock lockB;
    TLockedArea lockedA;
    TLockedArea lockedB;
    const uint8_t* bitsA = nullptr;
    const uint8_t* bitsB = nullptr;
    if (a.Surface == b.Surface) {
        // One lock over the area covering both parts.
        const TRect both{std::min(areaA.Left, areaB.Left), std::min(areaA.Top, areaB.Top),
                         std::max(areaA.Right, areaB.Right), std::max(areaA.Bottom, areaB.Bottom)};
        if (!lockA.Lock(*a.Surface, both, lockedA))
            return false;
        // Both sides then step through rows with the same pitch.
        lockedB = lockedA;
        const int bytes = (a.Surface->BitCount() + 7) / 8;
        // Turns a part's offset inside the locked area into an address: 3 rows down and 16 pixels
        // right at 2 bytes each is 3 * Pitch + 32 bytes.
        const auto at = [&](const TRect& part) {
            return lockedA.Bits + static_cast<ptrdiff_t>(part.Top - both.Top) * lockedA.Pitch +
                   static_cast<ptrdiff_t>(part.Left - both.Left) * bytes;
        };
        bitsA = at(areaA);
        bitsB = at(areaB);
    } else {
        // If the second lock fails, lockA still releases the first on return.
        if (!lockA.Lock(*a.Surface, areaA, lockedA) || !lockB.Lock(*b.Surface, areaB, lockedB))
            return false;
        bitsA = lockedA.Bits;
        bitsB = lockedB.Bits;
    }

    // Tested after locking, so a failed lock gives no hit even when the bit counts differ.
    if (a.Surface->BitCount() != b.Surface->BitCount())
        return true;
    const TScanSide sideA{bitsA, lockedA.Pitch, a.Surface->ColorKey()};
    const TScanSide sideB{bitsB, lockedB.Pitch, b.Surface->ColorKey()};
    switch (a.Surface->BitCount()) {
    case 8: return SharesOpaquePixel<1>(sideA, sideB, width, height);
    case 16: return SharesOpaquePixel<2>(sideA, sideB, width, height);
    case 24: return SharesOpaquePixel<3>(sideA, sideB, width, height);
    case 32: return SharesOpaquePixel<4>(sideA, sideB, width, height);
    default: return false;
    }
}
