/// \file
/// The headless backend's display system: the same surfaces, modes and presentation as
/// on a desktop, without a window. Its "screen" is an in-memory surface that tests and
/// tools read back, and switches make each failure of the display happen on demand.
#pragma once

#include <memory>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/display/display_system.h"

class TWindowSystem;
class THeadlessDisplayDevice;

/// The display system without a window: an in-memory screen, a simulated machine and
/// failure switches.
class THeadlessDisplaySystem : public TDisplaySystem {
public:
    THeadlessDisplaySystem();
    ~THeadlessDisplaySystem() override;

    std::unique_ptr<TDisplayDevice> CreateDevice(TNativeWindow& window, bool fullScreen) override;
    TDisplayModeList DisplayModes(TNativeWindow* window) override;
    void PaintBackground(TNativeWindow& window, uint32_t color) override;
    void ReleaseWindow(TNativeWindow& window) override;

    /// \name The simulated machine
    ///@{
    int DesktopBitCount = 32;  ///< windowed presentation's format: 8, 16, 24 or 32 bits
    int MonitorWidth = 1920;   ///< what a full-screen window covers
    int MonitorHeight = 1080;  ///< what a full-screen window covers
    TDisplayModeList Modes;  ///< the driver's modes; a few common sizes at every bit count
    ///@}

    /// \name Failure switches
    ///@{
    /// The error CreateDevice raises, if any.
    enum class TDeviceFailure { None, LibraryNotLoaded, CannotInitialize, InterfaceTooOld };
    TDeviceFailure FailDevice = TDeviceFailure::None;  ///< CreateDevice raises the matching error
    bool RefuseAllModes = false;                       ///< every full-screen mode is refused
    TDisplayModeList RefusedModes;                     ///< these modes are refused
    bool FailPrimarySurface = false;                   ///< the screen surface cannot be made
    bool FailVideoMemory = false;                      ///< off-screen surfaces cannot be had in video memory
    bool FailSystemMemory = false;                     ///< ... nor in system memory
    bool FailRestore = false;                          ///< a lost screen cannot be restored
    /// Marks the screen surface of the live device lost, as when another program takes
    /// the screen; false when no device is live.
    bool LoseScreen();
    ///@}

    /// \name Reading back
    ///@{
    /// The screen as last shown: the live device's screen surface, else the background
    /// last painted; null before either. A frame that covers the whole screen in its
    /// format is shown in place (no copy per frame), so drawing onto the display's Surface
    /// after a Flip shows here too until the next Flip; everything else is copied.
    const TDirectDrawSurface* Screen() const;
    /// A copy of Screen() (null when there is none).
    std::unique_ptr<TDirectDrawSurface> Screenshot() const;
    bool DeviceLive() const { return live_ != nullptr; }  ///< a display device exists
    bool FullScreen() const;                              ///< the live device covers the screen
    int Presents = 0;  ///< frames shown so far
    bool LastPresentWaitedVBlank = false;  ///< whether the last present waited for the vertical blank
    TRect LastPresentTarget;               ///< where the last present put the frame
    TDisplayModeList ModesTried;   ///< every SetDisplayMode, in order
    int SurfacesMade = 0;          ///< off-screen surfaces made
    int SystemMemorySurfaces = 0;  ///< ... of them in system memory
    ///@}

private:
    friend class THeadlessDisplayDevice;
    THeadlessDisplayDevice* live_ = nullptr;
    std::unique_ptr<TDirectDrawSurface> background_;
};

/// Makes a headless display system; `windows` is the window system it goes with.
std::unique_ptr<THeadlessDisplaySystem> CreateHeadlessDisplaySystem(TWindowSystem& windows);
