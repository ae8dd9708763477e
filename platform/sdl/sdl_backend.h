/// \file
/// The SDL backend: SDL started for the backend's lifetime, the SDL window system and
/// the SDL display and input systems made with it.
#pragma once

#include <memory>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/display/display_system.h"
#include "skirmish/platform/input/input_system.h"
#include "skirmish/platform/sdl/sdl_window.h"

/// SDL_Init / SDL_Quit.
class TSdlLibrary {
public:
    TSdlLibrary();  ///< throws EPlatformError when SDL's video cannot start
    ~TSdlLibrary();
    TSdlLibrary(const TSdlLibrary&) = delete;
    TSdlLibrary& operator=(const TSdlLibrary&) = delete;
};

/// Choices of the player that the SDL backend carries out.
struct TSdlBackendSettings {
    /// One frame per refresh of the display, whatever its rate (TSdlDisplaySystem).
    bool PaceToDisplay = false;
};

/// The real backend: SDL's windows, events, renderer, keyboard and joysticks.
class TSdlBackend : public TBackend {
public:
    /// Starts SDL and makes the window, display and input systems; throws EPlatformError
    /// when SDL's video cannot start.
    explicit TSdlBackend(const TSdlBackendSettings& settings = {});
    ~TSdlBackend() override;

    TWindowSystem& Windows() override { return *windows_; }
    TDisplaySystem& Display() override { return *display_; }
    TInputSystem& Input() override { return *input_; }

private:
    TSdlLibrary sdl_;  // first made, last gone
    std::unique_ptr<TSdlWindowSystem> windows_;
    std::unique_ptr<TDisplaySystem> display_;
    std::unique_ptr<TInputSystem> input_;
};
