// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// The SDL display device: one initialized display on a window, which shows the game's
/// frames through an SDL renderer and one streaming texture (or, full screen on SDL's
/// software renderer, through a presenter thread of its own).
///
/// Windowed, the screen is the window's client area in the desktop's pixel format and a
/// frame is copied 1:1. Full screen, the borderless window covers the monitor (desktop
/// full screen, no real mode change) and the "display mode" is the size and format of
/// the game's screen; it is fitted to the monitor with its aspect ratio and black bars,
/// "sharp bilinear": enlarged by the largest whole factor with hard pixel edges, then by
/// the rest of the way with smoothing, so that every pixel of the game's screen takes
/// the same room on the monitor and stays crisp. Every mode of positive size at 8, 16,
/// 24 or 32 bits can be set.
///
/// The buffers a frame passes through, by presentation (the game's frame is the display
/// control's surface; the screen surface, `primary_`, is written only when the frame does
/// not cover it 1:1 in its format, as a centred or stretched frame, or the one frame
/// drawn at the former size after the window was resized):
/// - windowed, 32 bits: the frame is uploaded into the texture, which is drawn 1:1;
/// - a screen the renderer has no texture format for (8 bits with a palette, and other
///   depths): the frame is converted while it is written into the locked texture, in the
///   window's format; no picture in between;
/// - full screen on SDL's software renderer: the frame is copied into the presenter's
///   mailbox, and the presenter thread scales it into the window's framebuffer; no
///   texture is made;
/// - full screen on another renderer (or paced to the display): the texture, enlarged by
///   a whole factor into a target texture when the fit is not whole, drawn onto the output;
/// - in a browser, windowed: the frame goes to the page's canvas as it lies in memory;
///   the texture only when the page cannot take it.
///
/// A frame asked to wait for the vertical blank waits only on a display refreshing at
/// least 100 times a second (or always, with PaceToDisplay): the game moves by a fixed
/// step a frame and its frame timer asks for 100 frames a second, so on a 60 Hz
/// monitor a wait at each frame would slow the whole game to 60 % of its speed.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/display/display_system.h"
#include "skirmish/platform/sdl/sdl_ptrs.h"

class TSdlFramePresenter;
struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

class TSdlDisplayDevice : public TDisplayDevice {
public:
    /// Throws EDirectDrawError when the window's format is unknown, the renderer has no
    /// texture format to show it, or full screen cannot be had.
    TSdlDisplayDevice(SDL_Window* window, SDL_Renderer* renderer, bool fullScreen, bool paceToDisplay);
    ~TSdlDisplayDevice() override;
    TSdlDisplayDevice(const TSdlDisplayDevice&) = delete;
    TSdlDisplayDevice& operator=(const TSdlDisplayDevice&) = delete;

    bool SetDisplayMode(const TDirectDrawDisplayMode& mode) override;
    TPixelFormat ScreenFormat() const override;
    TDirectDrawSurface* CreatePrimarySurface() override;
    TDirectDrawSurface* PrimarySurface() const override { return primary_.get(); }
    /// Surfaces are SDL surfaces in memory either way; the video side is the texture.
    std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool systemMemory) override;
    bool ScreenLost() const override { return primary_ && primary_->IsLost(); }
    bool RestoreScreen() override;
    void Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank) override;

private:
    bool Upload(SDL_Surface& picture);
    bool DrawOneToOne();
    bool DrawFitted();
    bool Enlarge(int factor);
    static int SDLCALL WatchEvent(void* userdata, SDL_Event* event);
    void ScreenSize(int& width, int& height) const;
    bool FollowWindowSize();
    bool MakeScreenTexture();
    void UseVSync(bool on);

    SDL_Window* window_;
    SDL_Renderer* renderer_;  // the system's, kept for the window
    bool fullScreen_;
    bool paceToDisplay_;
    int refreshRate_ = 0;  // Hz of the window's monitor; 0 unknown
    uint32_t desktopFormat_ = 0;  // SDL_PIXELFORMAT_UNKNOWN until known
    TDirectDrawDisplayMode mode_;
    TSdlPalettePtr palette_;
    std::unique_ptr<TDirectDrawSurface> primary_;
    TSdlTexturePtr texture_;  // none while the presenter shows the frames
    // The locked texture's pixels as a surface to convert into, when the texture's
    // format is not the screen's; its pixels are set at each lock.
    TSdlSurfacePtr lockedTexture_;
    bool convertOnUpload_ = false;
    TSdlTexturePtr enlarged_;  // full screen: the screen enlarged by a whole factor
    int enlargedWidth_ = 0;
    int enlargedHeight_ = 0;
    int vsync_ = -1;
    std::unique_ptr<TSdlFramePresenter> presenter_;  // full screen on the software renderer
};

/// Displays refreshing at least this often (Hz) keep the wait for the vertical blank:
/// the frame timer's 100 frames a second still fit.
constexpr int kVBlankWaitMinRefreshRate = 100;

/// Whether a present that asks for the vertical blank (`asked`) waits for it on a
/// display of `refreshRate` Hz (0: unknown, taken as slow).
bool WaitsForVBlank(bool asked, bool paceToDisplay, int refreshRate);

/// Where a full-screen picture of `pictureWidth` x `pictureHeight` goes on an output of
/// `outputWidth` x `outputHeight`: as large as fits with its aspect kept, centred.
struct TFullScreenFit {
    TRect Target;       ///< output pixels
    int WholeScale = 1;  ///< the largest whole factor not above the fitted scale (at least 1)
    /// True when the fitted scale is that whole factor: no smoothing pass is needed.
    bool Whole = true;
};
TFullScreenFit FitFullScreen(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);
