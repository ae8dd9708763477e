/// \file
/// A backend bundles the three services the platform components need from the
/// operating system. Two exist: the SDL backend (platform/sdl) for the real game and
/// the headless backend (platform/headless) for tests and tools; the game code is the
/// same on both.
#pragma once

class TWindowSystem;   // platform/core/window_system.h
class TDisplaySystem;  // platform/display/display_system.h
class TInputSystem;    // platform/input/input_system.h

/// The window, display and input systems of one platform.
class TBackend {
public:
    virtual ~TBackend() = default;
    /// Windows, events, the clock and the error report.
    virtual TWindowSystem& Windows() = 0;
    /// Display devices and modes.
    virtual TDisplaySystem& Display() = 0;
    /// The keyboard and the joysticks.
    virtual TInputSystem& Input() = 0;
};

/// The backend the components of this process use. The application sets it when it
/// starts; tests may set one of their own. Throws EPlatformError when none is set.
///@{
TBackend& CurrentBackend();
void SetCurrentBackend(TBackend* backend);
bool HasCurrentBackend();
///@}
