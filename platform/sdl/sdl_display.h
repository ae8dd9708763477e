// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// The SDL backend's display system: an SDL renderer on each form's window, made at its
/// first use and kept for the window, and the display devices that show the game's frames
/// with it (TSdlDisplayDevice, sdl_display_device.h, tells how).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skirmish/platform/display/display_system.h"
#include "skirmish/platform/sdl/sdl_ptrs.h"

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

    /// SDL's render driver to use ("opengl", "software"...); empty lets SDL choose, an
    /// accelerated one where it can.
    std::string RenderDriver;
    /// Every frame that asks for the vertical blank waits for it, whatever the display's
    /// refresh rate: at most one frame per refresh (the pacing of the original platform).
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
