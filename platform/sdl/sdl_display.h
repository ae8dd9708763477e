// The SDL backend's display system: an SDL renderer on the form's window and one
// streaming texture that every frame is uploaded into.
//
// Windowed, the screen is the window's client area in the desktop's pixel format and a
// frame is copied 1:1. Full screen, the borderless window covers the monitor (desktop
// full screen, no real mode change) and the "display mode" is the size and format of
// the game's screen; it is fitted to the monitor with its aspect ratio and black bars,
// "sharp bilinear": enlarged by the largest whole factor with hard pixel edges, then by
// the rest of the way with smoothing, so that every pixel of the game's screen takes
// the same room on the monitor and stays crisp. Every mode of positive size at 8, 16,
// 24 or 32 bits can be set.
//
// A frame asked to wait for the vertical blank waits only on a display refreshing at
// least 100 times a second (or always, with PaceToDisplay): the game moves by a fixed
// step a frame and its frame timer asks for 100 frames a second, so on a 60 Hz
// monitor a wait at each frame would slow the whole game to 60 % of its speed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/rect.h"
#include "platform/display/display_system.h"
#include "platform/sdl/sdl_ptrs.h"

class TWindowSystem;
struct SDL_Window;

class TSdlDisplaySystem : public TDisplaySystem {
public:
    TSdlDisplaySystem();
    ~TSdlDisplaySystem() override;

    std::unique_ptr<TDisplayDevice> CreateDevice(TNativeWindow& window, bool fullScreen) override;
    TDisplayModeList DisplayModes(TNativeWindow* window) override;
    void PaintBackground(TNativeWindow& window, uint32_t color) override;
    void ReleaseWindow(TNativeWindow& window) override;

    // SDL's render driver to use ("opengl", "software"...); empty lets SDL choose, an
    // accelerated one where it can.
    std::string RenderDriver;
    // Every frame that asks for the vertical blank waits for it, whatever the display's
    // refresh rate: at most one frame per refresh (the pacing of the original platform).
    bool PaceToDisplay = false;

private:
    // The renderer of a window, made at its first use and kept until the display lets
    // the window go, so that a window is never made anew for a second renderer.
    SDL_Renderer* RendererFor(SDL_Window* window);

    std::vector<std::pair<SDL_Window*, TSdlRendererPtr>> renderers_;
    // Windows on which no renderer could be made: repaints do not try again (each try
    // makes SDL create the window anew, which asks for a repaint again, for ever).
    std::vector<SDL_Window*> unpaintable_;
};

std::unique_ptr<TSdlDisplaySystem> CreateSdlDisplaySystem(TWindowSystem& windows);

// Displays refreshing at least this often (Hz) keep the wait for the vertical blank:
// the frame timer's 100 frames a second still fit.
constexpr int kVBlankWaitMinRefreshRate = 100;

// Whether a present that asks for the vertical blank (`asked`) waits for it on a
// display of `refreshRate` Hz (0: unknown, taken as slow).
bool WaitsForVBlank(bool asked, bool paceToDisplay, int refreshRate);

// Where a full-screen picture of `pictureWidth` x `pictureHeight` goes on an output of
// `outputWidth` x `outputHeight`: as large as fits with its aspect kept, centred.
struct TFullScreenFit {
    TRect Target;       // output pixels
    int WholeScale = 1;  // the largest whole factor not above the fitted scale (at least 1)
    // True when the fitted scale is that whole factor: no smoothing pass is needed.
    bool Whole = true;
};
TFullScreenFit FitFullScreen(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);
