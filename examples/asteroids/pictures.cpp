// BMP files made in memory: the 14-byte file header, the 40-byte bitmap header and the
// rows, bottom row first, each padded to a multiple of 4 bytes.
#include "pictures.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> MakePicture(int width, int height, uint32_t rgb, const std::function<bool(int x, int y)>& inside)
{
    const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowSize * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);  // file size
    Put32(out, 0);
    Put32(out, 54);  // where the rows start
    Put32(out, 40);  // the bitmap header's size
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits a pixel
    Put32(out, 0);   // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots an inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = inside(x, row) ? rgb : 0;
            out.push_back(static_cast<uint8_t>(colour));        // blue
            out.push_back(static_cast<uint8_t>(colour >> 8));   // green
            out.push_back(static_cast<uint8_t>(colour >> 16));  // red
        }
        out.resize(out.size() + (rowSize - static_cast<uint32_t>(width) * 3), 0);
    }
    return out;
}

std::vector<uint8_t> DiscPicture(int diameter, uint32_t rgb)
{
    const int r2 = diameter * diameter;
    return MakePicture(diameter, diameter, rgb, [diameter, r2](int x, int y) {
        const int dx = 2 * x + 1 - diameter;
        const int dy = 2 * y + 1 - diameter;
        return dx * dx + dy * dy <= r2;
    });
}

std::vector<uint8_t> ShipPicture(int width, int height, uint32_t rgb)
{
    // A triangle pointing up: row y is filled over a width that grows with y.
    return MakePicture(width, height, rgb, [width, height](int x, int y) {
        const int half = (y + 1) * width / (2 * height);
        return x >= width / 2 - half && x < width / 2 + half + 1;
    });
}

std::vector<uint8_t> BarPicture(int width, int height, uint32_t rgb)
{
    return MakePicture(width, height, rgb, [](int, int) { return true; });
}
