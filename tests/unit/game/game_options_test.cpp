// skirmish's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_options.h"

namespace {

// Feeds argument lists to ParseGameOptions and checks the flags it returns, the error for an
// argument it does not know, and that the usage text names the options.
TEST(GameOptions, EachOptionSetsItsOwnChoice)
{
    // Each row states all four flags, so an option that also switched on another one would fail.
    // The last two rows show that order does not matter and that repeating an option is harmless.
    struct TCase {
        std::vector<std::string> Args;
        bool Pace, Report, Help, Version;
    };
    // clang-format off
    const TCase cases[] = {
        {{},                                         false, false, false, false},
        {{"--pace-to-display"},                      true,  false, false, false},
        {{"--frame-report"},                         false, true,  false, false},
        {{"--help"},                                 false, false, true,  false},
        {{"-h"},                                     false, false, true,  false},
        {{"--version"},                              false, false, false, true},
        {{"--frame-report", "--pace-to-display"},    true,  true,  false, false},
        {{"--pace-to-display", "--pace-to-display"}, true,  false, false, false},
    };
    // clang-format on
    for (const TCase& c : cases) {
        const TGameOptions options = ParseGameOptions(c.Args);
        SCOPED_TRACE(testing::PrintToString(c.Args));
        EXPECT_EQ(options.PaceToDisplay, c.Pace);
        EXPECT_EQ(options.FrameReport, c.Report);
        EXPECT_EQ(options.Help, c.Help);
        EXPECT_EQ(options.Version, c.Version);
    }
}

TEST(GameOptions, AnythingElseIsRefusedByName)
{
    // Near misses of real options: no leading dashes, a value attached, and the empty argument.
    for (const char* text : {"--vsync", "-x", "pace-to-display", "--pace-to-display=1", ""}) {
        const std::string arg = text;
        try {
            ParseGameOptions({arg});
            ADD_FAILURE() << "accepted '" << arg << "'";
        } catch (const EGameUsageError& error) {
            // The message must quote the argument. With the empty argument the text looked for is
            // '', so even that one stays visible to the user.
            EXPECT_NE(std::string(error.what()).find("'" + arg + "'"), std::string::npos) << error.what();
        }
    }
}

TEST(GameOptions, HelpNamesEveryOption)
{
    const std::string usage = GameUsage();
    for (const char* option : {"--pace-to-display", "--frame-report", "--help", "-h", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
