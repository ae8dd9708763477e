// The game's three pictures as the form stores them (class-name length, "TDIB", the
// bitmap without its file header), made from the bitmaps in assets/ the way the build
// embeds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> ReadWholeFile(const std::string& path);
std::vector<uint8_t> StoredPictureBlock(const std::string& name);
