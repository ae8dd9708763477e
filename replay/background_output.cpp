// The writer thread of an output file.
#include "replay/background_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#endif

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "replay/error_text.h"
#include "replay/file_identity.h"
#include "skirmish/platform/core/transitions.h"

namespace {

using TPhase = TBackgroundOutput::TPhase;

// A pipe or a terminal takes at most this much at once without waiting once it has said
// it has room (PIPE_BUF: a write of that size is never split nor made to wait for room).
constexpr size_t kPipePiece = 4096;
constexpr size_t kFilePiece = 64 * 1024;
// How often a wait for room, or for a FIFO's reader, looks whether it is to give up.
constexpr int kLookMs = 50;

// Read by the asserts of the phase changes alone (so unused where asserts are off).
// clang-format off
[[maybe_unused]] constexpr TTransition<TPhase> kTransitions[] = {
    {TPhase::WaitingForReader, TPhase::Writing},
    {TPhase::WaitingForReader, TPhase::Overflowed},
    {TPhase::WaitingForReader, TPhase::Draining},
    {TPhase::WaitingForReader, TPhase::Stopping},
    {TPhase::WaitingForReader, TPhase::Failed},
    {TPhase::Writing,          TPhase::Overflowed},
    {TPhase::Writing,          TPhase::Draining},
    {TPhase::Writing,          TPhase::Stopping},
    {TPhase::Writing,          TPhase::Failed},
    {TPhase::Overflowed,       TPhase::Draining},
    {TPhase::Overflowed,       TPhase::Stopping},
    {TPhase::Overflowed,       TPhase::Failed},
    {TPhase::Draining,         TPhase::Ended},
    {TPhase::Draining,         TPhase::Stopping},
    {TPhase::Draining,         TPhase::Failed},
    {TPhase::Stopping,         TPhase::Ended},
    {TPhase::Stopping,         TPhase::Failed},
};
// clang-format on

// The frame loop's lines are taken.
constexpr bool IsAccepting(TPhase phase) { return phase == TPhase::WaitingForReader || phase == TPhase::Writing; }
// The thread has ended.
constexpr bool IsFinal(TPhase phase) { return phase == TPhase::Failed || phase == TPhase::Ended; }

std::string OverflowText()
{
    return "its reader has not taken the last " + std::to_string(TBackgroundOutput::kMaxQueuedBytes / (1024 * 1024)) +
           " MiB";
}

#ifdef _WIN32
// Windows: no FIFOs, and writes always wait for room (in the writer thread).
void BlockingWrites(int) {}

// The error numbers of the C library for what writing to a pipe or a device gives.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
    default: return EINVAL;
    }
}
#else
void BlockingWrites(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK))
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}
#endif

}  // namespace

// Shared by the output and its writer thread, which holds it too: where a write cannot be
// interrupted, the thread may outlive the output that gave up on it.
struct TBackgroundOutput::TWriter {
    TWriter(int fd, bool ownsFd, std::string fifo)
        : phase(fifo.empty() ? TPhase::Writing : TPhase::WaitingForReader), fd(fd), ownsFd(ownsFd),
          fifoPath(std::move(fifo))
    {
        if (fd >= 0) {
            struct stat info {};
            regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
            if (regular)
                base = std::max<off_t>(lseek(fd, 0, SEEK_CUR), 0);
        }
    }
    ~TWriter()
    {
        if (ownsFd && fd >= 0)
            close(fd);
#ifdef _WIN32
        if (thread)
            CloseHandle(thread);
#endif
    }

    // Under the mutex. The phase is also read without it, by the frame loop (whether
    // lines are still taken) and by the writer between two pieces (whether to give up).
    void Enter(TPhase next)
    {
        assert(TransitionAllowed(kTransitions, phase, next) && "the output's phase cannot change that way");
        phase = next;
        wake.notify_all();
        idle.notify_all();
    }
    // Under the mutex. The first reason stays, but for the frame loop's overflow, which
    // a system error, or the end of a reader that never came back, tells better.
    void SetFailure(const std::string& why)
    {
        if (failure.empty() || failure == OverflowText())
            failure = why;
    }
    void Fail(const std::string& why)
    {
        std::lock_guard lock(mutex);
        SetFailure(why);
        queue.clear();
        if (!IsFinal(phase))
            Enter(TPhase::Failed);
    }
    void Run();
    bool OpenFifo();
    bool WriteAll(const std::string& text);

    mutable std::mutex mutex;
    std::condition_variable wake;  // new lines, or a new phase
    std::condition_variable idle;  // the queue was written, or a new phase
    std::atomic<TPhase> phase;     // changed only by Enter
    // The mailbox, under the mutex: lines handed over and not yet written, and how many
    // bytes of them the thread has taken and is writing.
    std::string queue;
    size_t inFlight = 0;
    std::string failure;  // under the mutex: why the output ended

    // The writer thread's own (and the closing side's once the thread has ended).
    std::string writing;  // taken from the queue, being written
    int fd = -1;
    bool ownsFd = false;
    const std::string fifoPath;  // a FIFO to open once a reader comes, else empty
    bool regular = false;
    long long base = 0;      // the file's offset when it was opened
    long long written = 0;   // bytes written
    long long wholeEnd = 0;  // bytes written up to the end of the last whole line
#ifdef _WIN32
    HANDLE thread = nullptr;  // under the mutex: the writer thread, whose waits Close cancels
#endif
};

std::unique_ptr<TBackgroundOutput> TBackgroundOutput::Open(const std::string& path, std::string& error)
{
    if (path == "-")
        return std::unique_ptr<TBackgroundOutput>(
            new TBackgroundOutput(std::make_shared<TWriter>(STDOUT_FILENO, false, "")));
#ifdef _WIN32
    const int fd = OpenDescriptorByName(path, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0666);
    if (fd < 0) {
        error = OpenFailure(path, errno);
        return nullptr;
    }
#else
    // Without O_NONBLOCK, opening a FIFO waits for its reader: that wait is the thread's.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int why = errno;
        struct stat info {};
        if (why == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            return std::unique_ptr<TBackgroundOutput>(new TBackgroundOutput(std::make_shared<TWriter>(-1, true, path)));
        error = ErrorText(why);
        return nullptr;
    }
#endif
    BlockingWrites(fd);
    return std::unique_ptr<TBackgroundOutput>(new TBackgroundOutput(std::make_shared<TWriter>(fd, true, "")));
}

TBackgroundOutput::TBackgroundOutput(std::shared_ptr<TWriter> writer) : writer_(std::move(writer))
{
    thread_ = std::thread([writer = writer_] { writer->Run(); });
}

TBackgroundOutput::~TBackgroundOutput()
{
    {
        std::lock_guard lock(writer_->mutex);
        if (!IsFinal(writer_->phase) && writer_->phase != TPhase::Stopping)
            writer_->Enter(TPhase::Stopping);
    }
    EndThread();
}

// Joins the writer thread once it has been told to end. On Windows a write to a pipe
// that has no room waits inside the system; it is cancelled, and a thread that still
// does not end within a second (a write nothing cancels) is left to the process's end.
void TBackgroundOutput::EndThread()
{
    if (!thread_.joinable())
        return;
#ifdef _WIN32
    {
        std::unique_lock lock(writer_->mutex);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!IsFinal(writer_->phase) && std::chrono::steady_clock::now() < giveUp) {
            if (writer_->thread)
                CancelSynchronousIo(writer_->thread);
            writer_->idle.wait_for(lock, std::chrono::milliseconds(kLookMs));
        }
        if (!IsFinal(writer_->phase)) {
            thread_.detach();
            return;
        }
    }
#endif
    thread_.join();
}

TBackgroundOutput::TPhase TBackgroundOutput::Phase() const { return writer_->phase; }

bool TBackgroundOutput::Accepting() const { return IsAccepting(writer_->phase.load(std::memory_order_relaxed)); }

std::string TBackgroundOutput::Failure() const
{
    std::lock_guard lock(writer_->mutex);
    return writer_->failure;
}

TBackgroundOutput::int_type TBackgroundOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (Accepting())
        pending_ += traits_type::to_char_type(c);
    return c;
}

std::streamsize TBackgroundOutput::xsputn(const char* text, std::streamsize count)
{
    if (Accepting())
        pending_.append(text, static_cast<size_t>(count));
    return count;
}

int TBackgroundOutput::sync()
{
    TWriter& w = *writer_;
    std::unique_lock lock(w.mutex);
    if (IsAccepting(w.phase) && w.queue.size() + w.inFlight + pending_.size() > kMaxQueuedBytes) {
        // A reader that takes nothing for so long: what is queued stays queued (it is
        // written should the reader come back), and nothing more is taken.
        w.SetFailure(OverflowText());
        w.Enter(TPhase::Overflowed);
    }
    if (!IsAccepting(w.phase)) {
        pending_.clear();
        pending_.shrink_to_fit();
        return -1;
    }
    if (pending_.empty())
        return 0;
    w.queue += pending_;
    pending_.clear();
    lock.unlock();
    w.wake.notify_one();
    return 0;
}

bool TBackgroundOutput::WaitWritten(std::chrono::milliseconds wait)
{
    sync();
    TWriter& w = *writer_;
    {
        std::unique_lock lock(w.mutex);
        w.idle.wait_for(lock, wait,
                        [&] { return (w.queue.empty() && w.inFlight == 0) || w.phase != TPhase::Writing; });
    }
    return Failure().empty();
}

bool TBackgroundOutput::Close(std::chrono::milliseconds wait)
{
    sync();
    TWriter& w = *writer_;
    {
        std::unique_lock lock(w.mutex);
        if (w.phase == TPhase::WaitingForReader || w.phase == TPhase::Writing || w.phase == TPhase::Overflowed)
            w.Enter(TPhase::Draining);
        const bool written = w.idle.wait_for(
            lock, wait, [&] { return (w.queue.empty() && w.inFlight == 0) || IsFinal(w.phase); });
        if (!written)
            w.SetFailure("not read to its end");
        if (!IsFinal(w.phase) && w.phase != TPhase::Stopping)
            w.Enter(TPhase::Stopping);
    }
    EndThread();
    // The file is closed now, so that its reader sees its end, unless a thread left
    // behind still writes to it.
    if (!thread_.joinable() && IsFinal(w.phase) && w.ownsFd && w.fd >= 0) {
        close(w.fd);
        w.fd = -1;
    }
    return Failure().empty();
}

// Opens the FIFO once a reader comes; until then lines are only queued. False when the
// thread is to end (told to, or the opening failed).
bool TBackgroundOutput::TWriter::OpenFifo()
{
#ifndef _WIN32
    while (phase != TPhase::Stopping) {
        const int opened = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (opened >= 0) {
            BlockingWrites(opened);
            std::lock_guard lock(mutex);
            fd = opened;
            if (phase == TPhase::WaitingForReader)
                Enter(TPhase::Writing);
            return true;
        }
        if (errno != ENXIO) {
            Fail(ErrorText(errno));
            return false;
        }
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(kLookMs), [this] { return phase == TPhase::Stopping; });
    }
#endif
    return false;
}

void TBackgroundOutput::TWriter::Run()
{
#ifdef _WIN32
    {
        HANDLE self = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        std::lock_guard lock(mutex);
        thread = self;
    }
#endif
    if (!fifoPath.empty() && !OpenFifo()) {
        std::lock_guard lock(mutex);
        if (phase == TPhase::Stopping)
            Enter(TPhase::Ended);
        return;
    }
    for (;;) {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !queue.empty() || phase == TPhase::Draining || phase == TPhase::Stopping; });
            if (phase == TPhase::Stopping || (queue.empty() && phase == TPhase::Draining)) {
                Enter(TPhase::Ended);
                return;
            }
            // The emptied buffer goes back as the queue, with its room: once both have
            // grown to a frame's lines, handing them over allocates nothing.
            writing.swap(queue);
            inFlight = writing.size();
        }
        const bool ok = WriteAll(writing);
        writing.clear();
        std::lock_guard lock(mutex);
        inFlight = 0;
        idle.notify_all();
        if (!ok) {
            if (phase == TPhase::Stopping)
                Enter(TPhase::Ended);
            return;
        }
    }
}

// False when the thread is to end: a write failed, or it was told to give up.
bool TBackgroundOutput::TWriter::WriteAll(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        if (phase == TPhase::Stopping)
            return false;
        const size_t piece = std::min(text.size() - done, regular ? kFilePiece : kPipePiece);
        long long got = 0;
        int why = 0;
#ifdef _WIN32
        if (!regular) {
            // Not the C library's write: it holds the descriptor's lock while it waits,
            // and the exit of a process that gave up on the write would wait for it.
            DWORD put = 0;
            if (WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), text.data() + done, static_cast<DWORD>(piece),
                          &put, nullptr)) {
                got = put;
            } else if (GetLastError() == ERROR_OPERATION_ABORTED) {
                return false;  // cancelled by Close
            } else {
                got = -1;
                why = ErrnoOf(GetLastError());
            }
        } else {
            got = write(fd, text.data() + done, static_cast<unsigned>(piece));
            why = errno;
        }
#else
        if (!regular) {
            // Wait for room in pieces of time, so that giving up never waits on the reader.
            pollfd room{fd, POLLOUT, 0};
            const int ready = poll(&room, 1, kLookMs);
            if (ready < 0 && errno != EINTR) {
                Fail(ErrorText(errno));
                return false;
            }
            if (ready <= 0)
                continue;
        }
        got = write(fd, text.data() + done, piece);
        why = errno;
#endif
        if (got < 0) {
            if (why == EINTR || why == EAGAIN)
                continue;
            // A file ends on its last whole line, never on part of one.
            if (regular && wholeEnd != written)
                (void)!ftruncate(fd, static_cast<off_t>(base + wholeEnd));
            Fail(ErrorText(why));
            return false;
        }
        for (long long i = got; i > 0; --i)
            if (text[done + static_cast<size_t>(i) - 1] == '\n') {
                wholeEnd = written + i;
                break;
            }
        written += got;
        done += static_cast<size_t>(got);
    }
    return true;
}
