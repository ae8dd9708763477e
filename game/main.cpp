// The game's entry point: the command line, the SDL backend, the application and the
// main window; with --record or --trace, the recorder watches the game.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/form1.h"
#include "game/form1_description.h"
#include "game/frame_report.h"
#include "game/game_classes.h"
#include "game/game_options.h"
#include "platform/core/application.h"
#include "platform/images/dx_image_list.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_web.h"
#include "replay/game_recorder.h"

#ifndef SKIRMISH_VERSION
#define SKIRMISH_VERSION "unknown"
#endif

namespace {

// Opens `path` for writing; false with a message when it cannot be.
bool OpenOutput(std::ofstream& file, const std::string& path, const char* what)
{
    file.open(path, std::ios::binary | std::ios::trunc);
    if (file)
        return true;
    std::fprintf(stderr, "skirmish: cannot write the %s '%s'\n", what, path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    TGameOptions options;
    try {
        options = ParseGameOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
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

    // Files are opened before the game starts, so that a wrong name ends nothing.
    std::ofstream recordFile;
    std::ofstream traceFile;
    TGameRecorder::TOutput script;
    TGameRecorder::TOutput trace;
    if (!options.RecordFile.empty()) {
        if (!OpenOutput(recordFile, options.RecordFile, "recording"))
            return 2;
        script = {&recordFile, options.RecordFile};
    }
    if (options.TraceFile == "-") {
        trace = {&std::cout, "standard output"};
    } else if (!options.TraceFile.empty()) {
        if (!OpenOutput(traceFile, options.TraceFile, "trace"))
            return 2;
        trace = {&traceFile, options.TraceFile};
    }
    std::optional<TGameRecorder> recorder;
    if (script.Stream || trace.Stream) {
        recorder.emplace(script, trace,
                         [](const std::string& message) { std::fprintf(stderr, "skirmish: %s\n", message.c_str()); });
        if (!recorder->Start()) {
            std::fprintf(stderr, "skirmish: cannot write the recording '%s'\n", options.RecordFile.c_str());
            return 2;
        }
    }

    try {
        TSdlBackendSettings settings;
        settings.PaceToDisplay = options.PaceToDisplay;
        std::unique_ptr<TBackend> backend = std::make_unique<TSdlBackend>(settings);
        if (recorder)
            backend = recorder->Observe(std::move(backend));
        auto application = std::make_unique<TApplication>(std::move(backend));
        application->Title = "skirmish";
        RegisterGameClasses();
        application->Initialize();
        application->CreateForm(Form1, Form1Description());
        // The player's ship is the window's icon, its black left out as in the game.
        const TPictureCollectionItem& ship = Form1->DXImageList1->Items().Find("joueur");
        Form1->Window().SetIcon(ship.Picture(), ship.TransparentColor);
        std::optional<TFrameReport> report;
        if (options.FrameReport)
            report.emplace(*Form1);
        if (recorder)
            recorder->Attach(*Form1);
        application->Run();
#ifdef __EMSCRIPTEN__
        // The page tells the player how the game ended: won, lost or escape.
        TellPageTheEnd(GameEnding());
#endif
        if (recorder)
            recorder->Finish();
        if (report)
            std::printf("%s\n", report->Text().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skirmish: %s\n", error.what());
        return 1;
    }
    return 0;
}
