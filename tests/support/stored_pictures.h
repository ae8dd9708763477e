// The game's three pictures as the form stores them (class-name length, "TDIB", the
// bitmap without its file header), made from the bitmaps in assets/ the way the build
// embeds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/files.h"

inline std::vector<uint8_t> StoredPictureBlock(const std::string& name)
{
    const std::vector<uint8_t> file = ReadWholeFile(std::string(SKIRMISH_SOURCE_DIR) + "/assets/" + name + ".bmp");
    constexpr size_t kFileHeaderSize = 14;
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        throw std::runtime_error(name + ".bmp is no bitmap file");
    std::vector<uint8_t> block{4, 'T', 'D', 'I', 'B'};
    block.insert(block.end(), file.begin() + kFileHeaderSize, file.end());
    return block;
}
