// libFuzzer target for the picture reader: any bytes as a stored Picture.Data block.
// The reader must either refuse them with its own errors or give a picture whose every
// pixel can be read back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDIB dib;
    try {
        dib.ReadPictureData(std::span<const uint8_t>(data, size));
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const EInvalidGraphicOperation&) {
        return 0;
    }
    unsigned sum = 0;
    for (int y = 0; y < dib.Height(); ++y) {
        for (int x = 0; x < dib.Width(); ++x)
            sum += dib.PixelColor(x, y).Red;
        sum += dib.ScanLine(y)[dib.RowSize() - 1];
    }
    // Keeps the reads from being optimised away.
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
