// An output file written by a thread of its own, so that the game's frame loop never
// waits for it: a FIFO nobody reads yet, a pipe to a slow reader, a disk that stalls.
//
// The frame loop writes whole lines into the stream buffer and flushes once a frame; the
// flush only hands the lines to the writer thread. What the thread has not written yet is
// held in memory up to kMaxQueuedBytes; a reader that takes nothing for that long ends
// the output (the flush fails, so the stream's owner reports it and writes no more),
// and what was queued is still written if the reader comes back. The file only ever ends
// on a whole line: a regular file that cannot take a whole piece (a full disk) is cut
// back to the end of its last whole line.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

class TBackgroundOutput : public std::streambuf {
public:
    // What is queued and not yet written at most: at a few kilobytes a frame and 100
    // frames a second, a reader may fall some tens of seconds behind.
    static constexpr size_t kMaxQueuedBytes = 16 * 1024 * 1024;

    // Opens `path` for writing, emptied ("-": standard output). A FIFO without a reader is
    // opened by the writer thread once a reader comes. Null, with the reason in `error`,
    // when the file cannot be opened.
    static std::unique_ptr<TBackgroundOutput> Open(const std::string& path, std::string& error);
    // Waits for nothing: what is still queued is dropped (call Close first to wait).
    ~TBackgroundOutput() override;
    TBackgroundOutput(const TBackgroundOutput&) = delete;
    TBackgroundOutput& operator=(const TBackgroundOutput&) = delete;

    // Why the output ended ("" while it goes on): the system's error, or that the reader
    // took nothing of the last kMaxQueuedBytes.
    std::string Failure() const;
    // Waits up to `wait` for what is queued to be written; false once the output has failed
    // (a reader that is merely slow is no failure; a FIFO whose reader has not come yet
    // is not waited for).
    bool WaitWritten(std::chrono::milliseconds wait);
    // Waits up to `wait` for every queued line to be written, then ends the writer thread.
    // False when something could not be written (see Failure; a reader that never read to
    // the end gives "not read to its end").
    bool Close(std::chrono::milliseconds wait);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    TBackgroundOutput(int fd, bool ownsFd, std::string fifoPath);
    void Run();
    bool WriteAll(const std::string& text);
    void Fail(const std::string& why);

    std::string pending_;  // written by the frame loop since the last flush
    bool ended_ = false;   // the frame loop's side: the output has failed

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // new lines, or the end
    std::condition_variable idle_;  // the queue was written
    std::string queue_;             // handed over, not yet written
    size_t inFlight_ = 0;           // bytes the thread has taken from the queue and is writing
    bool stop_ = false;             // write what is queued, then end
    std::atomic<bool> abort_ = false;  // end now
    std::atomic<bool> waitingForReader_ = false;  // a FIFO not opened yet
    std::string failure_;           // the system's error
    bool overflowed_ = false;       // the reader fell kMaxQueuedBytes behind

    // The writer thread's own.
    std::string writing_;  // taken from the queue, being written
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string fifoPath_;  // a FIFO still to be opened, else empty
    bool regular_ = false;
    long long base_ = 0;      // the file's offset when it was opened
    long long written_ = 0;   // bytes written
    long long wholeEnd_ = 0;  // bytes written up to the end of the last whole line

    std::thread thread_;
};
