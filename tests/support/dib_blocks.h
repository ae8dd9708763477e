// Building and patching stored picture blocks for the reader tests.
#pragma once

#include <cstdint>
#include <vector>

#include "skirmish/platform/images/dib.h"

// Offsets of the header fields inside a stored block (after the 5 bytes of class name).
namespace block_offset {
constexpr size_t HeaderSize = 5;
constexpr size_t Width = 9;
constexpr size_t Height = 13;
constexpr size_t Planes = 17;
constexpr size_t BitCount = 19;
constexpr size_t Compression = 21;
constexpr size_t ImageSize = 25;
constexpr size_t ColorsUsed = 37;
constexpr size_t ColorTable = 45;
}  // namespace block_offset

inline void Put16(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    block.at(at) = static_cast<uint8_t>(value);
    block.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

inline void Put32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    Put16(block, at, value & 0xFFFF);
    Put16(block, at + 2, value >> 16);
}

// A block "TDIB" + 40-byte header + table + rows, rows given exactly as they are to be stored.
inline std::vector<uint8_t> BuildBlock(int32_t width, int32_t height, int bitCount, uint32_t colorsUsed,
                                       const std::vector<TRGBQuad>& table, const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> block{4, 'T', 'D', 'I', 'B'};
    block.resize(block_offset::ColorTable, 0);
    Put32(block, block_offset::HeaderSize, 40);
    Put32(block, block_offset::Width, static_cast<uint32_t>(width));
    Put32(block, block_offset::Height, static_cast<uint32_t>(height));
    Put16(block, block_offset::Planes, 1);
    Put16(block, block_offset::BitCount, static_cast<uint32_t>(bitCount));
    Put32(block, block_offset::ImageSize, static_cast<uint32_t>(rows.size()));
    Put32(block, block_offset::ColorsUsed, colorsUsed);
    for (const TRGBQuad& entry : table)
        block.insert(block.end(), {entry.Blue, entry.Green, entry.Red, entry.Reserved});
    block.insert(block.end(), rows.begin(), rows.end());
    return block;
}

// The rows of a read picture, top row first, as a top-down block stores them.
inline std::vector<uint8_t> RowsTopFirst(const TDIB& dib)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < dib.Height(); ++y)
        rows.insert(rows.end(), dib.ScanLine(y), dib.ScanLine(y) + dib.RowSize());
    return rows;
}
