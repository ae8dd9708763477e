// The fuzzer's corpus for the picture reader, run as an ordinary regression test: every
// block kept there (the seeds and any input a fuzz run found) must read or be refused
// with the reader's own errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"
#include "tests/support/stored_pictures.h"

namespace {

TEST(DIBCorpus, EveryBlockReadsOrIsRefused)
{
    const std::filesystem::path corpus = std::filesystem::path(SKIRMISH_SOURCE_DIR) / "tests/fuzz/corpus/dib";
    int blocks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++blocks;
        TDIB dib;
        try {
            dib.ReadPictureData(ReadWholeFile(entry.path().string()));
        } catch (const EInvalidGraphic&) {
            continue;
        } catch (const EInvalidGraphicOperation&) {
            continue;
        }
        for (int y = 0; y < dib.Height(); ++y) {
            ASSERT_NE(dib.ScanLine(y), nullptr);
            for (int x = 0; x < dib.Width(); ++x)
                dib.PixelColor(x, y);
        }
    }
    EXPECT_GE(blocks, 3);
}

}  // namespace
