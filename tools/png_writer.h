// Writing pictures as PNG: 8-bit RGBA, no filtering, the image data compressed by zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The PNG file for `width` x `height` pixels given as R, G, B, A bytes, rows top first
// without padding. Throws std::runtime_error when the sizes do not match or zlib fails.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
