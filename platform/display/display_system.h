/// \file
/// What a backend offers the display control: the screen of a window, its modes, its
/// surfaces and the presentation of a finished frame. Every backend (SDL2, headless)
/// implements these two classes; this file is the list of what a replacement must offer.
///
/// TDisplaySystem is the backend's entry point; it makes one TDisplayDevice per
/// initialized display (the display system object of the component). A device shares
/// the desktop in windowed presentation or takes the screen for its window in full
/// screen, makes the screen surface and off-screen surfaces in the screen's pixel
/// format, reports and restores a lost screen, and copies a surface onto the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/display/display_modes.h"
#include "skirmish/platform/display/surface.h"

class TNativeWindow;

/// One initialized display on a window: its screen, its surfaces and the presentation.
class TDisplayDevice {
public:
    virtual ~TDisplayDevice() = default;  ///< gives the screen back: full screen left, desktop as before

    /// Full screen only: makes the game's screen `mode`; false when the mode is refused.
    virtual bool SetDisplayMode(const TDirectDrawDisplayMode& mode) = 0;

    /// The screen's pixel format now: the desktop's in a window, the mode's in full screen.
    /// An 8-bit format carries the device's one palette, shared by every 8-bit surface.
    virtual TPixelFormat ScreenFormat() const = 0;

    /// Makes the screen surface (the window's client area, or the mode's size in full
    /// screen), owned by the device; null when it cannot be made.
    virtual TDirectDrawSurface* CreatePrimarySurface() = 0;
    /// The screen surface CreatePrimarySurface made; null before.
    virtual TDirectDrawSurface* PrimarySurface() const = 0;

    /// An off-screen surface in the screen's format, each side at least 1; null when it
    /// cannot be had in that memory (video memory unless `systemMemory`).
    virtual std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool systemMemory) = 0;

    /// True when the screen surface was lost (another program took the screen).
    virtual bool ScreenLost() const = 0;
    /// Makes the screen usable again; false while that is not possible.
    virtual bool RestoreScreen() = 0;

    /// Copies `surface` onto the screen into `target` (client coordinates of the window;
    /// 1:1 when the sizes match, otherwise scaled), clipped to the window, and shows the
    /// screen; with `waitVBlank` the showing waits for the vertical blank. Failures are
    /// ignored: a frame that cannot be shown is dropped.
    virtual void Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank) = 0;
};

/// A backend's display: its devices, its full-screen modes and the window's background.
class TDisplaySystem {
public:
    virtual ~TDisplaySystem() = default;

    /// The display system object for `window`, sharing the desktop or, with `fullScreen`,
    /// taking the whole screen for the window. Throws Exception "%s not loaded" when the
    /// backend's display layer is missing, EDirectDrawError "%s cannot be initialized"
    /// (with "DirectDraw") when the object cannot be made, and EDirectDrawError
    /// "Necessary since DirectX 6" when it lacks what the display needs.
    virtual std::unique_ptr<TDisplayDevice> CreateDevice(TNativeWindow& window, bool fullScreen) = 0;

    /// The modes offered for full screen on the monitor of `window` (null: the first one),
    /// in any order.
    virtual TDisplayModeList DisplayModes(TNativeWindow* window) = 0;

    /// Shows `color` (0x00BBGGRR) over the window's client area while no device exists.
    virtual void PaintBackground(TNativeWindow& window, uint32_t color) = 0;

    /// The display of `window` goes away before the window: drop what was kept for it.
    virtual void ReleaseWindow(TNativeWindow& window) = 0;
};
