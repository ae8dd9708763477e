// Dropping X errors about events sent to windows that have gone.
#include "skirmish/platform/sdl/x11/x11_errors.h"

#if defined(__EMSCRIPTEN__) || defined(_WIN32)

// No X in a browser or on Windows.
void DropXSendsToGoneWindows() {}

#else

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);

TErrorHandler previousHandler = nullptr;

// SDL's X11 driver wakes its own event wait by sending an event to its window over a
// second connection to the server. When the window is destroyed over the first one at the
// same moment (the player quits), the server may take the destroy first and answer the
// send with BadWindow; Xlib's default handler would then end the program with status 1.
// An event that found no window has nothing left to do: the error is dropped, and every
// other error goes to the handler that was there before (SDL puts its own in front).
int DropSendsToGoneWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void DropXSendsToGoneWindows()
{
    // Only where SDL may choose X, and with the libX11 that SDL itself loads by name.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver && std::strcmp(driver, "x11") != 0)
        return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11)
        return;
    auto setHandler = reinterpret_cast<TSetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    if (setHandler && !previousHandler)
        previousHandler = setHandler(DropSendsToGoneWindows);
    // The library stays loaded for the rest of the process, as the handler lives in it.
}

#endif
