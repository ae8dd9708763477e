/// \file
/// Sharp-bilinear scaling in one pass: a picture enlarged by a whole factor with hard
/// pixel edges and then smoothed the rest of the way to the target size, computed
/// straight from the picture without the enlarged picture in between. Enlargement by
/// repeating pixels and smoothing are both separable, so each output column (and row)
/// reads at most two neighbouring picture columns (rows) with one weight; most output
/// pixels lie inside one enlarged picture pixel and are a plain copy of it.
///
/// The output is 32-bit pixels of four 8-bit channels in any order; the picture is either
/// in that format or 8-bit indices with a table of output pixels (a palette).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

/// Where output pixel i of an axis reads the picture: `First` alone when `Weight` is 0,
/// otherwise First and First + 1 mixed with First + 1 taking Weight / 256.
struct TSharpBilinearTap {
    int First = 0;        ///< the first picture pixel read
    uint32_t Weight = 0;  ///< First + 1's share, in 256ths
};

/// The taps of `targetSize` output pixels over `sourceSize` picture pixels enlarged
/// `wholeScale` times first (pixel centres aligned, edges clamped). Both sizes at least 1.
std::vector<TSharpBilinearTap> SharpBilinearTaps(int sourceSize, int targetSize, int wholeScale);

/// Each channel of `a` and `b` mixed, b taking weight / 256 (0 to 256), rounded. Two
/// channels at a time in 16-bit lanes: 255 * 256 + 128 still fits in one.
inline uint32_t BlendPixels(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue =
        (((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * weight + 0x00800080) >> 8) & 0x00FF00FF;
    const uint32_t alphaGreen =
        (((a >> 8) & 0x00FF00FF) * keep + ((b >> 8) & 0x00FF00FF) * weight + 0x00800080) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

/// Sharp-bilinear scaling of pictures of one size onto a target of one size.
class TSharpBilinearScaler {
public:
    /// Prepares the taps for a picture of sourceWidth x sourceHeight shown on
    /// targetWidth x targetHeight, enlarged by wholeScale with hard edges first. Every
    /// size at least 1.
    void Configure(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, int wholeScale);

    /// Scales the picture into the target rectangle at `target` (its top-left pixel).
    /// With `palette` the picture holds 8-bit indices into it, otherwise 32-bit pixels.
    /// With `changedRows` (one flag a picture row), only the output rows that read a
    /// changed picture row are written; the others keep what they show. Returns the
    /// output rows written, as bands [first, end) from top to bottom.
    /// Nothing is allocated: the bands are kept until the next call.
    const std::vector<std::pair<int, int>>& Scale(const uint8_t* source, int sourcePitch, const uint32_t* palette,
                                                  uint8_t* target, int targetPitch,
                                                  const uint8_t* changedRows = nullptr);

    /// The target size Configure set.
    ///@{
    int TargetWidth() const { return static_cast<int>(columns_.size()); }
    int TargetHeight() const { return static_cast<int>(rows_.size()); }
    ///@}

private:
    // Picture row `row` scaled across into one of the two row buffers, kept while the
    // row stays in use; `other` is the row that must not be overwritten.
    const uint32_t* ScaledRow(int row, int other);

    std::vector<TSharpBilinearTap> columns_;
    std::vector<TSharpBilinearTap> rows_;
    std::vector<uint32_t> rowBuffers_[2];
    std::vector<std::pair<int, int>> bands_;
    int rowInBuffer_[2] = {-1, -1};
    const uint8_t* source_ = nullptr;
    int sourcePitch_ = 0;
    const uint32_t* palette_ = nullptr;
};
