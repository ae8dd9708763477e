// The example's pictures, drawn in code as BMP files: discs for the rocks, a triangle for
// the ship, a bar for the shots; black is left out when they are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A 24-bit BMP file of width x height pixels; `inside(x, y)` (from the top left) says
// which pixels take `rgb` (0xRRGGBB), the others are black.
std::vector<uint8_t> MakePicture(int width, int height, uint32_t rgb, const std::function<bool(int x, int y)>& inside);

std::vector<uint8_t> DiscPicture(int diameter, uint32_t rgb);
std::vector<uint8_t> ShipPicture(int width, int height, uint32_t rgb);
std::vector<uint8_t> BarPicture(int width, int height, uint32_t rgb);
