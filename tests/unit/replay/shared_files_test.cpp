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

namespace {

// The plain check: every pair in order, both names looked up for each.
std::optional<std::pair<size_t, size_t>>
EveryPair(const std::vector<TNamedFile>& files,
          const std::function<std::optional<TFileIdentity>(const std::string&)>& identity)
{
    for (size_t a = 0; a < files.size(); ++a)
        for (size_t b = a + 1; b < files.size(); ++b) {
            const auto first = identity(files[a].Path);
            if ((files[a].Output || files[b].Output) && first && first == identity(files[b].Path))
                return std::pair{a, b};
        }
    return std::nullopt;
}

// Names "N" stand for the file N; "N/e" for the entry e not made yet in folder N; "-N"
// for a device, which is no file to compare.
std::optional<TFileIdentity> FakeIdentity(const std::string& name)
{
    if (name[0] == '-')
        return std::nullopt;
    const size_t slash = name.find('/');
    return TFileIdentity{7, std::stoull(name.substr(0, slash)),
                         slash == std::string::npos ? "" : name.substr(slash + 1)};
}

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
