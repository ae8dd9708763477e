// skirmish's command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/skirmish/game_options.h"

namespace {

// Checks ParseGameOptions and GameUsage directly, by the fields of the returned TGameOptions or
// the text of the thrown EGameUsageError. Where SKIRMISH_GAME is defined, the last test also runs
// that program through a shell and looks at its exit status and the first line it prints. Refusals
// are matched by message as well as by type, so rewording an error means changing the tables here.
TEST(GameOptions, EachOptionSetsItsOwnChoice)
{
    // Each row gives the arguments and all four flags expected, so an option that also switched on
    // a neighbour's flag would fail. The last row shows that a flag may be repeated, unlike
    // --record.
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
    // A flag takes no value, so "--pace-to-display=1" is unknown as a whole. An empty argument is
    // refused too, not skipped.
    for (const char* text : {"--vsync", "-x", "pace-to-display", "--pace-to-display=1", ""}) {
        const std::string arg = text;
        try {
            ParseGameOptions({arg});
            ADD_FAILURE() << "accepted '" << arg << "'";
        } catch (const EGameUsageError& error) {
            // The quotes are part of the search: for the empty argument it looks for '', whereas a
            // bare empty string would be found in any message.
            EXPECT_NE(std::string(error.what()).find("'" + arg + "'"), std::string::npos) << error.what();
        }
    }
}

TEST(GameOptions, HelpNamesEveryOption)
{
    const std::string usage = GameUsage();
    for (const char* option :
         {"--pace-to-display", "--frame-report", "--record FILE", "--trace FILE", "--help", "-h", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(GameOptions, NothingIsWrittenUnlessAsked)
{
    const TGameOptions none = ParseGameOptions({});
    EXPECT_TRUE(none.RecordFile.empty());
    EXPECT_TRUE(none.TraceFile.empty());

    // A lone "-" is accepted as the trace's name and kept as it is; the table of refusals below
    // shows that --record does not take it.
    const TGameOptions both = ParseGameOptions({"--trace", "-", "--record", "game.txt"});
    EXPECT_EQ(both.RecordFile, "game.txt");
    EXPECT_EQ(both.TraceFile, "-");
}

TEST(GameOptions, RefusesBadCommandLines)
{
    const struct {
        std::vector<std::string> Args;
        const char* Fragment;
    } cases[] = {
        {{"--record"}, "--record needs a file name"},
        {{"--trace", ""}, "--trace needs a file name"},
        {{"--record", "a", "--record", "b"}, "--record is given twice"},
        {{"--record", "-"}, "standard output"},
        {{"--record", "same", "--trace", "same"}, "two different files"},
    };
    for (const auto& c : cases) {
        try {
            ParseGameOptions(c.Args);
            ADD_FAILURE() << "accepted: " << c.Args[0];
        } catch (const EGameUsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Fragment), std::string::npos) << error.what();
        }
    }
}

#ifdef SKIRMISH_GAME
// Files that cannot be written end the program before the game starts, with status 2
// and a message naming the file (no window is needed to see it).
TEST(GameOptions, AFileThatCannotBeWrittenStopsBeforeTheGame)
{
    const std::string dir = ::testing::TempDir() + "skirmish_game_outputs/";
    std::filesystem::create_directories(dir);
    // The target does not exist yet, so the link dangles: the program has to see that both names
    // lead to one file before there is a file to compare.
    std::filesystem::create_symlink(dir + "same.txt", dir + "link.txt");
    // Opening /dev/full succeeds and only writing fails, so its row needs a write to be tried
    // before the game starts. The 6000-letter option is shown as its first 40 characters, two
    // dashes and 38 letters, then three dots.
    const struct {
        std::string Args;
        std::string Message;
    } cases[] = {
        {"--record /nonexistent-folder/game.txt",
         "skirmish: cannot write the recording '/nonexistent-folder/game.txt': No such file or directory"},
        {"--trace /nonexistent-folder/trace.jsonl",
         "skirmish: cannot write the trace '/nonexistent-folder/trace.jsonl': No such file or directory"},
        {"--record /dev/full", "skirmish: cannot write the recording '/dev/full': No space left on device"},
        {"--replay game.txt", "skirmish: unknown option '--replay' (see --help)"},
        // Names are shown as the simulator shows them: cut, control characters escaped.
        {"--trace \"$(printf '/no/\\033[31mred')\"", "skirmish: cannot write the trace '/no/\\x1B[31mred': No such file or directory"},
        {"--" + std::string(6000, 'x'), "skirmish: unknown option '--" + std::string(38, 'x') + "...' (see --help)"},
        // One file under two names: refused before either is opened.
        {"--record " + dir + "same.txt --trace " + dir + "./same.txt",
         "skirmish: the recording and the trace need two different files"},
        {"--record " + dir + "same.txt --trace " + dir + "link.txt",
         "skirmish: the recording and the trace need two different files"},
    };
    for (const auto& c : cases) {
        // The shell expands the printf in one row into a real escape character. Standard error is
        // joined in because popen reads standard output only.
        const std::string command = std::string(SKIRMISH_GAME) + " " + c.Args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        // pclose gives a wait status, not the exit code, so WEXITSTATUS means something only once
        // WIFEXITED holds.
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << c.Args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.Args;
        // Without a newline, find gives npos and the whole output is compared.
        EXPECT_EQ(output.substr(0, output.find('\n')), c.Message) << c.Args.substr(0, 200);
    }
    // Neither refused pair may leave the file behind, directly or through the link.
    EXPECT_FALSE(std::filesystem::exists(dir + "same.txt"));
    // create_symlink throws if link.txt is already there, so the folder must go before another
    // run.
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
