// The script fuzzer's corpus, replayed as an ordinary regression test: every input script
// kept there (the seeds and each input a fuzz run found) must be read or refused with the
// reader's own error, under the sanitizers too.
#include <gtest/gtest.h>

#include "tests/fuzz/script_input.h"
#include "tests/support/files.h"

namespace {

TEST(FuzzCorpus, EveryInputScriptIsReadOrRefused)
{
    const auto files = FuzzCorpus("script");
    ASSERT_GE(files.size(), 4u);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const bool read = ParseScriptInput(bytes.data(), bytes.size());
        if (name == "every_event.txt" || name == "crlf_no_final_newline.txt") {
            EXPECT_TRUE(read);
        }
        if (name == "unknown_key.txt" || name == "turn_zero.txt" || name == "recording_cut_short.txt" ||
            name == "byte_order_mark.txt") {
            EXPECT_FALSE(read);
        }
    }
}

}  // namespace
