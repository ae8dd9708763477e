// Sharp-bilinear scaling in one pass.
#include "skirmish/platform/display/sharp_bilinear.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Two rows mixed pixel by pixel, `b` taking weight / 256: the smoothed rows between two
// picture rows, the one pass over the output that is not a plain copy.
void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(128);  // rounded, as BlendPixels
    for (; i + 4 <= count; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // Channels widened to 16 bits: 255 * 256 + 128 still fits.
        const auto mix = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keep), _mm_mullo_epi16(y, take)), half), 8);
        };
        const __m128i low = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = BlendPixels(a[i], b[i], weight);
}

template <typename TRead>
void ScaleRowAcross(const std::vector<TSharpBilinearTap>& columns, TRead read, uint32_t* out)
{
    const int count = static_cast<int>(columns.size());
    for (int x = 0; x < count; ++x) {
        const TSharpBilinearTap tap = columns[x];
        const uint32_t pixel = read(tap.First);
        out[x] = tap.Weight == 0 ? pixel : BlendPixels(pixel, read(tap.First + 1), tap.Weight);
    }
}

}  // namespace

std::vector<TSharpBilinearTap> SharpBilinearTaps(int sourceSize, int targetSize, int wholeScale)
{
    std::vector<TSharpBilinearTap> taps(static_cast<size_t>(std::max(targetSize, 0)));
    if (sourceSize <= 0 || targetSize <= 0)
        return taps;
    const int64_t scale = std::max(wholeScale, 1);
    const int64_t enlarged = static_cast<int64_t>(sourceSize) * scale;
    // Output pixel i's centre in the enlarged picture's pixels, measured from the centre
    // of its pixel 0: ((2i + 1) * enlarged - target) / (2 * target), kept as a fraction.
    const int64_t denominator = 2 * static_cast<int64_t>(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        const int64_t numerator = (2 * static_cast<int64_t>(i) + 1) * enlarged - targetSize;
        TSharpBilinearTap& tap = taps[static_cast<size_t>(i)];
        if (numerator <= 0)
            continue;  // left of the first pixel's centre: that pixel alone
        const int64_t enlargedPixel = numerator / denominator;
        const int64_t weight = ((numerator % denominator) * 256 + denominator / 2) / denominator;
        tap.First = static_cast<int>(enlargedPixel / scale);
        // Mixed only where the two enlarged pixels come from two picture pixels.
        if (enlargedPixel + 1 < enlarged && (enlargedPixel + 1) / scale != tap.First && weight > 0) {
            if (weight >= 256)
                tap.First += 1;
            else
                tap.Weight = static_cast<uint32_t>(weight);
        }
    }
    return taps;
}

void TSharpBilinearScaler::Configure(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                                     int wholeScale)
{
    columns_ = SharpBilinearTaps(sourceWidth, targetWidth, wholeScale);
    rows_ = SharpBilinearTaps(sourceHeight, targetHeight, wholeScale);
    for (auto& buffer : rowBuffers_)
        buffer.assign(columns_.size(), 0);
    // Bands alternate with rows left out: at most one band for every two rows.
    bands_.clear();
    bands_.reserve(rows_.size() / 2 + 1);
}

const uint32_t* TSharpBilinearScaler::ScaledRow(int row, int other)
{
    for (int i = 0; i < 2; ++i)
        if (rowInBuffer_[i] == row)
            return rowBuffers_[i].data();
    // Rows are asked for top to bottom: the buffer of the upper row goes first.
    int slot = rowInBuffer_[0] <= rowInBuffer_[1] ? 0 : 1;
    if (rowInBuffer_[slot] == other)
        slot ^= 1;
    uint32_t* out = rowBuffers_[slot].data();
    const uint8_t* line = source_ + static_cast<std::ptrdiff_t>(row) * sourcePitch_;
    if (palette_) {
        const uint32_t* palette = palette_;
        ScaleRowAcross(columns_, [line, palette](int x) { return palette[line[x]]; }, out);
    } else {
        ScaleRowAcross(columns_, [line](int x) {
            uint32_t pixel;
            std::memcpy(&pixel, line + 4 * static_cast<std::ptrdiff_t>(x), 4);
            return pixel;
        }, out);
    }
    rowInBuffer_[slot] = row;
    return out;
}

const std::vector<std::pair<int, int>>& TSharpBilinearScaler::Scale(const uint8_t* source, int sourcePitch,
                                                                    const uint32_t* palette, uint8_t* target,
                                                                    int targetPitch, const uint8_t* changedRows)
{
    source_ = source;
    sourcePitch_ = sourcePitch;
    palette_ = palette;
    rowInBuffer_[0] = rowInBuffer_[1] = -1;  // a new picture
    const int width = TargetWidth();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::pair<int, int>>& written = bands_;
    written.clear();
    for (int y = 0; y < TargetHeight(); ++y) {
        const TSharpBilinearTap tap = rows_[static_cast<size_t>(y)];
        if (changedRows && !changedRows[tap.First] && (tap.Weight == 0 || !changedRows[tap.First + 1]))
            continue;
        if (!written.empty() && written.back().second == y)
            written.back().second = y + 1;
        else
            written.emplace_back(y, y + 1);
        auto* out = reinterpret_cast<uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetPitch);
        const uint32_t* upper = ScaledRow(tap.First, -1);
        if (tap.Weight == 0) {
            std::memcpy(out, upper, rowBytes);
        } else {
            const uint32_t* lower = ScaledRow(tap.First + 1, tap.First);
            BlendRows(upper, lower, tap.Weight, out, width);
        }
    }
    return written;
}
