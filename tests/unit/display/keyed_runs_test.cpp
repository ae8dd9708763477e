// Keyed copies by runs of our own against SDL's blit of the same pixels, byte for byte
// over whole surfaces: random pictures, keys, rectangles and positions in every format,
// with the source changed between copies in every way the surface allows.
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <cstdint>
#include <random>
#include <vector>

#include "skirmish/platform/display/surface.h"
#include "tests/fuzz/keyed_copy_plan.h"
#include "tests/support/files.h"

namespace {

TEST(KeyedRuns, CopiesWhatSdlCopiesOnRandomPlans)
{
    std::mt19937 random(20270103);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes(std::uniform_int_distribution<size_t>(16, 3000)(random));
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        // Every format as often, whatever the generator gives.
        bytes[0] = static_cast<uint8_t>(round % keyed_copy::kFormats.size());
        SCOPED_TRACE(round);
        EXPECT_EQ(keyed_copy::CheckAgreesWithSdl(bytes.data(), bytes.size()), "");
    }
}

// The fuzz target's corpus, replayed: the seeds and each input a fuzz run found.
TEST(KeyedRuns, CopiesWhatSdlCopiesOnTheFuzzCorpus)
{
    const auto files = FuzzCorpus("keyed_copy");
    ASSERT_GE(files.size(), 3u);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(keyed_copy::CheckAgreesWithSdl(bytes.data(), bytes.size()), "") << name;
}

// The runs serve the formats of 1, 2 and 4 bytes: SDL never encodes the source then.
// At 24 bits and between 8-bit surfaces of two palettes the copy stays SDL's, which
// encodes it.
TEST(KeyedRuns, TakeOverTheFormatsOfOneTwoAndFourBytes)
{
    struct TCase {
        uint32_t Format;
        bool SharedPalette;
        bool Ours;
    };
    for (const TCase& c : {TCase{SDL_PIXELFORMAT_INDEX8, true, true}, TCase{SDL_PIXELFORMAT_INDEX8, false, false},
                           TCase{SDL_PIXELFORMAT_RGB565, true, true}, TCase{SDL_PIXELFORMAT_RGB888, true, true},
                           TCase{SDL_PIXELFORMAT_ARGB8888, true, true}, TCase{SDL_PIXELFORMAT_RGB24, true, false}}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.Format));
        TDirectDrawSurface target(20, 10, TPixelFormat{static_cast<int>(SDL_BITSPERPIXEL(c.Format)), c.Format, nullptr});
        TDirectDrawSurface source(8, 8,
                                  c.SharedPalette ? target.Format()
                                                  : TPixelFormat{static_cast<int>(SDL_BITSPERPIXEL(c.Format)), c.Format, nullptr});
        source.Fill(1);
        source.FillRect(TRect{2, 2, 5, 5}, 0);
        source.SetRunLengthCopies(true);
        target.Draw(3, 1, source.ClientRect(), source, true);
        EXPECT_EQ((source.Sdl()->flags & SDL_RLEACCEL) == 0, c.Ours);
    }
}

}  // namespace
