// The game's entry point: the SDL backend, the application and the main window.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/form1.h"
#include "game/form1_description.h"
#include "game/game_classes.h"
#include "platform/core/application.h"
#include "platform/images/dx_image_list.h"
#include "platform/sdl/sdl_backend.h"

int main()
{
    try {
        auto application = std::make_unique<TApplication>(std::make_unique<TSdlBackend>());
        application->Title = "skirmish";
        RegisterGameClasses();
        application->Initialize();
        application->CreateForm(Form1, Form1Description());
        // The player's ship is the window's icon, its black left out as in the game.
        const TPictureCollectionItem& ship = Form1->DXImageList1->Items().Find("joueur");
        Form1->Window().SetIcon(ship.Picture(), ship.TransparentColor);
        application->Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skirmish: %s\n", error.what());
        return 1;
    }
    return 0;
}
