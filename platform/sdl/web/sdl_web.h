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
//
// Touch controls: the page's on-screen buttons drive one of SDL's virtual joysticks
// (skirmish_web_touch), attached at the first touch: the game reads it as any stick
// plugged in later, its X and Y axes and its first button.
//
// Presenting: a windowed frame goes to the page (PresentToPage) as it lies in memory, in
// the byte order of a canvas's pixels (R, G, B, A); the page puts the newest one into its
// canvas once per frame of the display. The game's pictures arrive opaque; what is
// cleared to 0 is black with alpha 0, which an opaque canvas shows black.
// SDL's renderer would copy the frame into a texture, copy that into the window's
// surface, and that once more into an image with the alpha bytes set.
//
// The page keeps its own title (the form's caption names the form, not the game), and
// the window icon becomes the page's favicon.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <memory>
#include <string>

#include "skirmish/platform/sdl/sdl_window.h"

union SDL_Event;
struct SDL_Surface;

// The window of the page: its caption leaves the page's title alone, its icon is the
// page's favicon.
class TWebWindow : public TSdlWindow {
public:
    TWebWindow();
    void SetCaption(const std::string& caption) override;
    void SetIcon(const TDIB& picture, TColor transparentColor) override;
};

class TWebWindowSystem : public TSdlWindowSystem {
public:
    TWebWindowSystem();
    ~TWebWindowSystem() override;
    TWebWindowSystem(const TWebWindowSystem&) = delete;
    TWebWindowSystem& operator=(const TWebWindowSystem&) = delete;

    // Whole milliseconds of the page's clock since this object was made.
    std::unique_ptr<TNativeWindow> CreateNativeWindow() override;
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

// The byte order of a canvas's pixels (R, G, B, A) as an SDL format: the format of the
// page's screen.
uint32_t PageScreenFormat();

// Hands a whole 32-bit frame in PageScreenFormat to the page; false when the page cannot
// take it (it is then presented through SDL). The pixels must stay until the next call
// or FinishPagePresents.
bool PresentToPage(const SDL_Surface& frame);

// Puts the frame the page still holds into its canvas now, before its pixels go.
void FinishPagePresents();

// Tells the page how the game ended: "won", "lost" or "escape".
void TellPageTheEnd(const char* how);

#endif
