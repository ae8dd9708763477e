// The display control: initialization and finalization with their notifications, size
// changes, the lost-screen restore and the presentation of a frame.
#include "platform/display/dxdraw.h"

#include <algorithm>
#include <exception>

#include "platform/core/backend.h"
#include "platform/core/form.h"
#include "platform/display/display_system.h"
#include "platform/errors/exceptions.h"

namespace {

// What the display is in the middle of. Any phase but Idle refuses re-entry from window
// messages and listeners while the display is half made.
enum class TPhase { Idle, Initializing, Finalizing, Restoring, Resizing };

// Enters a phase for one scope. A listener may finalize the display while hearing of
// another phase; finalizing then lasts for that call and the outer phase resumes.
class TPhaseScope {
public:
    TPhaseScope(TPhase& phase, TPhase entered) : phase_(phase), outer_(phase) { phase_ = entered; }
    ~TPhaseScope() { phase_ = outer_; }
    TPhaseScope(const TPhaseScope&) = delete;
    TPhaseScope& operator=(const TPhaseScope&) = delete;

private:
    TPhase& phase_;
    TPhase outer_;
};

// The options that act at once while the display is initialized; the others wait for
// the next Initialize.
constexpr TDXDrawOption kLiveOptions[] = {TDXDrawOption::doWaitVBlank, TDXDrawOption::doStretch,
                                          TDXDrawOption::doCenter, TDXDrawOption::doDither};

}  // namespace

struct TCustomDXDraw::TState {
    TDXDrawOptions options{TDXDrawOption::doAllowReboot, TDXDrawOption::doWaitVBlank, TDXDrawOption::doCenter};
    TDXDrawOptions inForce;  // the options of the present initialization
    TDirectDrawDisplay display;
    int storedWidth = 640;
    int storedHeight = 480;
    std::vector<TDXDrawListener*> listeners;  // oldest first; told newest first

    TDisplaySystem* system = nullptr;  // the system that served this control
    TNativeWindow* window = nullptr;   // the window it served
    std::unique_ptr<TDisplayDevice> device;
    std::unique_ptr<TDirectDrawSurface> surface;
    // A size change while initialized is told to the listeners at once, but the surface
    // of that size is made only when the display is next used (a frame, a repaint, a
    // look at Surface): a storm of sizes between two frames makes one surface, not one
    // for each. Zero while the surface has its announced size.
    int dueWidth = 0;
    int dueHeight = 0;
    bool fullScreen = false;               // presentation of the device
    bool alignedBeforeFullScreen = false;  // alClient, suspended while full screen

    bool initialized = false;
    TPhase phase = TPhase::Idle;
    bool autoInitialized = false;
    bool destroying = false;

    bool Busy() const { return phase != TPhase::Idle; }
};

TCustomDXDraw::TCustomDXDraw(TComponent* owner) : TControl(owner), state_(std::make_unique<TState>())
{
    state_->display.owner_ = this;
}

TCustomDXDraw::~TCustomDXDraw()
{
    TState& s = *state_;
    s.destroying = true;
    // A destructor must not throw; a listener's failure while the display goes away has
    // nobody left to report to.
    try {
        Finalize();
    } catch (...) {
    }
    try {
        Notify(DisplayNotification::DisplayDestroying);
    } catch (...) {
    }
    if (s.system && s.window && HasCurrentBackend() && &CurrentBackend().Display() == s.system)
        s.system->ReleaseWindow(*s.window);
}

// ---- Notifications ----

void TCustomDXDraw::Notify(DisplayNotification kind)
{
    // Listeners may unregister (themselves or others) while being told; each one still
    // registered when its turn comes is told once, newest first.
    const std::vector<TDXDrawListener*> listeners = state_->listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        const auto& now = state_->listeners;
        if (std::find(now.begin(), now.end(), *it) != now.end())
            (*it)->DisplayNotify(*this, kind);
    }
}

void TCustomDXDraw::RegisterNotify(TDXDrawListener* listener)
{
    if (!listener)
        return;
    TState& s = *state_;
    std::erase(s.listeners, listener);
    s.listeners.push_back(listener);
    listener->DisplayNotify(*this, DisplayNotification::SurfaceSizeSet);
    if (s.initialized) {
        listener->DisplayNotify(*this, DisplayNotification::DisplayInitialized);
        // In the middle of an Initialize or a resize the listener hears the rest with
        // everybody else.
        if (s.phase != TPhase::Initializing && s.phase != TPhase::Resizing)
            listener->DisplayNotify(*this, DisplayNotification::SurfaceRestored);
    }
}

void TCustomDXDraw::UnregisterNotify(TDXDrawListener* listener)
{
    TState& s = *state_;
    const auto it = std::find(s.listeners.begin(), s.listeners.end(), listener);
    if (it == s.listeners.end())
        return;
    s.listeners.erase(it);
    if (s.initialized)
        listener->DisplayNotify(*this, DisplayNotification::DisplayFinalized);
}

// ---- Initialize / Finalize ----

void TCustomDXDraw::Initialize()
{
    TState& s = *state_;
    if (s.Busy())
        return;
    Finalize();
    TPhaseScope phase(s.phase, TPhase::Initializing);
    try {
        Notify(DisplayNotification::DisplayInitializing);
        MakeDevice();
        if (s.fullScreen)
            SetFullScreenMode();
        // The size is read once; a resize arriving meanwhile is refused and the next
        // one is handled normally.
        if (AutoSize) {
            s.storedWidth = Width();
            s.storedHeight = Height();
        }
        MakeSurfaces();
    } catch (...) {
        ReleaseAll();
        throw;
    }
    s.initialized = true;
    // A listener may finalize the display while hearing of it; stop there if so.
    for (DisplayNotification kind : {DisplayNotification::SurfaceSizeSet, DisplayNotification::DisplayInitialized,
                                     DisplayNotification::SurfaceInitialized}) {
        Notify(kind);
        if (!s.initialized)
            return;
    }
    s.surface->Fill(0);
    s.device->PrimarySurface()->Fill(0);
    Notify(DisplayNotification::SurfaceRestored);
}

void TCustomDXDraw::MakeDevice()
{
    TState& s = *state_;
    TForm* form = ParentForm();
    if (!form)
        throw EDXDrawError("Form not found");
    s.system = &CurrentBackend().Display();
    s.window = &form->Window();
    s.inForce = s.options;
    s.fullScreen = s.options.Contains(TDXDrawOption::doFullScreen);
    s.device = s.system->CreateDevice(*s.window, s.fullScreen);
}

void TCustomDXDraw::SetFullScreenMode()
{
    TState& s = *state_;
    TDirectDrawDisplay& d = s.display;
    const TDisplayModeRequest request{d.width_, d.height_, d.bitCount_, d.FixedBitCount, d.FixedRatio, d.FixedSize};
    const auto mode = ChooseDisplayMode(
        request, [&]() -> const TDisplayModeList& { return d.DisplayModes(); },
        [&](const TDirectDrawDisplayMode& m) { return s.device->SetDisplayMode(m); });
    if (!mode)
        throw EDXDrawError(Format("Display mode cannot be changed (%dx%d %dbit)", d.width_, d.height_, d.bitCount_));
    d.width_ = mode->Width;
    d.height_ = mode->Height;
    d.bitCount_ = mode->BitCount;
    // The borderless window covers the monitor now, but the game's screen is the mode:
    // the control takes the mode's size, whatever the monitor's, and stops following
    // the client area until the display leaves full screen.
    if (Align() == TAlign::alClient) {
        s.alignedBeforeFullScreen = true;
        SetAlign(TAlign::alNone);
    }
    SetBounds(Left(), Top(), mode->Width, mode->Height);
}

void TCustomDXDraw::LeaveFullScreenSize()
{
    TState& s = *state_;
    if (!s.alignedBeforeFullScreen)
        return;
    s.alignedBeforeFullScreen = false;
    // Back in the window the control fills the client area again. While the form is
    // being destroyed there is no client area to follow.
    if (!s.destroying)
        SetAlign(TAlign::alClient);
}

void TCustomDXDraw::MakeSurfaces()
{
    TState& s = *state_;
    TDirectDrawSurface* primary = s.device->CreatePrimarySurface();
    if (!primary)
        throw EDXDrawError(Format("%s cannot be made", "Primary Surface"));
    const bool systemMemory = s.inForce.Contains(TDXDrawOption::doSystemMemory);
    auto surface = s.device->CreateSurface(std::max(s.storedWidth, 1), std::max(s.storedHeight, 1), systemMemory);
    if (!surface && !systemMemory)
        surface = s.device->CreateSurface(std::max(s.storedWidth, 1), std::max(s.storedHeight, 1), true);
    if (!surface)
        throw EDXDrawError(Format("%s cannot be made", "Surface"));
    surface->Fill(0);
    s.surface = std::move(surface);
}

void TCustomDXDraw::Finalize()
{
    TState& s = *state_;
    if (!s.initialized || s.phase == TPhase::Finalizing)
        return;
    std::exception_ptr error;
    {
        TPhaseScope phase(s.phase, TPhase::Finalizing);
        s.storedWidth = SurfaceWidth();
        s.storedHeight = SurfaceHeight();
        // The surfaces are released whatever a listener does; its error comes after.
        try {
            Notify(DisplayNotification::SurfaceFinalized);
            Notify(DisplayNotification::DisplayFinalized);
        } catch (...) {
            error = std::current_exception();
        }
        ReleaseAll();
    }
    if (error)
        std::rethrow_exception(error);
}

void TCustomDXDraw::ReleaseAll()
{
    TState& s = *state_;
    s.initialized = false;
    // The device goes first: it may still show the frame surface (a screen that reads the
    // frame in place keeps its last picture from it).
    s.device.reset();  // the screen surface, the palette, the full screen
    s.surface.reset();
    s.dueWidth = s.dueHeight = 0;
    s.fullScreen = false;
    s.display.modes_.clear();
    s.display.modesRead_ = false;
    LeaveFullScreenSize();
}

// ---- Frames ----

bool TCustomDXDraw::ReadyToDraw()
{
    TState& s = *state_;
    if (!s.initialized || s.Busy() || !s.surface || !s.device || !s.device->PrimarySurface())
        return false;
    MakeDueSurface();
    if (s.device->ScreenLost())
        return RestoreSurfaces();
    return true;
}

bool TCustomDXDraw::RestoreSurfaces()
{
    TState& s = *state_;
    TPhaseScope phase(s.phase, TPhase::Restoring);
    if (!s.device->RestoreScreen())
        return false;
    TDirectDrawSurface& primary = *s.device->PrimarySurface();
    s.surface->Restore();
    primary.Restore();
    s.surface->Fill(0);
    primary.Fill(0);
    Notify(DisplayNotification::SurfaceRestored);
    return s.initialized && !s.device->ScreenLost();
}

void TCustomDXDraw::Flip()
{
    if (ReadyToDraw())
        Present(state_->inForce.Contains(TDXDrawOption::doWaitVBlank));
}

void TCustomDXDraw::Present(bool waitVBlank)
{
    TState& s = *state_;
    const TDirectDrawSurface& surface = *s.surface;
    TRect target;
    if (s.inForce.Contains(TDXDrawOption::doStretch)) {
        target = Bounds(Left(), Top(), Width(), Height());
    } else {
        int x = Left();
        int y = Top();
        if (s.inForce.Contains(TDXDrawOption::doCenter)) {
            // Integer division truncates toward zero: a larger surface gets a negative offset.
            x += (Width() - surface.Width()) / 2;
            y += (Height() - surface.Height()) / 2;
        }
        target = Bounds(x, y, surface.Width(), surface.Height());
    }
    s.device->Present(*s.surface, target, waitVBlank);
    ++presents_;
}

void TCustomDXDraw::Paint()
{
    TState& s = *state_;
    if (s.initialized) {
        // Repainting shows the last frame again; it never waits for the vertical blank.
        if (ReadyToDraw())
            Present(false);
        return;
    }
    TForm* form = ParentForm();
    if (!form || !HasCurrentBackend())
        return;
    s.system = &CurrentBackend().Display();
    s.window = &form->Window();
    s.system->PaintBackground(*s.window, Color);
}

// ---- Window events ----

void TCustomDXDraw::FormShowing()
{
    TState& s = *state_;
    // Once only, even when the window is hidden and shown again; a failure is reported
    // by the caller and not retried.
    if (!AutoInitialize || s.autoInitialized)
        return;
    s.autoInitialized = true;
    Initialize();
}

void TCustomDXDraw::FormClosing() { Finalize(); }

void TCustomDXDraw::Loaded()
{
    TControl::Loaded();
    if (AutoSize) {
        state_->storedWidth = Width();
        state_->storedHeight = Height();
    }
    Notify(DisplayNotification::SurfaceSizeSet);
}

void TCustomDXDraw::Resize()
{
    TControl::Resize();
    if (AutoSize)
        SurfaceSizeChanged(Width(), Height());
}

void TCustomDXDraw::SurfaceSizeChanged(int width, int height)
{
    TState& s = *state_;
    if (s.Busy())
        return;
    if (!s.initialized) {
        if (width == s.storedWidth && height == s.storedHeight)
            return;
        s.storedWidth = width;
        s.storedHeight = height;
        Notify(DisplayNotification::SurfaceSizeSet);
        return;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == SurfaceWidth() && height == SurfaceHeight())
        return;
    TPhaseScope phase(s.phase, TPhase::Resizing);
    Notify(DisplayNotification::SurfaceFinalized);
    if (!s.initialized)
        return;
    s.dueWidth = width;
    s.dueHeight = height;
    Notify(DisplayNotification::SurfaceInitialized);
    if (s.initialized)
        Notify(DisplayNotification::SurfaceSizeSet);
}

void TCustomDXDraw::MakeDueSurface() const
{
    TState& s = *state_;
    // A display on its way out has no use for a new picture.
    if (!s.initialized || s.dueWidth == 0 || s.phase == TPhase::Finalizing)
        return;
    const int width = s.dueWidth;
    const int height = s.dueHeight;
    const bool systemMemory = s.inForce.Contains(TDXDrawOption::doSystemMemory);
    auto fresh = s.device->CreateSurface(width, height, systemMemory);
    if (!fresh && !systemMemory)
        fresh = s.device->CreateSurface(width, height, true);
    if (!fresh) {
        // No display without its surface: the listeners hear it finalized (the size
        // announced is kept for the next Initialize), and the caller, who was about to
        // use it, hears why.
        const_cast<TCustomDXDraw*>(this)->Finalize();
        throw EDXDrawError(Format("%s cannot be made", "Surface"));
    }
    // The same Surface object with a new picture: listeners' references stay valid.
    s.surface->Swap(*fresh);
    s.surface->Fill(0);
    s.dueWidth = s.dueHeight = 0;
}

// ---- Settings and state ----

bool TCustomDXDraw::Initialized() const { return state_->initialized; }

TDirectDrawSurface* TCustomDXDraw::Surface() const
{
    MakeDueSurface();
    return state_->initialized ? state_->surface.get() : nullptr;
}

TDirectDrawSurface* TCustomDXDraw::PrimarySurface() const
{
    return state_->initialized && state_->device ? state_->device->PrimarySurface() : nullptr;
}

int TCustomDXDraw::SurfaceWidth() const
{
    const TState& s = *state_;
    if (s.dueWidth != 0)
        return s.dueWidth;
    return s.surface ? s.surface->Width() : s.storedWidth;
}

int TCustomDXDraw::SurfaceHeight() const
{
    const TState& s = *state_;
    if (s.dueWidth != 0)
        return s.dueHeight;
    return s.surface ? s.surface->Height() : s.storedHeight;
}

void TCustomDXDraw::SetSurfaceWidth(int width) { SurfaceSizeChanged(width, SurfaceHeight()); }
void TCustomDXDraw::SetSurfaceHeight(int height) { SurfaceSizeChanged(SurfaceWidth(), height); }

TDXDrawOptions TCustomDXDraw::Options() const { return state_->options; }

void TCustomDXDraw::SetOptions(TDXDrawOptions options)
{
    TState& s = *state_;
    s.options = options;
    if (!s.initialized)
        return;
    for (TDXDrawOption option : kLiveOptions) {
        if (options.Contains(option))
            s.inForce.Include(option);
        else
            s.inForce.Exclude(option);
    }
}

TDirectDrawDisplay& TCustomDXDraw::Display() { return state_->display; }

std::unique_ptr<TDirectDrawSurface> TCustomDXDraw::CreateSurface(int width, int height, bool systemMemory)
{
    if (!state_->device)
        return nullptr;
    return state_->device->CreateSurface(width, height, systemMemory);
}

TDisplayModeList TCustomDXDraw::ReadDisplayModes()
{
    TState& s = *state_;
    if (s.system)
        return s.system->DisplayModes(s.window);
    if (!HasCurrentBackend())
        return {};
    TForm* form = ParentForm();
    return CurrentBackend().Display().DisplayModes(form ? &form->Window() : nullptr);
}
