// skirmish-sim: runs the game headless with a fake clock, from a script or random
// input, and writes a trace, screenshots and frame timings.
#include <signal.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "skirmish/platform/headless/headless_backend.h"
#include "game/play_field.h"
#include "replay/command_line.h"
#include "replay/error_text.h"
#include "replay/trace_writer.h"
#include "replay/file_identity.h"
#include "replay/input_file.h"
#include "replay/input_script.h"
#include "sim/random_input.h"
#include "sim/screenshot.h"
#include "sim/sim_game.h"
#include "programs/skirmish-sim/sim_options.h"

#ifndef SKIRMISH_VERSION
#define SKIRMISH_VERSION "unknown"
#endif

namespace {

std::vector<TScriptEvent> ReadScript(const std::string& path)
{
    std::vector<TScriptEvent> events = ParseInputScript(ReadInputFile(path, "input script"));
    std::stable_sort(events.begin(), events.end(),
                     [](const TScriptEvent& a, const TScriptEvent& b) { return a.Turn < b.Turn; });
    return events;
}

void PrintBench(std::vector<int64_t>& nanos)
{
    if (nanos.empty()) {
        std::printf("frames 0\n");
        return;
    }
    long double total = 0;
    for (int64_t n : nanos)
        total += n;
    std::sort(nanos.begin(), nanos.end());
    const int64_t median = nanos[nanos.size() / 2];
    std::printf("frames %zu mean_ns %.0Lf median_ns %lld worst_ns %lld\n", nanos.size(), total / nanos.size(),
                static_cast<long long>(median), static_cast<long long>(nanos.back()));
}

// One file named for an output and for anything else would be destroyed or mixed: the
// recording overwritten by the trace, a picture inside the trace.
void RefuseSharedFiles(const TSimOptions& options)
{
    std::vector<TNamedFile> files;
    if (!options.InputFile.empty())
        files.push_back({"input script", options.InputFile, false});
    if (!options.FormFile.empty())
        files.push_back({"form description", options.FormFile, false});
    if (!options.TraceFile.empty())
        files.push_back({"trace", options.TraceFile, true});
    for (const TScreenshotRequest& shot : options.Screenshots)
        files.push_back({"screenshot of frame " + std::to_string(shot.Frame), shot.File, true});
    if (const auto shared = FindSharedFile(files))
        throw EUsageError("the " + files[shared->first].Role + " and the " + files[shared->second].Role +
                          " need two different files");
}

// A screenshot is written only at its frame: a name no file can have is refused before
// the run, not after it.
void RefuseDeviceScreenshots(const TSimOptions& options)
{
    for (const TScreenshotRequest& shot : options.Screenshots)
        if (const std::string refusal = FileNameRefusal(shot.File); refusal == kDeviceNameText)
            throw EUsageError("cannot write the screenshot '" + QuotedForMessage(shot.File) + "': " + refusal);
}

// A client area the player's ship does not fit in makes a game that never ends. The ship
// is the description's own: a game of the designed size is built to measure it, before
// any output is made.
void RefuseSmallClient(const TSimOptions& options, TSimGameSettings settings)
{
    settings.ClientWidth = TSimGameSettings().ClientWidth;
    settings.ClientHeight = TSimGameSettings().ClientHeight;
    settings.FullScreen = false;
    // What the game itself reports is told by the game that is played, not twice.
    settings.BeforeShow = [](THeadlessBackend& backend) { backend.HeadlessWindows().EchoErrorReports = false; };
    const TPlayFieldSize smallest = [&] {
        const TSimGame probe(settings);
        return SmallestPlayField();
    }();
    if (options.ClientWidth < smallest.Width || options.ClientHeight < smallest.Height)
        throw EUsageError("--client: at least " + std::to_string(smallest.Width) + "x" +
                          std::to_string(smallest.Height) + ", the size of the player's ship: the ship must fit in " +
                          "the client area for the enemies to reach it and the game to end");
}

// The trace file, written through the C library so that a failure has its reason.
class TTraceFile : public std::streambuf {
public:
    // Null, with the reason in `error`, when the file cannot be opened.
    static std::unique_ptr<TTraceFile> Open(const std::string& path, std::string& error)
    {
        error = FileNameRefusal(path);
        if (!error.empty())
            return nullptr;
        std::FILE* file = OpenFileByName(path, "wb");
        if (!file) {
            error = OpenFailure(path, errno);
            return nullptr;
        }
        return std::unique_ptr<TTraceFile>(new TTraceFile(file));
    }
    ~TTraceFile() override { std::fclose(file_); }
    TTraceFile(const TTraceFile&) = delete;
    TTraceFile& operator=(const TTraceFile&) = delete;

    // The reason of the first write that failed, or "".
    const std::string& Failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (!failure_.empty())
            return 0;
        if (std::fwrite(text, 1, static_cast<size_t>(count), file_) != static_cast<size_t>(count)) {
            failure_ = ErrorText(errno);
            return 0;
        }
        return count;
    }
    int sync() override
    {
        if (failure_.empty() && std::fflush(file_) != 0)
            failure_ = ErrorText(errno);
        return failure_.empty() ? 0 : -1;
    }

private:
    explicit TTraceFile(std::FILE* file) : file_(file) { std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024); }
    std::FILE* file_;
    std::string failure_;
};

// Ctrl+C: the run stops after the turn it is in, with the trace's lines written whole,
// and ends with the status a shell gives a program that SIGINT ended (128 + 2).
constexpr int kInterruptedStatus = 130;
std::atomic<bool> interrupted = false;  // set by a signal handler
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
std::atomic<bool> runEnded = false;

// Called on a thread of its own. A run stuck in a read or a write that does not return is
// ended here after a while, as SIGINT would end it.
BOOL WINAPI ConsoleInterrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    interrupted = true;
    for (int waited = 0; waited < 3000 && !runEnded; waited += 10)
        Sleep(10);
    ExitProcess(kInterruptedStatus);
}

void CatchInterrupt() { SetConsoleCtrlHandler(ConsoleInterrupt, TRUE); }
#else
void Interrupt(int) { interrupted = true; }

// Once: a second Ctrl+C ends the program at once, even in a write that waits for ever.
// Without SA_RESTART, a read waiting for input fails and the run ends.
void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = Interrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}
#endif

// Thrown out of the run once it has stopped on Ctrl+C.
struct TInterrupted {};

int Run(const TSimOptions& options)
{
    RefuseSharedFiles(options);
    RefuseDeviceScreenshots(options);
    std::vector<TScriptEvent> script;
    if (!options.InputFile.empty())
        script = ReadScript(options.InputFile);
    std::optional<TRandomInput> random;
    if (options.RandomSeed)
        random.emplace(*options.RandomSeed);

    std::string description;
    if (!options.FormFile.empty()) {
        description = ReadInputFile(options.FormFile, "form description");
        if (description.empty())
            throw EUsageError("the form description '" + QuotedForMessage(options.FormFile) + "' is empty");
    }

    TSimGameSettings settings;
    settings.Description = description;
    settings.ClientWidth = options.ClientWidth;
    settings.ClientHeight = options.ClientHeight;
    settings.FullScreen = options.FullScreen;
    RefuseSmallClient(options, settings);

    std::unique_ptr<TTraceFile> traceFileBuffer;
    std::optional<std::ostream> traceFile;
    std::ostream* traceOut = nullptr;
    if (options.TraceFile == "-") {
        traceOut = &std::cout;
    } else if (!options.TraceFile.empty()) {
        std::string error;
        traceFileBuffer = TTraceFile::Open(options.TraceFile, error);
        if (!traceFileBuffer)
            throw EUsageError("cannot write the trace '" + QuotedForMessage(options.TraceFile) + "': " + error);
        traceFile.emplace(traceFileBuffer.get());
        traceOut = &*traceFile;
    }
    // Why the trace could not be written: the system's reason for a file, none for
    // standard output (whose reader went away, or its disk is full).
    auto traceFailure = [&] {
        const std::string reason = traceFileBuffer ? traceFileBuffer->Failure() : "";
        return "cannot write the trace '" + QuotedForMessage(options.TraceFile) + "'" +
               (reason.empty() ? "" : ": " + reason);
    };
    std::optional<TTraceWriter> trace;
    if (traceOut)
        trace.emplace(*traceOut);


    std::vector<int64_t> frameNanos;
    if (options.Bench)
        frameNanos.reserve(static_cast<size_t>(std::min<int64_t>(options.Frames.value_or(100000), 10000000)));

    int64_t turn = 0;
    int64_t frames = 0;  // over every game of the run
    size_t next = 0;     // next script event
    std::vector<TScriptEvent> events;
    auto limitReached = [&] {
        return (options.Turns && turn >= *options.Turns) || (options.Frames && frames >= *options.Frames);
    };

    for (;;) {
        TSimGame game(settings);
        // The observer runs inside the frame timer's event, where the application would
        // report an exception and go on; keep it and stop the tool after the turn instead.
        std::exception_ptr failure;
        game.OnFrame = [&](int64_t, bool drawn) {
            ++frames;
            try {
                if (trace) {
                    trace->WriteFrame(game.Form(), turn, frames, drawn);
                    // A reader gone or a full disk: the rest of the run would be for nothing.
                    if (!*traceOut)
                        throw std::runtime_error(traceFailure());
                }
                for (const TScreenshotRequest& shot : options.Screenshots)
                    if (shot.Frame == frames)
                        SaveScreenshot(game.Backend().HeadlessDisplay(), shot.File);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        };
        bool stalled = false;
        while (!game.Ended() && !limitReached() && !stalled) {
            if (interrupted)
                break;
            ++turn;
            events.clear();
            while (next < script.size() && script[next].Turn <= turn)
                events.push_back(script[next++]);
            if (random)
                random->EventsForTurn(turn, events);
            const auto start = std::chrono::steady_clock::now();
            const bool ran = game.Turn(events);
            if (failure)
                std::rethrow_exception(failure);
            if (ran && options.Bench)
                frameNanos.push_back(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                        .count());
            // No frame can ever run again once the frame timer has left the idle slot
            // (the game is in the background, or the timer stopped) and the script holds
            // nothing more that could bring it back; random input only presses the game's
            // keys, which never do. Waiting on would never end: the run ends here as at a limit.
            stalled = !ran && next >= script.size() && !game.FramesCanRun();
            // Until the script's next event no frame can run either: the turns up to it
            // (a script may place it at turn 2147483647) pass at once.
            if (!ran && !stalled && !random && !game.Ended() && !game.FramesCanRun() && next < script.size()) {
                int64_t until = script[next].Turn - 1;
                if (options.Turns)
                    until = std::min(until, *options.Turns);
                if (until > turn) {
                    game.Wait(until - turn);
                    turn = until;
                }
            }
        }
        if (interrupted) {
            // Every line in the stream is whole: what it holds goes out, and no end line.
            if (traceOut)
                traceOut->flush();
            throw TInterrupted{};
        }
        const bool ended = game.Ended();
        if (trace)
            trace->WriteEnd(ended ? game.Ending() : "limit", frames);
        if (!ended || !options.Restart || limitReached())
            break;
    }
    if (traceOut) {
        traceOut->flush();
        if (!*traceOut)
            throw std::runtime_error(traceFailure());
    }
    // A screenshot asked for and never taken is as much a failure as one not written.
    for (const TScreenshotRequest& shot : options.Screenshots)
        if (shot.Frame > frames)
            throw std::runtime_error("no screenshot of frame " + std::to_string(shot.Frame) + " for '" +
                                     QuotedForMessage(shot.File) + "': the run ended after " + std::to_string(frames) +
                                     (frames == 1 ? " frame" : " frames"));
    if (options.Bench)
        PrintBench(frameNanos);
    return 0;
}

// Standard output could not take everything (a full disk, a closed pipe): the output is
// incomplete and the run must not look successful.
int CheckStandardOutput(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "skirmish-sim: cannot write to standard output\n");
        return status == 0 ? 1 : status;
    }
    return status;
}

// The run's exit status, with its message on standard error. After Ctrl+C a read or
// write the signal cut short is no failure to tell: the status says it all.
int RunToStatus(const TSimOptions& options)
{
    auto failed = [](const char* message, int status) {
        if (!interrupted)
            std::fprintf(stderr, "skirmish-sim: %s\n", message);
        return status;
    };
    try {
        return CheckStandardOutput(Run(options));
    } catch (const TInterrupted&) {
        return kInterruptedStatus;
    } catch (const EScriptError& error) {
        return failed(error.what(), 2);
    } catch (const EUsageError& error) {
        return failed(error.what(), 2);
    } catch (const std::exception& error) {
        return failed(error.what(), 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // A reader that goes away (`skirmish-sim --trace - | head`) is a write that fails, with
    // a message and status 1, as in the browser's build.
#ifndef _WIN32  // Windows has no such signal: the write fails there by itself
    signal(SIGPIPE, SIG_IGN);
#endif
    TSimOptions options;
    try {
        options = ParseSimOptions(CommandLineArguments(argc, argv));
    } catch (const EUsageError& error) {
        std::fprintf(stderr, "skirmish-sim: %s\n%s", error.what(), SimUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(SimUsage(), stdout);
        return CheckStandardOutput(0);
    }
    if (options.Version) {
        std::printf("skirmish-sim %s\n", SKIRMISH_VERSION);
        return CheckStandardOutput(0);
    }
    CatchInterrupt();
    const int status = RunToStatus(options);
#ifdef _WIN32
    runEnded = true;
#endif
    return interrupted ? kInterruptedStatus : status;
}
