// The game's entry point: the command line, the outputs, and the game session on the SDL
// backend; with --record or --trace, the recorder watches the game.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/form1.h"
#include "game/frame_report.h"
#include "game/game_session.h"
#include "game/play_field.h"
#include "skirmish/platform/sdl/sdl_backend.h"
#include "skirmish/platform/sdl/web/sdl_web.h"
#include "replay/background_output.h"
#include "replay/command_line.h"
#include "replay/error_text.h"
#include "replay/game_recorder.h"
#include "replay/file_identity.h"
#include "replay/input_file.h"
#include "programs/skirmish/game_options.h"

#ifndef SKIRMISH_VERSION
#define SKIRMISH_VERSION "unknown"
#endif

namespace {

// How long the game, once its window is gone, waits for the readers of its outputs to
// take what is still queued for them.
constexpr std::chrono::seconds kOutputDrainWait{5};
constexpr std::chrono::seconds kHeadingWait{2};

struct TOutputFile {
    const char* What;  // "recording" or "trace"
    std::string Path;
    std::unique_ptr<TBackgroundOutput> Buffer;
    std::unique_ptr<std::ostream> Stream;
};

// Opens the output for writing; false with a message when it cannot be.
bool OpenOutput(TOutputFile& output)
{
    std::string error = output.Path == "-" ? "" : FileNameRefusal(output.Path);
    if (error.empty())
        output.Buffer = TBackgroundOutput::Open(output.Path, error);
    if (!output.Buffer) {
        // Windows will not open a folder and says "Permission denied"; told as on Linux.
        if (OpenFailure(output.Path, 0) == ErrorText(EISDIR))
            error = ErrorText(EISDIR);
        std::fprintf(stderr, "skirmish: cannot write the %s '%s': %s\n", output.What,
                     QuotedForMessage(output.Path).c_str(), error.c_str());
        return false;
    }
    output.Stream = std::make_unique<std::ostream>(output.Buffer.get());
    return true;
}

std::string OutputName(const std::string& path) { return path == "-" ? "standard output" : QuotedForMessage(path); }

}  // namespace

int main(int argc, char** argv)
{
    TGameOptions options;
    try {
        options = ParseGameOptions(CommandLineArguments(argc, argv));
    } catch (const EGameUsageError& error) {
        std::fprintf(stderr, "skirmish: %s\n", error.what());
        return 2;
    }
    if (options.Help) {
        std::fputs(GameUsage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("skirmish %s\n", SKIRMISH_VERSION);
        return 0;
    }

    // A reader that goes away (`skirmish --trace - | head`) is a write that fails, told
    // and survived like a full disk; so is a file grown past the size limit.
#ifndef _WIN32  // Windows has neither signal: such a write fails there by itself
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
#endif

    // Files are opened before the game starts, so that a wrong name ends nothing; two names
    // of one file would mix both outputs in it.
    TOutputFile recordFile{"recording", options.RecordFile, nullptr, nullptr};
    TOutputFile traceFile{"trace", options.TraceFile, nullptr, nullptr};
    if (!recordFile.Path.empty() && !traceFile.Path.empty() && SameFile(recordFile.Path, traceFile.Path)) {
        std::fprintf(stderr, "skirmish: the recording and the trace need two different files\n");
        return 2;
    }
    TGameRecorder::TOutput script;
    TGameRecorder::TOutput trace;
    for (TOutputFile* output : {&recordFile, &traceFile}) {
        if (output->Path.empty())
            continue;
        if (!OpenOutput(*output))
            return 2;
        TBackgroundOutput* buffer = output->Buffer.get();
        (output == &recordFile ? script : trace) =
            TGameRecorder::TOutput{output->Stream.get(), OutputName(output->Path), [buffer] { return buffer->Failure(); }};
    }
    bool outputFailed = false;
    std::optional<TGameRecorder> recorder;
    if (script.Stream || trace.Stream) {
        recorder.emplace(script, trace, [&outputFailed](const std::string& message) {
            outputFailed = true;
            std::fprintf(stderr, "skirmish: %s\n", message.c_str());
        });
        // The recording's heading is given a moment to be written, so that a file that takes
        // nothing (/dev/full) ends the program before the game; a FIFO whose reader has not
        // come yet is no failure.
        if (!recorder->Start() || (recordFile.Buffer && !recordFile.Buffer->WaitWritten(kHeadingWait))) {
            std::fprintf(stderr, "skirmish: cannot write the recording '%s': %s\n",
                         OutputName(options.RecordFile).c_str(), recordFile.Buffer->Failure().c_str());
            return 2;
        }
    }
    // Once the window is gone, what is still queued is given a few seconds to be taken.
    auto closeOutputs = [&] {
        for (TOutputFile* output : {&recordFile, &traceFile}) {
            if (!output->Buffer)
                continue;
            const bool reportedBefore = recorder && recorder->Ended(output->What);
            if (output->Buffer->Close(kOutputDrainWait) || reportedBefore)
                continue;
            outputFailed = true;
            std::fprintf(stderr, "skirmish: cannot write the %s '%s': %s\n", output->What,
                         OutputName(output->Path).c_str(), output->Buffer->Failure().c_str());
        }
        return outputFailed ? 1 : 0;
    };

    std::string reportText;
    try {
        TSdlBackendSettings settings;
        settings.PaceToDisplay = options.PaceToDisplay;
        std::unique_ptr<TBackend> backend = std::make_unique<TSdlBackend>(settings);
        if (recorder)
            backend = recorder->Observe(std::move(backend));
        TGameSession session(std::move(backend));
        session.ShowShipAsIcon();
        // A window smaller than the ship would make a game that can never end.
        const TPlayFieldSize smallest = SmallestPlayField();
        session.Form().Window().SetMinimumClientSize(smallest.Width, smallest.Height);
        std::optional<TFrameReport> report;
        if (options.FrameReport)
            report.emplace(session);
        if (recorder)
            recorder->Attach(session);
        session.Run();
#ifdef __EMSCRIPTEN__
        // The page tells the player how the game ended: won, lost or escape.
        TellPageTheEnd(session.Ending());
#endif
        if (recorder)
            recorder->Finish();
        if (report)
            reportText = report->Text();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skirmish: %s\n", error.what());
        closeOutputs();
        return 1;
    }
    // A trace on standard output comes whole before the report.
    const int status = closeOutputs();
    if (options.FrameReport)
        std::printf("%s\n", reportText.c_str());
    return status;
}
