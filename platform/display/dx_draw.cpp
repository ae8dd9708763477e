// The display control: initialization and finalization with their notifications, size
// changes, the lost-screen restore and the presentation of a frame.
#include "skirmish/platform/display/dx_draw.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/transitions.h"
#include "skirmish/platform/display/display_system.h"
#include "skirmish/platform/errors/exceptions.h"

namespace {

// The options that act at once while the display is initialized; the others wait for
// the next Initialize.
constexpr TDXDrawOption kLiveOptions[] = {TDXDrawOption::doWaitVBlank, TDXDrawOption::doStretch,
                                          TDXDrawOption::doCenter, TDXDrawOption::doDither};

}  // namespace

// ---- The display's states ----
//
// The display is in one state at a time; every change of state goes through
// TState::Enter, which holds it to the transitions of kTransitions below (asserted in
// debug builds):
//
//   Released    nothing made. Initialize -> Making; the destructor -> Destroyed.
//   Making      Initialize makes the device and both surfaces; listeners have heard
//               DisplayInitializing. Made -> Announcing; an error -> Releasing.
//   Announcing  initialized: Initialize tells SurfaceSizeSet, DisplayInitialized and
//               SurfaceInitialized, clears both surfaces and tells SurfaceRestored.
//               Told, or cut short by a listener's error -> Ready.
//   Ready       initialized and idle: frames draw. A size change -> Resizing; a lost
//               screen found by ReadyToDraw -> Restoring.
//   Resizing    telling SurfaceFinalized, SurfaceInitialized, SurfaceSizeSet -> Ready.
//   Restoring   restoring the lost screen and telling SurfaceRestored -> Ready.
//   Finalizing  Finalize, from any initialized state: telling SurfaceFinalized and
//               DisplayFinalized -> Releasing.
//   Releasing   releasing the surfaces, the device and the full screen (the control
//               goes back to the client area) -> Released.
//   Destroyed   the destructor has finalized the display and tells DisplayDestroying;
//               nothing is made any more.
//
// Initialized() holds from Announcing to Finalizing. Only Released and Ready are
// settled; in every other state a window message or a listener asking for Initialize
// or a size change is refused (Initialize reads the control's size once and the next
// resize is handled normally; the control's own return to the client area when the
// display leaves full screen is no size change of the display), and ReadyToDraw
// answers false.
//
// Listeners calling back while they hear a notification follow one rule: the display
// does what a call asks at once, as it would outside a notification (or refuses it
// when not settled, as above), and a sequence of notifications goes on only while the
// display stays in the state in which the sequence began. So a listener that finalizes
// the display while hearing of an Initialize, a size change, a restore or its own
// registration ends that sequence there: every listener has heard DisplayFinalized,
// and nobody hears the rest of the older news. A listener unregistered meanwhile (by
// itself, by another, or by its destructor, which must unregister it) hears nothing
// more after its DisplayFinalized; one registered meanwhile hears what registering
// tells it and then every later notification.
namespace {

enum class TDisplayState { Released, Making, Announcing, Ready, Resizing, Restoring, Finalizing, Releasing, Destroyed };

// Read by the asserts of the phase changes alone (so unused where asserts are off).
// clang-format off
[[maybe_unused]] constexpr TTransition<TDisplayState> kTransitions[] = {
    {TDisplayState::Released,   TDisplayState::Making},
    {TDisplayState::Released,   TDisplayState::Destroyed},
    {TDisplayState::Making,     TDisplayState::Announcing},
    {TDisplayState::Making,     TDisplayState::Releasing},
    {TDisplayState::Announcing, TDisplayState::Ready},
    {TDisplayState::Announcing, TDisplayState::Finalizing},
    {TDisplayState::Ready,      TDisplayState::Resizing},
    {TDisplayState::Ready,      TDisplayState::Restoring},
    {TDisplayState::Ready,      TDisplayState::Finalizing},
    {TDisplayState::Resizing,   TDisplayState::Ready},
    {TDisplayState::Resizing,   TDisplayState::Finalizing},
    {TDisplayState::Restoring,  TDisplayState::Ready},
    {TDisplayState::Restoring,  TDisplayState::Finalizing},
    {TDisplayState::Finalizing, TDisplayState::Releasing},
    {TDisplayState::Releasing,  TDisplayState::Released},
};
// clang-format on

constexpr bool IsInitializedState(TDisplayState state)
{
    switch (state) {
    case TDisplayState::Announcing:
    case TDisplayState::Ready:
    case TDisplayState::Resizing:
    case TDisplayState::Restoring:
    case TDisplayState::Finalizing: return true;
    case TDisplayState::Released:
    case TDisplayState::Making:
    case TDisplayState::Releasing:
    case TDisplayState::Destroyed: return false;
    }
    return false;
}

// Neither busy nor gone: Initialize and size changes are taken.
constexpr bool IsSettledState(TDisplayState state)
{
    return state == TDisplayState::Released || state == TDisplayState::Ready;
}

}  // namespace

struct TCustomDXDraw::TState {
    TDXDrawOptions options{TDXDrawOption::doAllowReboot, TDXDrawOption::doWaitVBlank, TDXDrawOption::doCenter};
    TDXDrawOptions inForce;  // the options of the present initialization
    TDirectDrawDisplay display;
    int storedWidth = 640;
    int storedHeight = 480;

    // Registered listeners, oldest first; told newest first. Each registration has a
    // number of its own, so that a notification under way tells only the registrations
    // it began with and still present: not one that was dropped, nor a new one that
    // happens to have the address of a listener destroyed meanwhile.
    struct TRegistration {
        TDXDrawListener* Listener;
        uint64_t Number;
    };
    std::vector<TRegistration> registrations;
    uint64_t registrationsMade = 0;

    TDisplaySystem* system = nullptr;  // the system that served this control
    TNativeWindow* window = nullptr;   // the window it served
    std::unique_ptr<TDisplayDevice> device;
    std::unique_ptr<TDirectDrawSurface> surface;
    // A size change while initialized is told to the listeners at once, but the surface
    // of that size is made only when the display is next used (a frame, a repaint, a
    // look at Surface): a storm of sizes between two frames makes one surface, not one
    // for each. Zero while the surface has the size announced.
    int pendingWidth = 0;
    int pendingHeight = 0;

    TDisplayState state = TDisplayState::Released;
    // Full screen set the control's Align from alClient to alNone; leaving full screen
    // sets alClient again.
    bool realignToClientAfterFullScreen = false;
    // AutoInitialize has been acted on (at the first showing); never again.
    bool autoInitializeDone = false;

    bool Initialized() const { return IsInitializedState(state); }
    bool Settled() const { return IsSettledState(state); }
    void Enter(TDisplayState next)
    {
        assert(TransitionAllowed(kTransitions, state, next) && "the display's state cannot change that way");
        state = next;
    }
    bool Registered(const TRegistration& registration) const
    {
        return std::any_of(registrations.begin(), registrations.end(), [&](const TRegistration& r) {
            return r.Listener == registration.Listener && r.Number == registration.Number;
        });
    }

    // Enters a busy state for one sequence of notifications and, when the sequence ends,
    // makes the display Ready again, also when a listener's error cut it short (the
    // display stays as made); nothing when a listener finalized the display meanwhile.
    class TBusyScope {
    public:
        TBusyScope(TState& state, TDisplayState busy) : state_(state), busy_(busy) { state_.Enter(busy); }
        ~TBusyScope()
        {
            if (state_.state == busy_)
                state_.Enter(TDisplayState::Ready);
        }
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;

    private:
        TState& state_;
        TDisplayState busy_;
    };
};

TCustomDXDraw::TCustomDXDraw(TComponent* owner) : TControl(owner), state_(std::make_unique<TState>())
{
    state_->display.SetModeReader([this] { return ReadDisplayModes(); });
}

TCustomDXDraw::~TCustomDXDraw()
{
    TState& s = *state_;
    // The form is going away: there is no client area for the control to follow again.
    s.realignToClientAfterFullScreen = false;
    // A destructor must not throw; a listener's failure while the display goes away has
    // nobody left to report to.
    try {
        Finalize();
    } catch (...) {
    }
    s.Enter(TDisplayState::Destroyed);
    try {
        Notify(DisplayNotification::DisplayDestroying);
    } catch (...) {
    }
    if (s.system && s.window && HasCurrentBackend() && &CurrentBackend().Display() == s.system)
        s.system->ReleaseWindow(*s.window);
}

// ---- Notifications ----

bool TCustomDXDraw::Notify(DisplayNotification kind)
{
    TState& s = *state_;
    const TDisplayState during = s.state;
    // The registrations of now: one made meanwhile hears the next notification.
    const std::vector<TState::TRegistration> told = s.registrations;
    for (auto it = told.rbegin(); it != told.rend(); ++it) {
        if (s.state != during)
            return false;
        if (s.Registered(*it))
            it->Listener->DisplayNotify(*this, kind);
    }
    return s.state == during;
}

void TCustomDXDraw::RegisterNotify(TDXDrawListener* listener)
{
    if (!listener)
        return;
    TState& s = *state_;
    std::erase_if(s.registrations, [&](const TState::TRegistration& r) { return r.Listener == listener; });
    const TState::TRegistration registration{listener, ++s.registrationsMade};
    s.registrations.push_back(registration);
    // What the listener is told now, under the rule of every sequence: each while the
    // display stays as it was and the listener stays registered.
    const TDisplayState during = s.state;
    const auto tell = [&](DisplayNotification kind) {
        if (s.state != during || !s.Registered(registration))
            return;
        listener->DisplayNotify(*this, kind);
    };
    tell(DisplayNotification::SurfaceSizeSet);
    if (!s.Initialized())
        return;
    tell(DisplayNotification::DisplayInitialized);
    // In the middle of an Initialize or a resize the listener hears the rest with
    // everybody else.
    if (during != TDisplayState::Announcing && during != TDisplayState::Resizing)
        tell(DisplayNotification::SurfaceRestored);
}

void TCustomDXDraw::UnregisterNotify(TDXDrawListener* listener)
{
    TState& s = *state_;
    const auto it = std::find_if(s.registrations.begin(), s.registrations.end(),
                                 [&](const TState::TRegistration& r) { return r.Listener == listener; });
    if (it == s.registrations.end())
        return;
    s.registrations.erase(it);
    if (s.Initialized())
        listener->DisplayNotify(*this, DisplayNotification::DisplayFinalized);
}

// ---- Initialize / Finalize ----

void TCustomDXDraw::Initialize()
{
    TState& s = *state_;
    if (!s.Settled())
        return;
    Finalize();
    s.Enter(TDisplayState::Making);
    try {
        Notify(DisplayNotification::DisplayInitializing);
        MakeDevice();
        if (s.inForce.Contains(TDXDrawOption::doFullScreen))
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
    TState::TBusyScope announcing(s, TDisplayState::Announcing);
    for (DisplayNotification kind : {DisplayNotification::SurfaceSizeSet, DisplayNotification::DisplayInitialized,
                                     DisplayNotification::SurfaceInitialized})
        if (!Notify(kind))
            return;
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
    s.device = s.system->CreateDevice(*s.window, s.inForce.Contains(TDXDrawOption::doFullScreen));
}

void TCustomDXDraw::SetFullScreenMode()
{
    TState& s = *state_;
    TDirectDrawDisplay& display = s.display;
    const TDisplayModeRequest request = display.Request();
    const auto mode = ChooseDisplayMode(
        request, [&]() -> const TDisplayModeList& { return display.DisplayModes(); },
        [&](const TDirectDrawDisplayMode& m) { return s.device->SetDisplayMode(m); });
    if (!mode)
        throw EDXDrawError(Format("Display mode cannot be changed (%dx%d %dbit)", request.Width, request.Height,
                                  request.BitCount));
    display.KeepModeSet(*mode);
    // The borderless window covers the monitor now, but the game's screen is the mode:
    // the control takes the mode's size, whatever the monitor's, and stops following
    // the client area until the display leaves full screen.
    if (Align() == TAlign::alClient) {
        s.realignToClientAfterFullScreen = true;
        SetAlign(TAlign::alNone);
    }
    SetBounds(Left(), Top(), mode->Width, mode->Height);
}

void TCustomDXDraw::ReturnToClientArea()
{
    TState& s = *state_;
    if (!s.realignToClientAfterFullScreen)
        return;
    s.realignToClientAfterFullScreen = false;
    // Back in the window the control fills the client area again.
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
    if (!s.Initialized() || s.state == TDisplayState::Finalizing)
        return;
    s.Enter(TDisplayState::Finalizing);
    s.storedWidth = SurfaceWidth();
    s.storedHeight = SurfaceHeight();
    // The surfaces are released whatever a listener does; its error comes after.
    std::exception_ptr error;
    try {
        Notify(DisplayNotification::SurfaceFinalized);
        Notify(DisplayNotification::DisplayFinalized);
    } catch (...) {
        error = std::current_exception();
    }
    ReleaseAll();
    if (error)
        std::rethrow_exception(error);
}

void TCustomDXDraw::ReleaseAll()
{
    TState& s = *state_;
    s.Enter(TDisplayState::Releasing);
    // The device goes first: it may still show the frame surface (a screen that reads the
    // frame in place keeps its last picture from it).
    s.device.reset();  // the screen surface, the palette, the full screen
    s.surface.reset();
    s.pendingWidth = s.pendingHeight = 0;
    s.display.ForgetDisplayModes();
    // The control's return to the client area is no size change of this display: the
    // next Initialize reads the control's size.
    ReturnToClientArea();
    s.Enter(TDisplayState::Released);
}

// ---- Frames ----

bool TCustomDXDraw::ReadyToDraw()
{
    TState& s = *state_;
    if (s.state != TDisplayState::Ready || !s.surface || !s.device || !s.device->PrimarySurface())
        return false;
    MakePendingSurface();
    if (s.device->ScreenLost())
        return RestoreSurfaces();
    return true;
}

bool TCustomDXDraw::RestoreSurfaces()
{
    TState& s = *state_;
    TState::TBusyScope restoring(s, TDisplayState::Restoring);
    if (!s.device->RestoreScreen())
        return false;
    TDirectDrawSurface& primary = *s.device->PrimarySurface();
    s.surface->Restore();
    primary.Restore();
    s.surface->Fill(0);
    primary.Fill(0);
    return Notify(DisplayNotification::SurfaceRestored) && !s.device->ScreenLost();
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
    if (s.Initialized()) {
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
    if (!AutoInitialize || s.autoInitializeDone)
        return;
    s.autoInitializeDone = true;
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
        ChangeSurfaceSize(Width(), Height());
}

void TCustomDXDraw::ChangeSurfaceSize(int width, int height)
{
    TState& s = *state_;
    if (s.state == TDisplayState::Released) {
        if (width == s.storedWidth && height == s.storedHeight)
            return;
        s.storedWidth = width;
        s.storedHeight = height;
        Notify(DisplayNotification::SurfaceSizeSet);
        return;
    }
    if (s.state != TDisplayState::Ready)
        return;  // busy (see the states above), or gone
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == SurfaceWidth() && height == SurfaceHeight())
        return;
    TState::TBusyScope resizing(s, TDisplayState::Resizing);
    if (!Notify(DisplayNotification::SurfaceFinalized))
        return;
    s.pendingWidth = width;
    s.pendingHeight = height;
    if (Notify(DisplayNotification::SurfaceInitialized))
        Notify(DisplayNotification::SurfaceSizeSet);
}

void TCustomDXDraw::MakePendingSurface() const
{
    TState& s = *state_;
    // A display on its way out has no use for a new picture.
    if (!s.Initialized() || s.pendingWidth == 0 || s.state == TDisplayState::Finalizing)
        return;
    const int width = s.pendingWidth;
    const int height = s.pendingHeight;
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
    s.pendingWidth = s.pendingHeight = 0;
}

// ---- Settings and state ----

bool TCustomDXDraw::Initialized() const { return state_->Initialized(); }

TDirectDrawSurface* TCustomDXDraw::Surface() const
{
    MakePendingSurface();
    return state_->Initialized() ? state_->surface.get() : nullptr;
}

TDirectDrawSurface* TCustomDXDraw::PrimarySurface() const
{
    return state_->Initialized() && state_->device ? state_->device->PrimarySurface() : nullptr;
}

int TCustomDXDraw::SurfaceWidth() const
{
    const TState& s = *state_;
    if (s.pendingWidth != 0)
        return s.pendingWidth;
    return s.surface ? s.surface->Width() : s.storedWidth;
}

int TCustomDXDraw::SurfaceHeight() const
{
    const TState& s = *state_;
    if (s.pendingWidth != 0)
        return s.pendingHeight;
    return s.surface ? s.surface->Height() : s.storedHeight;
}

void TCustomDXDraw::SetSurfaceWidth(int width) { ChangeSurfaceSize(width, SurfaceHeight()); }
void TCustomDXDraw::SetSurfaceHeight(int height) { ChangeSurfaceSize(SurfaceWidth(), height); }

TDXDrawOptions TCustomDXDraw::Options() const { return state_->options; }

void TCustomDXDraw::SetOptions(TDXDrawOptions options)
{
    TState& s = *state_;
    s.options = options;
    if (!s.Initialized())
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
