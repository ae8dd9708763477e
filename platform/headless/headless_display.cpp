// The headless display system and its device.
#include "skirmish/platform/headless/headless_display.h"

#include <algorithm>
#include <cstring>

#include <SDL_surface.h>

#include "skirmish/platform/display/display_errors.h"
#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/screen_copy.h"
#include "skirmish/platform/display/standard_palette.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_window.h"

// The display system object of one initialized display: the window's screen as a surface.
class THeadlessDisplayDevice : public TDisplayDevice {
public:
    // Registers itself as the system's live device, which is how LoseScreen, Screen and FullScreen
    // reach it. The screen surface comes later, from CreatePrimarySurface.
    THeadlessDisplayDevice(THeadlessDisplaySystem& system, TNativeWindow& window, bool fullScreen)
        : system_(system), window_(window), fullScreen_(fullScreen)
    {
        // ScreenFormat hands this palette to the surfaces it describes, so an 8-bit desktop needs
        // it before the first surface is made.
        if (system_.DesktopBitCount == 8)
            palette_ = CreateStandardPalette();
        if (fullScreen_)
            if (auto* headless = dynamic_cast<THeadlessWindow*>(&window_))
                headless->SetFullScreen(true, system_.MonitorWidth, system_.MonitorHeight);
        system_.live_ = this;
    }

    ~THeadlessDisplayDevice() override
    {
        // The last screen stays readable after the display let it go, like a monitor
        // that keeps its picture. A frame shown in place is still alive here: the display
        // lets its device go before its surfaces.
        if (primary_ && shown_ && !primary_->IsLost())
            CopyToScreen(*primary_, *shown_, primary_->ClientRect());
        // The copy above has to come first, since primary_ is empty after this move. From here on
        // Screen() finds the picture in background_.
        if (primary_)
            system_.background_ = std::move(primary_);
        if (fullScreen_)
            if (auto* headless = dynamic_cast<THeadlessWindow*>(&window_))
                headless->SetFullScreen(false, 0, 0);
        // Another device may have registered since, and its entry must stay.
        if (system_.live_ == this)
            system_.live_ = nullptr;
    }

    // Each attempt is recorded before it is judged, so ModesTried lists refused modes too. A
    // windowed device refuses them all, and a refusal leaves mode_ as it was.
    bool SetDisplayMode(const TDirectDrawDisplayMode& mode) override
    {
        system_.ModesTried.push_back(mode);
        const auto& refused = system_.RefusedModes;
        if (!fullScreen_ || system_.RefuseAllModes || std::find(refused.begin(), refused.end(), mode) != refused.end())
            return false;
        if (mode.Width <= 0 || mode.Height <= 0 || !IsValidBitCount(mode.BitCount))
            return false;
        mode_ = mode;
        // ScreenFormat reads the palette together with mode_, so an 8-bit mode needs one by now; a
        // palette made earlier is kept.
        if (mode.BitCount == 8 && !palette_)
            palette_ = CreateStandardPalette();
        return true;
    }

    TPixelFormat ScreenFormat() const override
    {
        return MakePixelFormat(fullScreen_ ? mode_.BitCount : system_.DesktopBitCount, palette_.get());
    }

    // In full screen a mode must have been accepted first, because the size and format both come
    // from mode_. A surface that cannot be made is reported as null; other exceptions pass
    // through.
    TDirectDrawSurface* CreatePrimarySurface() override
    {
        if (system_.FailPrimarySurface)
            return nullptr;
        const TRect size = ScreenSize();
        try {
            primary_ = std::make_unique<TDirectDrawSurface>(size.Width(), size.Height(), ScreenFormat());
        } catch (const EDirectDrawSurfaceError&) {
            return nullptr;
        }
        return primary_.get();
    }

    TDirectDrawSurface* PrimarySurface() const override { return primary_.get(); }
    bool FullScreen() const { return fullScreen_; }
    // What the screen shows: the frame itself when it was shown in place, else the screen surface.
    const TDirectDrawSurface* Shown() const { return shown_ ? shown_ : primary_.get(); }

    // Both kinds of memory give the same surface here; systemMemory only picks the failure switch
    // and the extra count. One surface of each kind leaves SurfacesMade at 2 and
    // SystemMemorySurfaces at 1.
    std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool systemMemory) override
    {
        if (systemMemory ? system_.FailSystemMemory : system_.FailVideoMemory)
            return nullptr;
        try {
            auto surface = std::make_unique<TDirectDrawSurface>(width, height, ScreenFormat());
            ++system_.SurfacesMade;
            if (systemMemory)
                ++system_.SystemMemorySurfaces;
            return surface;
        } catch (const EDirectDrawSurfaceError&) {
            return nullptr;
        }
    }

    bool ScreenLost() const override { return primary_ && primary_->IsLost(); }

    bool RestoreScreen() override
    {
        if (system_.FailRestore || !primary_)
            return false;
        primary_->Restore();
        return true;
    }

    // While the screen is missing or lost the frame is dropped: it is not counted, and the
    // LastPresent fields keep their values.
    void Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank) override
    {
        if (!primary_ || primary_->IsLost())
            return;
        // A window's screen follows its client area, as the desktop's part of it does.
        const TRect size = ScreenSize();
        if (size.Width() != primary_->Width() || size.Height() != primary_->Height())
            primary_->SetSize(size.Width(), size.Height());
        // A frame that covers the screen 1:1 in its format is shown in place, as a monitor
        // that scans the frame out: no copy per frame. Anything else is copied.
        if (FrameCoversScreen(*primary_, surface, target) &&
            surface.Format().SdlFormat == primary_->Format().SdlFormat) {
            // Only the address is kept, so the frame must stay alive until a later Present
            // replaces it or this device is destroyed.
            shown_ = &surface;
        } else {
            // Without this, Shown() would go on returning an earlier in-place frame instead of the
            // screen just copied to.
            shown_ = nullptr;
            CopyToScreen(*primary_, surface, target);
        }
        ++system_.Presents;
        system_.LastPresentWaitedVBlank = waitVBlank;
        system_.LastPresentTarget = target;
    }

private:
    TRect ScreenSize() const
    {
        if (fullScreen_)
            return Bounds(0, 0, mode_.Width, mode_.Height);
        // A window's client area can shrink to nothing, but the screen surface keeps at least one
        // pixel: a client of 0 by 200 gives 1 by 200.
        return Bounds(0, 0, std::max(window_.ClientWidth(), 1), std::max(window_.ClientHeight(), 1));
    }

    // Must outlive the device, whose destructor still writes background_ and live_.
    THeadlessDisplaySystem& system_;
    TNativeWindow& window_;
    bool fullScreen_;
    TDirectDrawDisplayMode mode_;
    TSdlPalettePtr palette_;
    std::unique_ptr<TDirectDrawSurface> primary_;
    TDirectDrawSurface* shown_ = nullptr;  // the display's frame surface, not owned
};

THeadlessDisplaySystem::THeadlessDisplaySystem()
    : Modes(ModesAtEveryBitCount({{640, 480, 0}, {800, 600, 0}, {1024, 768, 0}, {1280, 720, 0}, {1920, 1080, 0}}))
{
}

THeadlessDisplaySystem::~THeadlessDisplaySystem() = default;

std::unique_ptr<TDisplayDevice> THeadlessDisplaySystem::CreateDevice(TNativeWindow& window, bool fullScreen)
{
    // The failing cases have no break because each Raise call leaves by throwing, so no device is
    // made and live_ is untouched.
    switch (FailDevice) {
    case TDeviceFailure::LibraryNotLoaded: RaiseDisplayLibraryNotLoaded("SDL2 video");
    case TDeviceFailure::CannotInitialize: RaiseDisplayCannotBeInitialized();
    case TDeviceFailure::InterfaceTooOld: RaiseDisplayInterfaceTooOld();
    case TDeviceFailure::None: break;
    }
    return std::make_unique<THeadlessDisplayDevice>(*this, window, fullScreen);
}

TDisplayModeList THeadlessDisplaySystem::DisplayModes(TNativeWindow*) { return Modes; }

// Paints the surface that Screen() falls back to, so the colour is not seen while a live device
// has a screen surface. A picture left by a closed device is painted over, or replaced when its
// size or depth differs.
void THeadlessDisplaySystem::PaintBackground(TNativeWindow& window, uint32_t color)
{
    const int width = std::max(window.ClientWidth(), 1);
    const int height = std::max(window.ClientHeight(), 1);
    if (!background_ || background_->Width() != width || background_->Height() != height ||
        background_->BitCount() != 32)
        background_ = std::make_unique<TDirectDrawSurface>(width, height, MakePixelFormat(32));
    // The lowest byte is passed first: 0x00336699 gives 0x99, 0x66, 0x33.
    background_->Fill(background_->ColorMatch(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
}

// The background belongs to the system and not to a window, so there is nothing to let go.
void THeadlessDisplaySystem::ReleaseWindow(TNativeWindow&) {}

// Also false when a device is live but has no screen surface yet. Once lost, Present drops frames,
// and ScreenLost tells the display so that it can call RestoreScreen.
bool THeadlessDisplaySystem::LoseScreen()
{
    if (!live_ || !live_->PrimarySurface())
        return false;
    live_->PrimarySurface()->SetLost(true);
    return true;
}

const TDirectDrawSurface* THeadlessDisplaySystem::Screen() const
{
    // A device that has not made its screen surface yet does not hide the background.
    if (live_ && live_->PrimarySurface())
        return live_->Shown();
    return background_.get();
}

bool THeadlessDisplaySystem::FullScreen() const { return live_ && live_->FullScreen(); }

std::unique_ptr<TDirectDrawSurface> THeadlessDisplaySystem::Screenshot() const
{
    const TDirectDrawSurface* screen = Screen();
    if (!screen)
        return nullptr;
    auto copy = std::make_unique<TDirectDrawSurface>(screen->Width(), screen->Height(), screen->Format());
    // A byte copy of the pixel rows: the copy holds exactly the screen's values.
    const SDL_Surface* from = screen->Sdl();
    SDL_Surface* to = copy->Sdl();
    // Only the pixels of a row are copied, and each surface steps by its own pitch, since rows may
    // end in padding. A 24-bit row of 101 pixels is 303 bytes, while its pitch may be 304.
    const size_t rowBytes = static_cast<size_t>(from->w) * from->format->BytesPerPixel;
    for (int y = 0; y < from->h; ++y)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch,
                    static_cast<const uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch, rowBytes);
    return copy;
}

std::unique_ptr<THeadlessDisplaySystem> CreateHeadlessDisplaySystem(TWindowSystem&)
{
    return std::make_unique<THeadlessDisplaySystem>();
}
