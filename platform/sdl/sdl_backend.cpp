// Composition of the SDL backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "platform/errors/exceptions.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"

TSdlLibrary::TSdlLibrary()
{
    // Closing the last window is a close request for the form, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw EPlatformError(Format("SDL cannot start its video: %s", SDL_GetError()));
}

TSdlLibrary::~TSdlLibrary() { SDL_Quit(); }

namespace {

std::unique_ptr<TDisplaySystem> MakeDisplaySystem(TWindowSystem& windows, const TSdlBackendSettings& settings)
{
    auto display = CreateSdlDisplaySystem(windows);
    display->PaceToDisplay = settings.PaceToDisplay;
    return display;
}

}  // namespace

TSdlBackend::TSdlBackend(const TSdlBackendSettings& settings)
    : windows_(std::make_unique<TSdlWindowSystem>()), display_(MakeDisplaySystem(*windows_, settings)),
      input_(CreateSdlInputSystem(*windows_))
{
}

// The display and input systems go before the window system they were made with.
TSdlBackend::~TSdlBackend()
{
    input_.reset();
    display_.reset();
}
