// Stored picture blocks for the image tests.
#include "stored_pictures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

// Reads in binary mode so that no byte is translated on the way; a file that cannot be opened
// raises an error instead of giving an empty result.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + " cannot be opened");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> StoredPictureBlock(const std::string& name)
{
    const std::vector<uint8_t> file = ReadWholeFile(std::string(SKIRMISH_SOURCE_DIR) + "/assets/" + name + ".bmp");
    constexpr size_t kFileHeaderSize = 14;
    // The size is tested first, so a file too short for its header is refused before its bytes are
    // read.
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        throw std::runtime_error(name + ".bmp is no bitmap file");
    std::vector<uint8_t> block{4, 'T', 'D', 'I', 'B'};
    block.insert(block.end(), file.begin() + kFileHeaderSize, file.end());
    return block;
}
