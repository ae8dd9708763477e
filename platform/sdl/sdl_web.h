// The SDL backend in a browser page (Emscripten): only what SDL's own browser support
// leaves to the program. Compiled for Emscripten alone.
//
// Waiting: the message loop stays the blocking loop of the desktop; the program is built
// with Asyncify, so a wait gives the page back to the browser until its deadline or the
// next event. SDL's own waits sleep in 1 ms steps, which the browser stretches to 4 ms
// or more; this one wakes when the frame timer asked for, so the game keeps its 100
// frames a second and takes no processor time between frames.
//
// Activation: a page that goes out of sight (another tab, a minimized browser) counts as
// a window in the background, as the window losing the focus already does.
//
// Gamepads need nothing more: SDL's browser joysticks are the Gamepad API, and a gamepad
// the browser makes known only once a button is pressed on it (long after the game has
// opened its devices) is taken up like any joystick plugged in later.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <memory>

#include "platform/sdl/sdl_window.h"

union SDL_Event;

class TWebWindowSystem : public TSdlWindowSystem {
public:
    TWebWindowSystem();
    ~TWebWindowSystem() override;
    TWebWindowSystem(const TWebWindowSystem&) = delete;
    TWebWindowSystem& operator=(const TWebWindowSystem&) = delete;

    // Whole milliseconds of the page's clock since this object was made.
    uint32_t Milliseconds() override;
    bool WaitEvent(TPlatformEvent& event, int timeoutMs) override;

private:
    uint64_t Ticks() const;
    // The waiting event, with the page's visibility turned into activation; false when
    // none is waiting.
    bool NextEvent(TPlatformEvent& event);
    static int WakeOnEvent(void* userdata, SDL_Event* event);

    static constexpr uint64_t kLongestBusyMs = 25;

    double origin_ = 0;       // the page clock (milliseconds) at tick 0
    uint64_t lastYield_ = 0;  // the tick of the last return from the browser
};

#endif
