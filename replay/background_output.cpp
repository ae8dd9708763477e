// The writer thread of an output file.
#include "replay/background_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <poll.h>
#endif

#include <algorithm>
#include <cerrno>

#include "replay/error_text.h"

namespace {

// A pipe or a terminal takes at most this much at once without waiting once it has said
// it has room (PIPE_BUF: a write of that size is never split nor made to wait for room).
constexpr size_t kPipePiece = 4096;
constexpr size_t kFilePiece = 64 * 1024;
// How often a wait for room, or for a FIFO's reader, looks whether it is to give up.
constexpr int kLookMs = 50;

#ifdef _WIN32
// Windows: no FIFOs, and writes always wait for room (in the writer thread).
void BlockingWrites(int) {}
#else
void BlockingWrites(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK))
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}
#endif

}  // namespace

std::unique_ptr<TBackgroundOutput> TBackgroundOutput::Open(const std::string& path, std::string& error)
{
    if (path == "-")
        return std::unique_ptr<TBackgroundOutput>(new TBackgroundOutput(STDOUT_FILENO, false, ""));
#ifdef _WIN32
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0666);
    if (fd < 0) {
        error = ErrorText(errno);
        return nullptr;
    }
#else
    // Without O_NONBLOCK, opening a FIFO waits for its reader: that wait is the thread's.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int why = errno;
        struct stat info {};
        if (why == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            return std::unique_ptr<TBackgroundOutput>(new TBackgroundOutput(-1, true, path));
        error = ErrorText(why);
        return nullptr;
    }
#endif
    BlockingWrites(fd);
    return std::unique_ptr<TBackgroundOutput>(new TBackgroundOutput(fd, true, ""));
}

TBackgroundOutput::TBackgroundOutput(int fd, bool ownsFd, std::string fifoPath)
    : fd_(fd), ownsFd_(ownsFd), fifoPath_(std::move(fifoPath))
{
    waitingForReader_ = !fifoPath_.empty();
    if (fd_ >= 0) {
        struct stat info {};
        regular_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
        if (regular_)
            base_ = std::max<off_t>(lseek(fd_, 0, SEEK_CUR), 0);
    }
    thread_ = std::thread([this] { Run(); });
}

TBackgroundOutput::~TBackgroundOutput()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        abort_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (ownsFd_ && fd_ >= 0)
        close(fd_);
}

std::string TBackgroundOutput::Failure() const
{
    std::lock_guard lock(mutex_);
    if (failure_.empty() && overflowed_)
        return "its reader has not taken the last " + std::to_string(kMaxQueuedBytes / (1024 * 1024)) + " MiB";
    return failure_;
}

void TBackgroundOutput::Fail(const std::string& why)
{
    std::lock_guard lock(mutex_);
    if (failure_.empty())
        failure_ = why;
    queue_.clear();
    idle_.notify_all();
}

TBackgroundOutput::int_type TBackgroundOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (!ended_)
        pending_ += traits_type::to_char_type(c);
    return c;
}

std::streamsize TBackgroundOutput::xsputn(const char* text, std::streamsize count)
{
    if (!ended_)
        pending_.append(text, static_cast<size_t>(count));
    return count;
}

int TBackgroundOutput::sync()
{
    if (ended_)
        return -1;
    std::unique_lock lock(mutex_);
    if (!failure_.empty() || queue_.size() + inFlight_ + pending_.size() > kMaxQueuedBytes) {
        // A reader that takes nothing for so long: what is queued stays queued (it is
        // written should the reader come back), and nothing more is taken.
        overflowed_ = failure_.empty();
        ended_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
        return -1;
    }
    if (pending_.empty())
        return 0;
    queue_ += pending_;
    pending_.clear();
    lock.unlock();
    wake_.notify_one();
    return 0;
}

bool TBackgroundOutput::WaitWritten(std::chrono::milliseconds wait)
{
    sync();
    {
        std::unique_lock lock(mutex_);
        idle_.wait_for(lock, wait, [this] {
            return (queue_.empty() && inFlight_ == 0) || !failure_.empty() || waitingForReader_;
        });
    }
    return Failure().empty();
}

bool TBackgroundOutput::Close(std::chrono::milliseconds wait)
{
    sync();
    std::unique_lock lock(mutex_);
    stop_ = true;
    wake_.notify_all();
    const bool written = idle_.wait_for(lock, wait, [this] { return queue_.empty() && inFlight_ == 0; });
    if (!written && failure_.empty())
        failure_ = "not read to its end";
    abort_ = true;
    lock.unlock();
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (ownsFd_ && fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    return Failure().empty();
}

void TBackgroundOutput::Run()
{
#ifndef _WIN32
    // A FIFO is opened once a reader comes; until then lines are only queued.
    while (!fifoPath_.empty() && !abort_) {
        fd_ = open(fifoPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) {
            BlockingWrites(fd_);
            fifoPath_.clear();
            waitingForReader_ = false;
        } else if (errno != ENXIO) {
            Fail(ErrorText(errno));
            return;
        } else {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(kLookMs), [this] { return abort_.load(); });
        }
    }
#endif
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || stop_; });
            if (abort_ || (queue_.empty() && stop_) || !failure_.empty())
                return;
            // The emptied buffer goes back as the queue, with its room: once both have
            // grown to a frame's lines, handing them over allocates nothing.
            writing_.swap(queue_);
            inFlight_ = writing_.size();
        }
        const bool ok = WriteAll(writing_);
        writing_.clear();
        std::lock_guard lock(mutex_);
        inFlight_ = 0;
        idle_.notify_all();
        if (!ok)
            return;
    }
}

bool TBackgroundOutput::WriteAll(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        if (abort_)
            return false;
#ifndef _WIN32
        if (!regular_) {
            // Wait for room in pieces of time, so that giving up never waits on the reader.
            pollfd room{fd_, POLLOUT, 0};
            const int ready = poll(&room, 1, kLookMs);
            if (ready < 0 && errno != EINTR) {
                Fail(ErrorText(errno));
                return false;
            }
            if (ready <= 0)
                continue;
        }
#endif
        const size_t piece = std::min(text.size() - done, regular_ ? kFilePiece : kPipePiece);
        const ssize_t got = write(fd_, text.data() + done, piece);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            const int why = errno;
            // A file ends on its last whole line, never on part of one.
            if (regular_ && wholeEnd_ != written_)
                (void)!ftruncate(fd_, static_cast<off_t>(base_ + wholeEnd_));
            Fail(ErrorText(why));
            return false;
        }
        for (ssize_t i = got; i > 0; --i)
            if (text[done + static_cast<size_t>(i) - 1] == '\n') {
                wholeEnd_ = written_ + i;
                break;
            }
        written_ += got;
        done += static_cast<size_t>(got);
    }
    return true;
}
