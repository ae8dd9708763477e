// Composition of the SDL backend.
#include "skirmish/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/sdl/sdl_display.h"
#include "skirmish/platform/sdl/sdl_input.h"
#include "skirmish/platform/sdl/web/sdl_web.h"
#include "skirmish/platform/sdl/x11/x11_errors.h"

namespace {

// What a player without a display can do about it, in the system's own terms.
#ifdef _WIN32
constexpr const char* kDisplayAdvice =
    "the game needs the desktop of a signed-in user (not a service's session), or name a driver in SDL_VIDEODRIVER";
#else
constexpr const char* kDisplayAdvice = "check DISPLAY or WAYLAND_DISPLAY, or name a driver in SDL_VIDEODRIVER";
#endif

// With no display to reach (no DISPLAY, or one naming no server), SDL falls back to a
// video driver that draws into memory: the game would play on where nobody sees it.
// Those drivers are only right when asked for by name (tests ask for "dummy").
void RequireVisibleDisplay()
{
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked)
        return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
        SDL_Quit();
        throw EPlatformError(Format("no display to show the game on (SDL found only its \"%s\" video driver); %s",
                                    driver ? driver : "none", kDisplayAdvice));
    }
}

}  // namespace

TSdlLibrary::TSdlLibrary()
{
    // Closing the last window is a close request for the form, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    DropXSendsToGoneWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw EPlatformError(Format("SDL cannot start its video: %s", SDL_GetError()));
    RequireVisibleDisplay();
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

#ifdef __EMSCRIPTEN__
// In a browser page, the page's own waits and activation (sdl_web.h).
using TBackendWindowSystem = TWebWindowSystem;
#else
using TBackendWindowSystem = TSdlWindowSystem;
#endif

TSdlBackend::TSdlBackend(const TSdlBackendSettings& settings)
    : windows_(std::make_unique<TBackendWindowSystem>()), display_(MakeDisplaySystem(*windows_, settings)),
      input_(CreateSdlInputSystem(*windows_))
{
}

// The display and input systems go before the window system they were made with.
TSdlBackend::~TSdlBackend()
{
    input_.reset();
    display_.reset();
}
