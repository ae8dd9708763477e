// SDL windows and the translation of SDL's events into ours.
#include "skirmish/platform/sdl/sdl_window.h"

#include <SDL.h>

#ifdef _WIN32
#include "skirmish/platform/sdl/win32/console_interrupt.h"
#include "skirmish/platform/sdl/win32/message_wait.h"
#else
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdio>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"
#include "skirmish/platform/sdl/sdl_keymap.h"
#include "skirmish/platform/sdl/sdl_window_icon.h"

namespace {

constexpr const char* kWindowData = "skirmish.window";
// How long a newly shown window waits for the window manager's frame to be known.
constexpr uint32_t kFrameWaitMs = 250;
// How long a maximize waits for the window manager to give the window its new size.
constexpr uint32_t kMaximizeWaitMs = 1000;
// How long the window's new size must hold before a maximize counts as done.
constexpr uint32_t kMaximizeSettleMs = 100;

[[noreturn]] void SdlFailure(const char* what) { throw EPlatformError(Format("%s failed: %s", what, SDL_GetError())); }

TSdlWindow* OurWindow(uint32_t windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window ? static_cast<TSdlWindow*>(SDL_GetWindowData(window, kWindowData)) : nullptr;
}

TShiftState ShiftFromModifiers(uint16_t mod)
{
    TShiftState shift;
    shift.Shift = (mod & KMOD_SHIFT) != 0;
    shift.Ctrl = (mod & KMOD_CTRL) != 0;
    shift.Alt = (mod & KMOD_ALT) != 0;
    return shift;
}

}  // namespace

TSdlWindow::TSdlWindow()
{
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_)
        SdlFailure("SDL_CreateWindow");
    SDL_SetWindowData(window_, kWindowData, this);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    requestedOuter_ = Bounds(x - kDesignFrame.Left, y - kDesignFrame.Top, 0, 0);
    RememberNormalBounds();
}

TSdlWindow::~TSdlWindow()
{
    SDL_SetWindowData(window_, kWindowData, nullptr);
    SDL_DestroyWindow(window_);
}

TFrameExtents TSdlWindow::Frame() const
{
    const uint32_t flags = SDL_GetWindowFlags(window_);
    if (style_ == TFormBorderStyle::bsNone || (flags & SDL_WINDOW_FULLSCREEN))
        return {};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0)
        frame_ = TFrameExtents{left, top, right, bottom};
    return frame_;
}

void TSdlWindow::SetCaption(const std::string& caption) { SDL_SetWindowTitle(window_, caption.c_str()); }

void TSdlWindow::SetBounds(int left, int top, int width, int height)
{
    const TFrameExtents frame = Frame();
    const TRect client = Bounds(left + frame.Left, top + frame.Top, std::max(width - frame.Left - frame.Right, 1),
                                std::max(height - frame.Top - frame.Bottom, 1));
    requestedOuter_ = Bounds(left, top, width, height);
    // Each call waits for the window manager's answer: only what changes is asked for.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != client.Width() || h != client.Height())
        SDL_SetWindowSize(window_, client.Width(), client.Height());
    if (Visible()) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (x != client.Left || y != client.Top)
            SDL_SetWindowPosition(window_, client.Left, client.Top);
    }
    if (InNormalState())
        RememberNormalBounds();
}

TRect TSdlWindow::BoundsRect() const
{
    const TFrameExtents frame = Frame();
    int x = requestedOuter_.Left + frame.Left, y = requestedOuter_.Top + frame.Top, w = 0, h = 0;
    if (Visible())
        SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return TRect{x - frame.Left, y - frame.Top, x + w + frame.Right, y + h + frame.Bottom};
}

int TSdlWindow::ClientWidth() const
{
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int TSdlWindow::ClientHeight() const
{
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

void TSdlWindow::SetBorderStyle(TFormBorderStyle style)
{
    if (style == style_)
        return;
    const TRect outer = BoundsRect();
    const bool maximized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    style_ = style;
    const SDL_bool sizeable = style == TFormBorderStyle::bsSizeable ? SDL_TRUE : SDL_FALSE;
    SDL_SetWindowBordered(window_, sizeable);
    SDL_SetWindowResizable(window_, sizeable);
    // A maximized window keeps its place: new bounds would take it out of that state.
    if (!maximized)
        SetBounds(outer.Left, outer.Top, outer.Width(), outer.Height());
    if (sizeable && maximizeWhenSizeable_)
        Maximize();
    maximizeWhenSizeable_ = false;
}

void TSdlWindow::SetCursorVisible(bool visible)
{
    if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0)
        SdlFailure("SDL_ShowCursor");
}

void TSdlWindow::Show()
{
    SDL_ShowWindow(window_);
    // Window managers place a newly mapped window by their own rules and ignore moves
    // of unmapped ones: the asked-for position is applied once the window is mapped,
    // with the frame the window manager has drawn around it by then.
    if (style_ == TFormBorderStyle::bsSizeable) {
        const uint32_t start = SDL_GetTicks();
        int top = 0, left = 0, bottom = 0, right = 0;
        while (SDL_GetTicks() - start < kFrameWaitMs) {
            SDL_PumpEvents();
            if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                (top | left | bottom | right) != 0)
                break;
            SDL_Delay(5);
        }
    }
    const TFrameExtents frame = Frame();
    SDL_SetWindowPosition(window_, requestedOuter_.Left + frame.Left, requestedOuter_.Top + frame.Top);
}

void TSdlWindow::Hide() { SDL_HideWindow(window_); }

bool TSdlWindow::Visible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

bool TSdlWindow::HasInputFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool TSdlWindow::InNormalState() const
{
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
}

void TSdlWindow::RememberNormalBounds()
{
    if (style_ == TFormBorderStyle::bsSizeable)
        normalBounds_ = BoundsRect();
}

bool TSdlWindow::GetPlacement(TWindowPlacement& placement) const
{
    const uint32_t flags = SDL_GetWindowFlags(window_);
    const TRect normal = InNormalState() ? BoundsRect() : normalBounds_;
    placement.Left = normal.Left;
    placement.Top = normal.Top;
    placement.Width = normal.Width();
    placement.Height = normal.Height();
    placement.Maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    placement.Minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    return true;
}

void TSdlWindow::SetPlacement(const TWindowPlacement& placement)
{
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        SDL_RestoreWindow(window_);
    SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);
    maximizeWhenSizeable_ = placement.Maximized && style_ != TFormBorderStyle::bsSizeable;
    if (placement.Maximized && !maximizeWhenSizeable_)
        Maximize();
    else if (placement.Minimized)
        SDL_MinimizeWindow(window_);
}

void TSdlWindow::Maximize()
{
    // Under X11 the window manager maximizes the window some time after the request, and
    // SDL marks it maximized at once: the new size is what tells that it is done. Waiting
    // for it makes a restored placement complete when SetPlacement returns, as on the
    // designed-for platform, so that whatever reads the client size next (the display
    // initialized after a return from full screen) reads the maximized one, and the size
    // event that follows changes nothing. Sizes of earlier changes (leaving full screen,
    // the border given back) may still arrive first: the size counts once it has held
    // for kMaximizeSettleMs. A window manager that does not maximize (or a maximized size
    // equal to the normal one) ends the wait after kMaximizeWaitMs.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_MaximizeWindow(window_);
    const uint32_t start = SDL_GetTicks();
    uint32_t changedAt = 0;
    bool changed = false;
    while (SDL_GetTicks() - start < kMaximizeWaitMs) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != width || h != height) {
            width = w;
            height = h;
            changed = true;
            changedAt = SDL_GetTicks();
        } else if (changed && SDL_GetTicks() - changedAt >= kMaximizeSettleMs) {
            break;
        }
        SDL_Delay(5);
    }
}

void TSdlWindow::SetIcon(const TDIB& picture, TColor transparentColor)
{
    if (picture.Empty())
        return;
    // SDL copies the pixels: the surface is not needed afterwards.
    SDL_SetWindowIcon(window_, MakeWindowIcon(picture, transparentColor).get());
}

void TSdlWindow::SetMinimumClientSize(int width, int height)
{
    SDL_SetWindowMinimumSize(window_, std::max(width, 1), std::max(height, 1));
}

void TSdlWindow::WindowEvent(const SDL_WindowEvent& event)
{
    if ((event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) && InNormalState())
        RememberNormalBounds();
}

TSdlWindowSystem::TSdlWindowSystem()
{
    quitEventType_ = SDL_RegisterEvents(1);
    if (quitEventType_ == static_cast<uint32_t>(-1))
        SdlFailure("SDL_RegisterEvents");
    // The game reads keys, never text. SDL starts text input with its video, and an
    // input method (for Chinese or Japanese, say) would then take letter keys to
    // compose text instead of passing them on as key presses.
    SDL_StopTextInput();
}

std::unique_ptr<TNativeWindow> TSdlWindowSystem::CreateNativeWindow() { return std::make_unique<TSdlWindow>(); }

uint32_t TSdlWindowSystem::Milliseconds() { return SDL_GetTicks(); }

bool TSdlWindowSystem::WaitEvent(TPlatformEvent& event, int timeoutMs)
{
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        SDL_Event sdlEvent;
        int got = 0;
        if (timeoutMs < 0) {
            got = SDL_WaitEvent(&sdlEvent);
        } else {
            const int64_t remaining = static_cast<int64_t>(timeoutMs) - static_cast<int64_t>(SDL_GetTicks() - start);
#ifdef _WIN32
            // Windows: the system's own wait for a message or the time left, then what it
            // brought in (win32/message_wait.h); a message SDL keeps to itself waits again.
            // SDL's marker (see below) may stand before an event queued meanwhile.
            const auto poll = [&] {
                return SDL_PollEvent(&sdlEvent) ||
                       SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            };
            got = poll();
            if (!got && remaining > 0) {
                WaitForMessageOrTimeout(static_cast<int>(remaining));
                got = poll();
                if (!got && static_cast<int64_t>(SDL_GetTicks() - start) < timeoutMs)
                    continue;
            }
#else
            got = remaining <= 0 ? SDL_PollEvent(&sdlEvent)
                                 : SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(remaining));
#endif
            // SDL ends each round of polling at a marker it queues behind what it has
            // read from the system, and answers "nothing" there; an event queued after
            // it, such as our quit message, is waiting all the same.
            if (!got)
                got = SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        }
        if (!got)
            return false;
        if (Translate(sdlEvent, event))
            return true;
    }
}

bool TSdlWindowSystem::Translate(const SDL_Event& sdlEvent, TPlatformEvent& event)
{
    event = TPlatformEvent{};
    if (sdlEvent.type == quitEventType_) {
        event.Kind = TPlatformEvent::TKind::Quit;
        return true;
    }
    switch (sdlEvent.type) {
    case SDL_QUIT:  // a signal (Ctrl+C) asks the program to end: a close request
        event.Kind = TPlatformEvent::TKind::CloseRequest;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.Kind = sdlEvent.type == SDL_KEYDOWN ? TPlatformEvent::TKind::KeyDown : TPlatformEvent::TKind::KeyUp;
        event.Key = VirtualKeyOfKey(sdlEvent.key.keysym.scancode, sdlEvent.key.keysym.sym);
        event.Shift = ShiftFromModifiers(sdlEvent.key.keysym.mod);
        event.Repeat = sdlEvent.key.repeat != 0;
        event.Window = OurWindow(sdlEvent.key.windowID);
        return event.Key != 0;
    case SDL_WINDOWEVENT: {
        TSdlWindow* window = OurWindow(sdlEvent.window.windowID);
        if (!window)
            return false;
        window->WindowEvent(sdlEvent.window);
        event.Window = window;
        switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.Kind = TPlatformEvent::TKind::CloseRequest; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.Kind = TPlatformEvent::TKind::Resized;
            event.Width = sdlEvent.window.data1;
            event.Height = sdlEvent.window.data2;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.Kind = TPlatformEvent::TKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.Kind = TPlatformEvent::TKind::FocusLost; return true;
        case SDL_WINDOWEVENT_EXPOSED: event.Kind = TPlatformEvent::TKind::Exposed; return true;
        case SDL_WINDOWEVENT_SHOWN: event.Kind = TPlatformEvent::TKind::Shown; return true;
        case SDL_WINDOWEVENT_HIDDEN: event.Kind = TPlatformEvent::TKind::Hidden; return true;
        default: return false;
        }
    }
    default: return false;
    }
}

void TSdlWindowSystem::PostQuit()
{
    SDL_Event quit{};
    quit.type = quitEventType_;
    if (SDL_PushEvent(&quit) < 0)
        SdlFailure("SDL_PushEvent");
}

namespace {

#ifdef _WIN32
// Windows has no signals to reset: the console's Ctrl+C and Ctrl+Break end the program at
// once while the box is up. The box is a window of this process; no helper process can
// outlive it.
using TDefaultTerminationSignals = TConsoleInterruptEndsProgram;
#else
// SDL turns SIGINT and SIGTERM into a quit event, which only the message loop reads. A
// message box runs a loop of its own, so while it is shown these signals take their
// default action again and end the program at once.
class TDefaultTerminationSignals {
public:
    TDefaultTerminationSignals()
    {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGINT, &byDefault, &oldInt_);
        sigaction(SIGTERM, &byDefault, &oldTerm_);
    }
    ~TDefaultTerminationSignals()
    {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    TDefaultTerminationSignals(const TDefaultTerminationSignals&) = delete;
    TDefaultTerminationSignals& operator=(const TDefaultTerminationSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// SDL shows a message box from a child process of its own; while a box is up, a child
// made then is told to end with this process, so that a signal leaves no box behind.
bool showingMessageBox = false;

void EndWithParentWhileShowingMessageBox()
{
    if (showingMessageBox)
        prctl(PR_SET_PDEATHSIG, SIGTERM);
}
#endif

// SDL knows no pixel format for a screen of 256 colours or fewer (an 8-bit X screen): its
// message box never appears there and waits for ever. Such a screen gets the message on
// standard error alone.
bool ScreenCanShowMessageBox()
{
    SDL_DisplayMode mode{};
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) > 8;
}

}  // namespace

void TSdlWindowSystem::ShowErrorReport(const std::string& title, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    if (!ScreenCanShowMessageBox())
        return;
    const TDefaultTerminationSignals signals;
#ifdef _WIN32
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
#else
    static const bool forkHandler = pthread_atfork(nullptr, nullptr, EndWithParentWhileShowingMessageBox) == 0;
    (void)forkHandler;
    showingMessageBox = true;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
    showingMessageBox = false;
#endif
}
