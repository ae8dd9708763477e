// The picture reader: checks a stored bitmap field by field and keeps its header
// values, colour table and rows (bottom row first).
#include "skirmish/platform/images/dib.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "skirmish/platform/errors/exceptions.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kNoCompression = 0;
constexpr int64_t kMaxColorEntries = 256;

[[noreturn]] void Invalid() { throw EInvalidGraphic("DIB is invalid"); }

uint16_t Read16(std::span<const uint8_t> data, size_t at)
{
    return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

uint32_t Read32(std::span<const uint8_t> data, size_t at)
{
    return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
           (static_cast<uint32_t>(data[at + 2]) << 16) | (static_cast<uint32_t>(data[at + 3]) << 24);
}

int32_t ReadSigned32(std::span<const uint8_t> data, size_t at) { return static_cast<int32_t>(Read32(data, at)); }

}  // namespace

const uint8_t* TDIB::ScanLine(int y) const
{
    if (y < 0 || y >= height_)
        return nullptr;
    return bits_.data() + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(rowSize_);
}

TRGBQuad TDIB::PixelColor(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return {};
    const uint8_t* row = ScanLine(y);
    if (bitCount_ == 24) {
        const uint8_t* p = row + static_cast<size_t>(x) * 3;
        return TRGBQuad{p[0], p[1], p[2], 0};
    }
    const size_t index = row[x];
    return index < colorTable_.size() ? colorTable_[index] : TRGBQuad{};
}

void TDIB::Clear()
{
    width_ = height_ = bitCount_ = rowSize_ = 0;
    colorTable_.clear();
    bits_.clear();
}

void TDIB::LoadFromData(std::span<const uint8_t> data)
{
    if (data.empty()) {
        Clear();
        return;
    }
    if (data.size() < kInfoHeaderSize || Read32(data, 0) != kInfoHeaderSize)
        Invalid();

    const int32_t width = ReadSigned32(data, 4);
    const int32_t storedHeight = ReadSigned32(data, 8);
    const uint16_t planes = Read16(data, 12);
    const uint16_t bitCount = Read16(data, 14);
    const uint32_t compression = Read32(data, 16);
    const uint32_t colorsUsed = Read32(data, 32);

    // Run-length data and bit-field masks (compression 1, 2, 3) are not used by any picture
    // of ours; refusing them keeps the reader to the one layout it can check completely.
    if (compression != kNoCompression || planes != 1)
        Invalid();
    if (bitCount != 8 && bitCount != 24)
        throw EInvalidGraphicOperation(Format("Bitcount in invalid (%d)", static_cast<int>(bitCount)));

    // Negative height means top row first. INT32_MIN has no positive counterpart, so it is
    // caught by the dimension cap before it is ever negated.
    const int64_t height = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
    if (width <= 0 || width > MaxDimension || height == 0 || height > MaxDimension)
        Invalid();

    // All sizes in 64 bits: with both dimensions capped none of these can overflow.
    const int64_t rowSize = ((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4;
    const int64_t pixelBytes = rowSize * height;
    if (pixelBytes > MaxPixelBytes)
        Invalid();

    // Colour-table entries: 0 stands for all 2^bits at 8 bits and none above. A longer table
    // than 256 entries is skipped past, only its first 256 entries are kept.
    const int64_t entries = colorsUsed != 0 ? static_cast<int64_t>(colorsUsed) : (bitCount <= 8 ? 1 << bitCount : 0);
    const int64_t size = static_cast<int64_t>(data.size());
    const int64_t tableStart = kInfoHeaderSize;
    if (entries * 4 > size - tableStart)
        Invalid();
    const int64_t rowsStart = tableStart + entries * 4;
    if (pixelBytes > size - rowsStart)
        Invalid();

    std::vector<TRGBQuad> table(static_cast<size_t>(std::min(entries, kMaxColorEntries)));
    for (size_t i = 0; i < table.size(); ++i) {
        const size_t at = static_cast<size_t>(tableStart) + i * 4;
        table[i] = TRGBQuad{data[at], data[at + 1], data[at + 2], data[at + 3]};
    }

    std::vector<uint8_t> bits(static_cast<size_t>(pixelBytes));
    const uint8_t* rows = data.data() + rowsStart;
    if (storedHeight > 0) {
        std::memcpy(bits.data(), rows, bits.size());
    } else {
        // Top row first in the block: keep it bottom row first like every other picture.
        const size_t row = static_cast<size_t>(rowSize);
        const size_t count = static_cast<size_t>(height);
        for (size_t y = 0; y < count; ++y)
            std::memcpy(bits.data() + (count - 1 - y) * row, rows + y * row, row);
    }

    width_ = width;
    height_ = static_cast<int>(height);
    bitCount_ = bitCount;
    rowSize_ = static_cast<int>(rowSize);
    colorTable_ = std::move(table);
    bits_ = std::move(bits);
}

void TDIB::ReadPictureData(std::span<const uint8_t> block)
{
    // No block at all is no picture, like a block that holds only the class name.
    if (block.empty()) {
        Clear();
        return;
    }
    const size_t nameLength = block[0];
    if (block.size() < 1 + nameLength)
        Invalid();
    const std::string className(reinterpret_cast<const char*>(block.data() + 1), nameLength);
    if (className != "TDIB")
        throw EInvalidGraphic(Format("Picture class '%s' is not supported", className.c_str()));
    LoadFromData(block.subspan(1 + nameLength));
}
