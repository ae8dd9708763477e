// skirmish-sim: runs the game headless with a fake clock, from a script or random
// input, and writes a trace, screenshots and frame timings.
#include <signal.h>

#include <algorithm>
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
    struct TNamed {
        std::string Role;
        std::string Path;
        bool Output;
    };
    std::vector<TNamed> files;
    if (!options.InputFile.empty())
        files.push_back({"input script", options.InputFile, false});
    if (!options.FormFile.empty())
        files.push_back({"form description", options.FormFile, false});
    if (!options.TraceFile.empty())
        files.push_back({"trace", options.TraceFile, true});
    for (const TScreenshotRequest& shot : options.Screenshots)
        files.push_back({"screenshot of frame " + std::to_string(shot.Frame), shot.File, true});
    for (size_t a = 0; a < files.size(); ++a)
        for (size_t b = a + 1; b < files.size(); ++b)
            if ((files[a].Output || files[b].Output) && SameFile(files[a].Path, files[b].Path))
                throw EUsageError("the " + files[a].Role + " and the " + files[b].Role + " need two different files");
}

int Run(const TSimOptions& options)
{
    RefuseSharedFiles(options);
    std::vector<TScriptEvent> script;
    if (!options.InputFile.empty())
        script = ReadScript(options.InputFile);
    std::optional<TRandomInput> random;
    if (options.RandomSeed)
        random.emplace(*options.RandomSeed);

    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.TraceFile == "-") {
        traceOut = &std::cout;
    } else if (!options.TraceFile.empty()) {
        if (!FileNameTooLong(options.TraceFile))
            traceFile.open(options.TraceFile, std::ios::binary);
        if (!traceFile.is_open())
            throw EUsageError("cannot write the trace '" + QuotedForMessage(options.TraceFile) + "'");
        traceOut = &traceFile;
    }
    std::optional<TTraceWriter> trace;
    if (traceOut)
        trace.emplace(*traceOut);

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
                        throw std::runtime_error("cannot write the trace '" + QuotedForMessage(options.TraceFile) +
                                                 "'");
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
        const bool ended = game.Ended();
        if (trace)
            trace->WriteEnd(ended ? game.Ending() : "limit", frames);
        if (!ended || !options.Restart || limitReached())
            break;
    }
    if (traceOut) {
        traceOut->flush();
        if (!*traceOut)
            throw std::runtime_error("cannot write the trace '" + QuotedForMessage(options.TraceFile) + "'");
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
        options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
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
    try {
        return CheckStandardOutput(Run(options));
    } catch (const EScriptError& error) {
        std::fprintf(stderr, "skirmish-sim: %s\n", error.what());
        return 2;
    } catch (const EUsageError& error) {
        std::fprintf(stderr, "skirmish-sim: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skirmish-sim: %s\n", error.what());
        return 1;
    }
}
