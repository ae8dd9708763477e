/// \file
/// TDIB: a device-independent bitmap as the form stores it (the .bmp layout without its
/// 14-byte file header). The reader takes untrusted bytes: every size is checked against
/// the block before it is used, and anything it cannot read is an exception, never a
/// crash or a read outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// One colour-table entry, in the stored byte order.
struct TRGBQuad {
    /// The colour's components, 0 to 255.
    ///@{
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    ///@}
    uint8_t Reserved = 0;  ///< unused, kept as stored
    /// Equal when all four bytes are.
    bool operator==(const TRGBQuad&) const = default;
};

/// A device-independent bitmap as the form stores it.
class TDIB {
public:
    /// The largest picture accepted. A declared size beyond these is refused before
    /// anything is allocated, whatever the block holds.
    ///@{
    static constexpr int32_t MaxDimension = 16384;
    static constexpr int64_t MaxPixelBytes = 64 * 1024 * 1024;
    ///@}

    /// True when there is no picture.
    bool Empty() const { return width_ == 0; }
    int Width() const { return width_; }    ///< the width in pixels
    int Height() const { return height_; }  ///< always positive once read: rows are kept bottom first
    int BitCount() const { return bitCount_; }  ///< bits per pixel: 8 or 24
    int RowSize() const { return rowSize_; }  ///< bytes per row, padded to a multiple of 4
    /// The colour table as stored (at most 256 entries; none for most 24-bit pictures).
    const std::vector<TRGBQuad>& ColorTable() const { return colorTable_; }

    /// The stored bytes of row y, counted from the top (0 is the top row).
    const uint8_t* ScanLine(int y) const;
    /// The colour of pixel (x, y) from the top left; black outside the picture or for an
    /// index past the end of the colour table.
    TRGBQuad PixelColor(int x, int y) const;

    /// Reads the bitmap layout: 40-byte header, colour table, rows bottom or top first.
    /// Throws EInvalidGraphic "DIB is invalid" or EInvalidGraphicOperation
    /// "Bitcount in invalid (%d)"; on an error the picture keeps what it had.
    /// No bytes at all give an empty picture.
    void LoadFromData(std::span<const uint8_t> data);
    /// Reads a stored Picture.Data block: class-name length, the class name "TDIB", and
    /// the bitmap layout. A block that ends right after the name gives an empty picture.
    void ReadPictureData(std::span<const uint8_t> block);
    /// Empties the picture.
    void Clear();

private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    int rowSize_ = 0;
    std::vector<TRGBQuad> colorTable_;
    std::vector<uint8_t> bits_;  // rowSize_ * height_ bytes, bottom row first
};
