// The game's outputs written off the frame loop: a flush never waits for the reader, a
// reader that never reads ends the output with bounded memory, a full file ends on its
// last whole line, a reader gone is a failure like any other; and two names of one file
// are found to be the same file. The output's phases, case by case: waiting for a FIFO's
// reader, writing, draining at the end, failed, overflowed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "replay/background_output.h"
#include "replay/file_identity.h"
#include "tests/support/files.h"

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
    EXPECT_EQ(FileText(Path("trace.jsonl")), expected);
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
    // What the pipe itself holds is written, no longer queued: a thread that keeps up
    // with the flushes fills it before the queue grows.
    const long pipeHolds = fcntl(pipeEnds[1], F_GETPIPE_SZ);
    ASSERT_GT(pipeHolds, 0);
    EXPECT_LE(flushed, TBackgroundOutput::kMaxQueuedBytes + line.size() + static_cast<size_t>(pipeHolds));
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
    const std::string written = FileText(Path("game.txt"));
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

using TPhase = TBackgroundOutput::TPhase;

const char* PhaseName(TPhase phase)
{
    switch (phase) {
    case TPhase::WaitingForReader: return "WaitingForReader";
    case TPhase::Writing: return "Writing";
    case TPhase::Overflowed: return "Overflowed";
    case TPhase::Draining: return "Draining";
    case TPhase::Stopping: return "Stopping";
    case TPhase::Failed: return "Failed";
    case TPhase::Ended: return "Ended";
    }
    return "?";
}

// Waits (a minute at most: a condition, not a time) until the output is in `phase`.
bool ReachesPhase(const TBackgroundOutput& output, TPhase phase)
{
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (output.Phase() != phase && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    return output.Phase() == phase;
}

// Everything readable from `fd` until its end.
std::string ReadToEnd(int fd)
{
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;)
        if (n > 0)
            got.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    return got;
}

// Where an output goes and who reads it.
enum class TTarget { File, Pipe, Fifo };
enum class TReader {
    None,             // nobody opens the FIFO, or the pipe's reader never reads
    Gone,             // the pipe's reader has closed it
    OnceDraining,     // reads everything once Close waits for it
};

struct TPhaseCase {
    const char* Name;
    TTarget Target;
    TReader Reader;
    size_t Bytes;           // flushed before the phase is looked at, in 4000-byte lines
    TPhase Before;          // reached before Close
    std::chrono::milliseconds Wait;  // given to Close
    bool Closed;            // what Close answers
    TPhase After;
    const char* Failure;    // after Close
    bool ReaderGetsAll;     // the reader gets every line handed over
};

class BackgroundOutputPhaseTest : public BackgroundOutputTest {};

TEST_F(BackgroundOutputPhaseTest, EachOutputGoesThroughItsPhases)
{
    constexpr size_t kOverflow = 2 * TBackgroundOutput::kMaxQueuedBytes;  // flushes fail before
    const TPhaseCase cases[] = {
        {"a file", TTarget::File, TReader::None, 400000, TPhase::Writing, 10s, true, TPhase::Ended, "", false},
        {"a FIFO whose reader comes at the end", TTarget::Fifo, TReader::OnceDraining, 400000,
         TPhase::WaitingForReader, 60s, true, TPhase::Ended, "", true},
        {"a FIFO nobody opens", TTarget::Fifo, TReader::None, 400000, TPhase::WaitingForReader, 100ms, false,
         TPhase::Ended, "not read to its end", false},
        {"a pipe read only at the end", TTarget::Pipe, TReader::OnceDraining, 1000000, TPhase::Writing, 60s, true,
         TPhase::Ended, "", true},
        {"a pipe whose reader has gone", TTarget::Pipe, TReader::Gone, 4000, TPhase::Failed, 10s, false,
         TPhase::Failed, "Broken pipe", false},
        {"a pipe never read", TTarget::Pipe, TReader::None, kOverflow, TPhase::Overflowed, 100ms, false,
         TPhase::Ended, "not read to its end", false},
        {"a pipe read again after it overflowed", TTarget::Pipe, TReader::OnceDraining, kOverflow,
         TPhase::Overflowed, 60s, false, TPhase::Ended, "its reader has not taken the last 16 MiB", true},
    };
    for (const TPhaseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path;
        int readEnd = -1;
        int writeEnd = -1;
        if (c.Target == TTarget::File) {
            path = Path("trace.jsonl");
        } else if (c.Target == TTarget::Fifo) {
            path = Path("fifo");
            std::filesystem::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            int ends[2];
            ASSERT_EQ(pipe(ends), 0);
            readEnd = ends[0];
            writeEnd = ends[1];
            path = "/dev/fd/" + std::to_string(writeEnd);
        }
        std::string error;
        auto output = TBackgroundOutput::Open(path, error);
        ASSERT_TRUE(output) << error;
        if (writeEnd >= 0)
            close(writeEnd);
        if (c.Reader == TReader::Gone) {
            close(readEnd);
            readEnd = -1;
        }

        std::ostream out(output.get());
        std::string handed;  // every line a flush took
        for (int i = 0; handed.size() < c.Bytes; ++i) {
            const std::string line = LineOf(4000, 1000000 + i);
            out << line;
            if (!out.flush())
                break;
            handed += line;
        }
        EXPECT_TRUE(ReachesPhase(*output, c.Before)) << PhaseName(output->Phase());

        std::string read;
        std::thread reader;
        if (c.Reader == TReader::OnceDraining)
            reader = std::thread([&] {
                if (!ReachesPhase(*output, TPhase::Draining))
                    return;
                const int fd = c.Target == TTarget::Fifo ? open(path.c_str(), O_RDONLY) : readEnd;
                read = ReadToEnd(fd);
                if (c.Target == TTarget::Fifo)
                    close(fd);
            });
        EXPECT_EQ(output->Close(c.Wait), c.Closed);
        if (reader.joinable())
            reader.join();
        EXPECT_EQ(PhaseName(output->Phase()), std::string(PhaseName(c.After)));
        EXPECT_EQ(output->Failure(), c.Failure);
        if (c.ReaderGetsAll) {
            EXPECT_TRUE(read == handed) << read.size() << " bytes read of " << handed.size();
        }
        if (c.Target == TTarget::File) {
            EXPECT_EQ(FileText(path), handed);
        }
        output.reset();
        if (readEnd >= 0)
            close(readEnd);
    }
}

// Destroyed without Close, in any phase the frame loop can leave it in, the output ends
// its thread at once: nothing waits for a reader.
TEST_F(BackgroundOutputPhaseTest, DestroyedUnclosedItEndsInEveryPhase)
{
    const struct {
        const char* Name;
        TTarget Target;
        size_t Bytes;
        TPhase Phase;
    } cases[] = {
        {"waiting for a FIFO's reader", TTarget::Fifo, 4000, TPhase::WaitingForReader},
        {"writing to a pipe never read", TTarget::Pipe, 1000000, TPhase::Writing},
        {"overflowed", TTarget::Pipe, 2 * TBackgroundOutput::kMaxQueuedBytes, TPhase::Overflowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int ends[2] = {-1, -1};
        std::string path = Path("fifo");
        if (c.Target == TTarget::Fifo) {
            std::filesystem::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_EQ(pipe(ends), 0);
            path = "/dev/fd/" + std::to_string(ends[1]);
        }
        std::string error;
        auto output = TBackgroundOutput::Open(path, error);
        ASSERT_TRUE(output) << error;
        std::ostream out(output.get());
        for (size_t flushed = 0; flushed < c.Bytes && out; flushed += 4000)
            out << LineOf(4000, 1) << std::flush;
        EXPECT_TRUE(ReachesPhase(*output, c.Phase)) << PhaseName(output->Phase());
        output.reset();  // a hang here is the failure
        for (int fd : ends)
            if (fd >= 0)
                close(fd);
    }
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
