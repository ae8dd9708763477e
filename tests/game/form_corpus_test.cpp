// The form fuzzer's corpus, replayed as an ordinary regression test: every stored form
// description kept there (the seeds and each input a fuzz run found) must be read or
// refused with the reader's own error, under the sanitizers too.
#include <gtest/gtest.h>

#include "tests/fuzz/form_input.h"
#include "tests/support/files.h"

namespace {

TEST(FuzzCorpus, EveryFormDescriptionIsReadOrRefused)
{
    const auto files = FuzzCorpus("form");
    ASSERT_GE(files.size(), 4u);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const bool read = ReadFormInput(bytes.data(), bytes.size());
        // The seeds that are whole forms must stay readable.
        if (name == "game.dfm" || name == "small_pictures.dfm") {
            EXPECT_TRUE(read);
        }
        EXPECT_EQ(Form1, nullptr) << "the form was freed with its application";
    }
}

}  // namespace
