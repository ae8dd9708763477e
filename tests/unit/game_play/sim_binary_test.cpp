// The skirmish-sim program itself: exit statuses, a bad script line, the trace on
// standard output, screenshots, and the same run giving the same trace.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/unit/game_play/game_play_fixture.h"

#ifndef SKIRMISH_SIM
#error "SKIRMISH_SIM must name the skirmish-sim binary"
#endif

namespace game_play {
namespace {

// Starts the skirmish-sim program through the shell and judges it by its exit status, its two
// output streams and the files it writes. A test writes a script with Write if it needs one, calls
// Run, and looks at the returned TRun; trace and screenshot files are read with Slurp. Files of a
// test share a name prefix made from the test's name, and each Run overwrites the captured output
// of the one before.
struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Binary mode keeps the bytes as they are, which the bitmap needs. A file that cannot be opened
// gives an empty string, not an error.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SimBinaryTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return dir + name; }

    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the program started next
        // finds the whole text on disk.
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // Runs skirmish-sim with `args` (already quoted where needed).
    TRun Run(const std::string& args)
    {
        const std::string out = Path("out.txt");
        const std::string err = Path("err.txt");
        const std::string command = std::string("'") + SKIRMISH_SIM + "' " + args + " >'" + out + "' 2>'" + err + "'";
        // system waits for the command to end, so both redirected files are complete when they are
        // read below.
        const int raw = std::system(command.c_str());
        TRun run;
        // A run ended by a signal has no exit status and is reported as -1, which no test expects.
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = Slurp(out);
        run.Err = Slurp(err);
        return run;
    }

    // A prefix and not a directory: Path appends the file name directly. The test name in it keeps
    // tests that run at the same time from sharing files.
    const std::string dir =
        ::testing::TempDir() + "skirmish_sim_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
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
    // Five frames and the closing line.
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
    // End is compared as a prefix, so the lost game can leave its frame number open. Escape on
    // turn 3 ends the game with frame 2 as the last one.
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
    const std::string a = Slurp(Path("a.jsonl"));
    // Without a minimum size, two empty or missing files would pass as equal.
    EXPECT_GT(a.size(), 10000u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long traces.
    EXPECT_TRUE(a == Slurp(Path("b.jsonl")));
}

TEST_F(SimBinaryTest, ScreenshotIsTheScreenAfterThatFrame)
{
    const TRun run = Run("--turns 3 --screenshot '2:" + Path("shot.bmp") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string bmp = Slurp(Path("shot.bmp"));
    // A bitmap starts with a 14-byte file header and a 40-byte info header, 54 bytes before any
    // pixels.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Builds a little-endian number byte by byte, whatever the host's byte order; for example B0
    // 02 00 00 gives 0x2B0 = 688.
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                    static_cast<uint8_t>(bmp[at + 2]) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
    };
    EXPECT_EQ(le32(18), 688);
    // Width is stored at offset 18 and height at 22. A negative height marks rows stored from the
    // top down, hence the absolute value.
    EXPECT_EQ(std::abs(le32(22)), 453);
}

TEST_F(SimBinaryTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    const TRun run = Run("--turns 3 --screenshot 2:" + Path("no/such/dir/shot.bmp"));
    // Status 1 is for a run that failed while working; a bad script or command line gives 2.
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("shot.bmp"), std::string::npos) << run.Err;
}

TEST_F(SimBinaryTest, BadCommandLineShowsTheUsage)
{
    const TRun run = Run("--turns ten");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("usage: skirmish-sim"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace game_play
