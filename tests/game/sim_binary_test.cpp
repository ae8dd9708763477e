// The skirmish-sim program itself: exit statuses, a bad script line, the trace on
// standard output, screenshots, and the same run giving the same trace.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/game_play_fixture.h"
#include "tests/support/files.h"

#ifndef SKIRMISH_SIM
#error "SKIRMISH_SIM must name the skirmish-sim binary"
#endif

namespace game_play {
namespace {

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

class SimBinaryTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return dir + name; }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // Runs skirmish-sim with `args` (already quoted where needed); its standard output
    // goes to `stdoutTo` when given (for example /dev/full) instead of Out.
    TRun Run(const std::string& args, const std::string& stdoutTo = "")
    {
        const std::string out = stdoutTo.empty() ? Path("out.txt") : stdoutTo;
        const std::string err = Path("err.txt");
        const std::string command = std::string("'") + SKIRMISH_SIM + "' " + args + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        TRun run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (stdoutTo.empty())
            run.Out = FileText(out);
        run.Err = FileText(err);
        std::remove(Path("out.txt").c_str());
        std::remove(err.c_str());
        return run;
    }

    // Each test writes into a folder of its own, removed with everything in it at the end.
    SimBinaryTest() { std::filesystem::create_directories(dir); }
    ~SimBinaryTest() override { std::filesystem::remove_all(dir); }

    const std::string dir = ::testing::TempDir() + "skirmish_sim_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
};

TEST_F(SimBinaryTest, BadScriptLineStopsWithStatusTwoNamingTheLine)
{
    Write("bad.txt", "# fire and go\n1 down Space\n\n4 down Enter\n");
    const TRun run = Run("--input '" + Path("bad.txt") + "' --turns 10 --trace -");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("line 4"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("Enter"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "") << "nothing runs before the script is read";
}

TEST_F(SimBinaryTest, TraceToStandardOutput)
{
    const TRun run = Run("--turns 5 --trace -");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 6u);
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_EQ(lines[frame - 1].rfind("{\"turn\":" + std::to_string(frame) + ",\"frame\":" + std::to_string(frame) +
                                             ",\"drawn\":true,",
                                         0),
                  0u)
            << lines[frame - 1].substr(0, 80);
    EXPECT_EQ(lines[5], "{\"end\":\"limit\",\"frame\":5}");
    // The very lines the library entry writes for the same game.
    EXPECT_EQ(run.Out, PlayScript("", 5));
}

TEST_F(SimBinaryTest, EveryEndingExitsWithStatusZero)
{
    const struct {
        const char* Script;
        const char* End;
    } cases[] = {
        {"3 down Escape\n", "{\"end\":\"escape\",\"frame\":2}"},
        {"1 down Up\n", "{\"end\":\"lost\",\"frame\":"},
        {"", "{\"end\":\"limit\",\"frame\":200}"},
    };
    for (const auto& c : cases) {
        Write("script.txt", c.Script);
        const TRun run = Run("--input '" + Path("script.txt") + "' --turns 200 --trace -");
        EXPECT_EQ(run.Status, 0) << c.Script << run.Err;
        const auto lines = Lines(run.Out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.End, 0), 0u) << lines.back();
    }
}

TEST_F(SimBinaryTest, SameRandomRunSameTraceFile)
{
    const TRun first = Run("--random-input 11 --turns 1500 --trace '" + Path("a.jsonl") + "'");
    const TRun second = Run("--random-input 11 --turns 1500 --trace '" + Path("b.jsonl") + "'");
    ASSERT_EQ(first.Status, 0) << first.Err;
    ASSERT_EQ(second.Status, 0) << second.Err;
    const std::string a = FileText(Path("a.jsonl"));
    EXPECT_GT(a.size(), 10000u);
    EXPECT_TRUE(a == FileText(Path("b.jsonl")));
}

TEST_F(SimBinaryTest, ScreenshotIsTheScreenAfterThatFrame)
{
    const TRun run = Run("--turns 3 --screenshot '2:" + Path("shot.bmp") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string bmp = FileText(Path("shot.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                    static_cast<uint8_t>(bmp[at + 2]) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
    };
    EXPECT_EQ(le32(18), 688);
    EXPECT_EQ(std::abs(le32(22)), 453);
}

TEST_F(SimBinaryTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    const TRun run = Run("--turns 3 --screenshot 2:" + Path("no/such/dir/shot.bmp"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("shot.bmp"), std::string::npos) << run.Err;
}

TEST_F(SimBinaryTest, BadCommandLineShowsTheUsage)
{
    const TRun run = Run("--turns ten");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("usage: skirmish-sim"), std::string::npos) << run.Err;
}

// When no frame can ever run again and the script has nothing left that could change
// it, the run ends at once, as at a limit, instead of waiting for ever.
TEST_F(SimBinaryTest, ARunInWhichNoFrameCanRunEndsAsAtALimit)
{
    const struct {
        const char* Script;
        const char* Args;
        const char* End;
    } cases[] = {
        {"1 focus lost\n", "--frames 10", "{\"end\":\"limit\",\"frame\":0}"},
        {"1 focus lost\n", "", "{\"end\":\"limit\",\"frame\":0}"},
        {"5 focus lost\n", "--frames 10", "{\"end\":\"limit\",\"frame\":4}"},
        // Back in front later: the run goes on until the limit.
        {"5 focus lost\n9 focus gained\n", "--frames 10", "{\"end\":\"limit\",\"frame\":10}"},
        // An event that can never bring a frame back, however far: ended at once, not
        // after two billion empty turns.
        {"1 focus lost\n2147483647 down Space\n", "", "{\"end\":\"limit\",\"frame\":0}"},
        {"1 focus lost\n2147483647 down Space\n", "--turns 2147483647", "{\"end\":\"limit\",\"frame\":0}"},
        {"1 focus lost\n2147483647 close\n", "", "{\"end\":\"escape\",\"frame\":0}"},
        // Back in front after a long while: the frames run from the next turn on.
        {"1 focus lost\n2147483646 focus gained\n", "--frames 2", "{\"end\":\"limit\",\"frame\":2}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Script) + c.Args);
        Write("script.txt", c.Script);
        const TRun run = Run("--input '" + Path("script.txt") + "' --trace - " + c.Args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        const auto lines = Lines(run.Out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.End);
        if (std::string(c.Script).find("2147483646 focus gained") != std::string::npos) {
            EXPECT_EQ(lines[0].rfind("{\"turn\":2147483647,\"frame\":1,", 0), 0u) << lines[0].substr(0, 60);
        }
    }
    std::remove(Path("script.txt").c_str());
}

// Files and command lines a careless or hostile user may give: each is refused with a
// message and the documented status, without reading without bound.
TEST_F(SimBinaryTest, BadFilesAndCommandLinesAreRefusedWithAMessage)
{
    std::filesystem::create_directories(Path("folder"));
    const struct {
        const char* Label;
        std::string Args;
        int Status;
        const char* Fragment;
        const char* StdoutTo = "";
    } cases[] = {
        {"script is a directory", "--input '" + Path("folder") + "'", 2, "it is a directory"},
        {"description is a directory", "--form '" + Path("folder") + "'", 2, "it is a directory"},
        {"endless script", "--input /dev/zero --frames 5", 2, "larger than 4 MiB"},
        {"endless description", "--form /dev/zero --frames 5", 2, "larger than 4 MiB"},
        {"endless script on standard input", "--input /dev/stdin --frames 5 </dev/zero", 2, "larger than 4 MiB"},
        {"empty trace name", "--trace '' --frames 5", 2, "--trace needs a value"},
        {"empty script name", "--input '' --frames 5", 2, "--input needs a value"},
        {"empty description name", "--form '' --frames 5", 2, "--form needs a value"},
        {"screenshot never taken", "--screenshot '50:" + Path("x.bmp") + "' --frames 10", 1,
         "no screenshot of frame 50"},
        {"help to a full disk", "--help", 1, "cannot write to standard output", "/dev/full"},
        {"version to a full disk", "--version", 1, "cannot write to standard output", "/dev/full"},
        {"bench to a full disk", "--bench --frames 3", 1, "cannot write to standard output", "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TRun run = Run(c.Args, c.StdoutTo);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_NE(run.Err.find(c.Fragment), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("x.bmp")));
    std::filesystem::remove_all(Path("folder"));
}

// One file named for two outputs, or for an input and an output, is refused before it is
// touched: by what the names lead to, not by the names.
TEST_F(SimBinaryTest, OneFileIsNeverOpenedForTwoOutputs)
{
    Write("r.txt", "3 down Escape\n");
    std::filesystem::create_symlink(Path("r.txt"), Path("link.txt"));
    const struct {
        std::string Args;
        const char* Message;
    } cases[] = {
        {"--input '" + Path("r.txt") + "' --trace '" + Path("r.txt") + "'",
         "the input script and the trace need two different files"},
        {"--input '" + Path("r.txt") + "' --trace '" + Path("link.txt") + "'",
         "the input script and the trace need two different files"},
        {"--form '" + Path("r.txt") + "' --screenshot '1:" + dir + "./r.txt'",
         "the form description and the screenshot of frame 1 need two different files"},
        {"--trace '" + Path("new.jsonl") + "' --screenshot '5:" + dir + "./new.jsonl' --frames 10",
         "the trace and the screenshot of frame 5 need two different files"},
        {"--screenshot '5:" + Path("a.bmp") + "' --screenshot '6:" + dir + "./a.bmp' --frames 10",
         "the screenshot of frame 5 and the screenshot of frame 6 need two different files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, std::string("skirmish-sim: ") + c.Message + "\n");
    }
    EXPECT_EQ(FileText(Path("r.txt")), "3 down Escape\n");
    EXPECT_FALSE(std::filesystem::exists(Path("new.jsonl")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.bmp")));
}

// Standard output into a pipe whose reader has gone: a failed write like a full disk,
// status 1 and a message, never death by SIGPIPE.
TEST_F(SimBinaryTest, AReaderGoneIsAFailedWrite)
{
    const struct {
        const char* Args;
        const char* Message;
    } cases[] = {
        {"--trace - --frames 200", "skirmish-sim: cannot write the trace '-'\n"},
        {"--version", "skirmish-sim: cannot write to standard output\n"},
        {"--help", "skirmish-sim: cannot write to standard output\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        const std::string command = std::string("'") + SKIRMISH_SIM + "' " + c.Args + " 2>'" + Path("err.txt") + "'";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(ends[1], STDOUT_FILENO);
            signal(SIGPIPE, SIG_DFL);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_EQ(FileText(Path("err.txt")), c.Message);
    }
}

// Words of the script appear in messages cut short and with control characters escaped.
TEST_F(SimBinaryTest, ScriptWordsInMessagesAreCutAndEscaped)
{
    const struct {
        const char* Label;
        std::string Script;
        const char* Fragment;
    } cases[] = {
        {"a key name of a million letters", "1 down " + std::string(1000000, 'Q') + "\n",
         "unknown key 'QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...'"},
        {"a NUL byte in the key name", std::string("1 down A\0B\n", 11), "unknown key 'A\\x00B'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Write("script.txt", c.Script);
        const TRun run = Run("--input '" + Path("script.txt") + "' --frames 5");
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Fragment), std::string::npos) << run.Err.substr(0, 300);
        EXPECT_LT(run.Err.size(), 200u);
    }
    std::remove(Path("script.txt").c_str());
}

}  // namespace
}  // namespace game_play
