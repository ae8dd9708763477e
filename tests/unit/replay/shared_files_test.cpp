// The check that no two outputs, nor an input and an output, name one file: the first
// such pair in order, as a check of every pair finds it, each name looked up once; and
// the names Windows keeps for its devices.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "replay/error_text.h"
#include "replay/file_identity.h"
#include "tests/fuzz/shared_files_plan.h"
#include "tests/support/files.h"

namespace {

using shared_files::EveryPair;
using shared_files::FakeIdentity;

TEST(FindSharedFile, FindsThePairThatEveryPairInOrderFinds)
{
    std::mt19937 random(20270103);
    for (int round = 0; round < 3000; ++round) {
        std::vector<TNamedFile> files(random() % 12);
        const unsigned kinds = 1 + random() % 6;  // few kinds: many files shared
        for (TNamedFile& file : files) {
            const unsigned kind = random() % kinds;
            file.Path = random() % 5 == 0   ? "-" + std::to_string(kind)
                        : random() % 3 == 0 ? std::to_string(kind % 2) + "/e" + std::to_string(kind)
                                            : std::to_string(kind);
            file.Output = random() % 2 == 0;
            file.Role = file.Path;
        }
        SCOPED_TRACE(round);
        EXPECT_EQ(FindSharedFile(files, FakeIdentity), EveryPair(files, FakeIdentity));
    }
}

// The fuzz target's corpus, replayed: the seeds and each input a fuzz run found.
TEST(FindSharedFile, AgreesWithEveryPairOnTheFuzzCorpus)
{
    const auto files = FuzzCorpus("shared_files");
    ASSERT_GE(files.size(), 5u);
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(shared_files::CheckAgreesWithEveryPair(shared_files::FilesFromBytes(bytes.data(), bytes.size())))
            << name;
}

TEST(FindSharedFile, LooksUpEachNameOnce)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{20000}}) {
        std::vector<TNamedFile> files;
        for (size_t i = 0; i < count; ++i)
            files.push_back({"screenshot", std::to_string(i), true});
        size_t lookups = 0;
        const auto counted = [&lookups](const std::string& name) {
            ++lookups;
            return FakeIdentity(name);
        };
        EXPECT_EQ(FindSharedFile(files, counted), std::nullopt);
        EXPECT_EQ(lookups, count);
        // The last name shares the first one's file: still once each.
        if (count > 1) {
            files.back().Path = "0";
            lookups = 0;
            EXPECT_EQ(FindSharedFile(files, counted), (std::pair{size_t{0}, count - 1}));
            EXPECT_EQ(lookups, count);
        }
    }
}

TEST(FindSharedFile, TwoInputsMayShareAFile)
{
    const std::vector<TNamedFile> files = {{"input script", "1", false},
                                           {"form description", "1", false},
                                           {"trace", "2", true},
                                           {"screenshot", "1", true}};
    // The inputs pair with the output, the first input first.
    EXPECT_EQ(FindSharedFile(files, FakeIdentity), (std::pair{size_t{0}, size_t{3}}));
    EXPECT_EQ(FindSharedFile({files[0], files[1], files[2]}, FakeIdentity), std::nullopt);
}

TEST(WindowsDeviceName, ReservedNamesWithOrWithoutAnExtensionInAnyCase)
{
    const struct {
        const char* Name;
        bool Device;
    } cases[] = {
        {"CON", true},
        {"con", true},
        {"PRN", true},
        {"Aux", true},
        {"NUL", true},
        {"nul.txt", true},
        {"AUX.txt", true},
        {"COM1.jsonl", true},
        {"com9", true},
        {"LPT1", true},
        {"lpt9.bmp", true},
        {"CONIN$", true},
        {"CONOUT$", true},
        {"folder/aux", true},
        {"C:\\games\\Prn.x.y", true},
        {"NUL .txt", true},
        {"COM1:", true},
        {"c:aux", true},
        {"CON.", true},
        {"COM0", false},
        {"COM10", false},
        {"LPT", false},
        {"CONSOLE", false},
        {"aux/trace.jsonl", false},
        {"auxiliary.txt", false},
        {"trace.con", false},
        {"", false},
        {"xCON", false},
        {"C:", false},
        {"-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsDeviceName(c.Name), c.Device) << c.Name;
}

TEST(FileNameRefusal, TooLongEverywhereDevicesOnWindowsOnly)
{
    EXPECT_EQ(FileNameRefusal("trace.jsonl"), "");
    EXPECT_EQ(FileNameRefusal(std::string(256, 'a')), ErrorText(ENAMETOOLONG));
#ifdef _WIN32
    EXPECT_EQ(FileNameRefusal("AUX.txt"), kDeviceNameText);
#else
    EXPECT_EQ(FileNameRefusal("AUX.txt"), "");
#endif
}

}  // namespace
