// The SDL backend's display system: an SDL renderer on the form's window and one
// streaming texture that every frame is uploaded into.
//
// Windowed, the screen is the window's client area in the desktop's pixel format and a
// frame is copied 1:1. Full screen, the borderless window covers the monitor (desktop
// full screen, no real mode change) and the "display mode" is the size and format of
// the game's screen; the renderer scales it to fit the monitor with its aspect ratio,
// black bars around it and nearest-pixel scaling so that pixels stay crisp. Every mode
// of positive size at 8, 16, 24 or 32 bits can be set.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
