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

#include <chrono>
#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <thread>

class TBackgroundOutput : public std::streambuf {
public:
    // What is queued and not yet written at most: at a few kilobytes a frame and 100
    // frames a second, a reader may fall some tens of seconds behind.
    static constexpr size_t kMaxQueuedBytes = 16 * 1024 * 1024;

    // The output's phases; every change goes through one transition of the table in
    // background_output.cpp (asserted in debug builds):
    //   WaitingForReader  a FIFO nobody has opened for reading yet: lines are queued, and
    //                     the writer thread opens it once a reader comes -> Writing.
    //   Writing           the thread writes what the frame loop hands over.
    //   Overflowed        the reader fell kMaxQueuedBytes behind: the frame loop hands
    //                     nothing more, what is queued is still written should it read.
    //   Draining          Close: what is queued is written, then Ended; the wait running
    //                     out -> Stopping.
    //   Stopping          giving up (Close waited long enough, or the output is destroyed):
    //                     nothing more is written, the thread ends -> Ended.
    //   Failed            a write or the FIFO's opening failed (see Failure): the queue is
    //                     dropped, the thread has ended.
    //   Ended             the thread has ended.
    // Any phase but the last two -> Stopping (destroyed) or Failed.
    enum class TPhase { WaitingForReader, Writing, Overflowed, Draining, Stopping, Failed, Ended };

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
    // The phase now (the thread may change it the next moment): for tests.
    TPhase Phase() const;
    // Waits up to `wait` for what is queued to be written; false once the output has failed
    // (a reader that is merely slow is no failure; a FIFO whose reader has not come yet
    // is not waited for).
    bool WaitWritten(std::chrono::milliseconds wait);
    // Waits up to `wait` for every queued line to be written, then ends the writer thread.
    // False when something could not be written (see Failure; a reader that never read to
    // the end gives "not read to its end"). Returns soon after `wait` even where a write
    // that waits for room cannot be interrupted (Windows): the thread is then left to the
    // end of the process.
    bool Close(std::chrono::milliseconds wait);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    struct TWriter;  // what the writer thread shares; it outlives this object if need be

    explicit TBackgroundOutput(std::shared_ptr<TWriter> writer);
    bool Accepting() const;  // the frame loop's lines are still taken
    void EndThread();

    std::string pending_;  // the frame loop's: written since the last flush
    std::shared_ptr<TWriter> writer_;
    std::thread thread_;
};
