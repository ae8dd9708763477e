// The fuzzers' corpora, replayed as ordinary regression tests: every stored form
// description and every input script kept there (the seeds and each input a fuzz run
// found) must be read or refused with the reader's own error, under the sanitizers too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/form_input.h"
#include "tests/fuzz/script_input.h"

namespace {

std::map<std::string, std::vector<uint8_t>> Corpus(const char* name)
{
    std::map<std::string, std::vector<uint8_t>> files;
    const auto dir = std::filesystem::path(SKIRMISH_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        files[entry.path().filename().string()] = std::vector<uint8_t>(text.begin(), text.end());
    }
    return files;
}

TEST(FuzzCorpus, EveryFormDescriptionIsReadOrRefused)
{
    const auto files = Corpus("form");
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

TEST(FuzzCorpus, EveryInputScriptIsReadOrRefused)
{
    const auto files = Corpus("script");
    ASSERT_GE(files.size(), 4u);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const bool read = ParseScriptInput(bytes.data(), bytes.size());
        if (name == "every_event.txt" || name == "crlf_no_final_newline.txt") {
            EXPECT_TRUE(read);
        }
        if (name == "unknown_key.txt" || name == "turn_zero.txt") {
            EXPECT_FALSE(read);
        }
    }
}

}  // namespace
