// The game's entry point: the command line, the SDL backend, the application and the
// main window.
#include <cstdio>
#include <exception>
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

#ifndef SKIRMISH_VERSION
#define SKIRMISH_VERSION "unknown"
#endif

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
    try {
        TSdlBackendSettings settings;
        settings.PaceToDisplay = options.PaceToDisplay;
        auto application = std::make_unique<TApplication>(std::make_unique<TSdlBackend>(settings));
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
        application->Run();
        if (report)
            std::printf("%s\n", report->Text().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skirmish: %s\n", error.what());
        return 1;
    }
    return 0;
}
