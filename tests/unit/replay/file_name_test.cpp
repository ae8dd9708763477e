// The names the system refuses as too long, found before any file is opened, so that
// every build refuses them alike (the browser build's file layer would cut them short).
#include <gtest/gtest.h>

#include <string>

#include "replay/file_identity.h"

namespace {

TEST(FileNameTooLong, PartsOver255BytesOrPathsOf4096)
{
    const std::string part255(255, 'a');
    const std::string part256(256, 'a');
    struct TCase {
        std::string Path;
        bool TooLong;
    };
    const TCase cases[] = {
        {"", false},
        {"trace.jsonl", false},
        {part255, false},
        {part256, true},
        {"folder/" + part255, false},
        {"folder/" + part256, true},
        {part256 + "/trace.jsonl", true},
        {"/" + part255 + "/" + part255 + "/", false},
        {std::string(4095, '/'), false},
        {std::string(4096, '/'), true},
        {"a" + std::string(4094, '/'), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FileNameTooLong(c.Path), c.TooLong) << c.Path.size() << " bytes: " << c.Path.substr(0, 20);
}

TEST(FileNameTooLong, SuchANameIsNoFileToCompare)
{
    EXPECT_FALSE(FileIdentity(std::string(256, 'a')).has_value());
    EXPECT_FALSE(SameFile(std::string(300, 'a'), std::string(300, 'a')));
}

}  // namespace
