// The game's outputs written off the frame loop: a flush never waits for the reader, a
// reader that never reads ends the output with bounded memory, a full file ends on its
// last whole line, a reader gone is a failure like any other; and two names of one file
// are found to be the same file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "replay/background_output.h"
#include "replay/file_identity.h"

namespace {

using namespace std::chrono_literals;

class BackgroundOutputTest : public ::testing::Test {
protected:
    BackgroundOutputTest()
    {
        std::filesystem::create_directories(dir);
        oldPipe_ = signal(SIGPIPE, SIG_IGN);
        oldFileSize_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~BackgroundOutputTest() override
    {
        signal(SIGPIPE, oldPipe_);
        signal(SIGXFSZ, oldFileSize_);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return dir + name; }

    const std::string dir = ::testing::TempDir() + "skirmish_output_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";

private:
    void (*oldPipe_)(int) = nullptr;
    void (*oldFileSize_)(int) = nullptr;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line of `size` bytes, its end included.
std::string LineOf(size_t size, int number) { return std::to_string(number) + std::string(size - 8, 'x') + "\n"; }

TEST_F(BackgroundOutputTest, WritesEveryLineInOrder)
{
    std::string error;
    auto output = TBackgroundOutput::Open(Path("trace.jsonl"), error);
    ASSERT_TRUE(output) << error;
    std::ostream out(output.get());
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = LineOf(300, 1000000 + i);
        out << line;
        expected += line;
        ASSERT_TRUE(out.flush());
    }
    EXPECT_TRUE(output->Close(10s)) << output->Failure();
    EXPECT_EQ(Slurp(Path("trace.jsonl")), expected);
}

// A reader that never reads: every flush returns at once, and once kMaxQueuedBytes wait
// unwritten the output ends with its reason; closing gives up after the time it is given.
TEST_F(BackgroundOutputTest, AReaderThatNeverReadsEndsTheOutputWithoutHoldingTheWriter)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::string error;
    auto output = TBackgroundOutput::Open("/dev/fd/" + std::to_string(pipeEnds[1]), error);
    ASSERT_TRUE(output) << error;
    std::ostream out(output.get());
    const std::string line = LineOf(4000, 1);
    size_t flushed = 0;
    while (out.flush() && flushed < 4 * TBackgroundOutput::kMaxQueuedBytes) {
        out << line;
        flushed += line.size();
    }
    EXPECT_FALSE(out) << "the output never ended";
    EXPECT_LE(flushed, TBackgroundOutput::kMaxQueuedBytes + line.size());
    EXPECT_EQ(output->Failure(), "its reader has not taken the last 16 MiB");
    EXPECT_FALSE(output->Close(100ms));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST_F(BackgroundOutputTest, AReaderGoneIsAFailedWrite)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    std::string error;
    auto output = TBackgroundOutput::Open("/dev/fd/" + std::to_string(pipeEnds[1]), error);
    close(pipeEnds[1]);
    ASSERT_TRUE(output) << error;
    std::ostream out(output.get());
    out << "{\"end\":\"escape\",\"frame\":1}\n";
    EXPECT_FALSE(output->Close(10s));
    EXPECT_EQ(output->Failure(), "Broken pipe");
}

// A file that cannot take the whole of a piece (a full disk; here the size limit) is cut
// back to its last whole line.
TEST_F(BackgroundOutputTest, AFullFileEndsOnItsLastWholeLine)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    auto output = TBackgroundOutput::Open(Path("game.txt"), error);
    ASSERT_TRUE(output) << error;
    std::ostream out(output.get());
    // One flush of many lines: the limit falls inside a piece, in the middle of a line.
    for (int i = 0; i < 100; ++i)
        out << LineOf(301, 1000000 + i);
    out.flush();
    EXPECT_FALSE(output->Close(10s));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(output->Failure(), "File too large");
    const std::string written = Slurp(Path("game.txt"));
    EXPECT_EQ(written.size(), 10000u / 301 * 301);
    EXPECT_EQ(written, [] {
        std::string lines;
        for (int i = 0; i < 10000 / 301; ++i)
            lines += LineOf(301, 1000000 + i);
        return lines;
    }());
}

TEST_F(BackgroundOutputTest, AFileThatCannotBeOpenedSaysWhy)
{
    std::string error;
    EXPECT_FALSE(TBackgroundOutput::Open(Path("no/such/folder/trace.jsonl"), error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(TBackgroundOutput::Open(dir, error));
    EXPECT_EQ(error, "Is a directory");
}

TEST_F(BackgroundOutputTest, NamesOfOneFileAreTheSameFile)
{
    std::ofstream(Path("there.txt")) << "x";
    std::filesystem::create_directories(Path("sub"));
    std::filesystem::create_symlink(Path("there.txt"), Path("link.txt"));
    std::filesystem::create_symlink(Path("absent.txt"), Path("dangling.txt"));
    std::filesystem::create_hard_link(Path("there.txt"), Path("hard.txt"));
    const struct {
        std::string A, B;
        bool Same;
    } cases[] = {
        {Path("there.txt"), Path("there.txt"), true},
        {Path("there.txt"), dir + "./sub/../there.txt", true},
        {Path("there.txt"), Path("link.txt"), true},
        {Path("there.txt"), Path("hard.txt"), true},
        {Path("absent.txt"), dir + "./absent.txt", true},
        {Path("absent.txt"), Path("dangling.txt"), true},
        {Path("absent.txt"), Path("sub/absent.txt"), false},
        {Path("absent.txt"), Path("other.txt"), false},
        {Path("there.txt"), Path("other.txt"), false},
        {"/dev/null", "/dev/null", false},  // a device that outputs may share
        {Path("no/such/folder/a"), Path("no/such/folder/a"), false},  // opening it fails anyway
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFile(c.A, c.B), c.Same) << c.A << " / " << c.B;
}

}  // namespace
