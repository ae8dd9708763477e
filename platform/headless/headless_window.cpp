// Headless windows, event queue, fake clock and recorded error reports.
#include "skirmish/platform/headless/headless_window.h"

#include <algorithm>
#include <cstdio>

// Keeps windows as plain bounds and flags, next to a system with an event queue and a clock that
// stand in for a desktop. A window enters itself in the system's list when made and leaves it when
// destroyed, so the system must outlive its windows. The push methods that concern a window change
// its state first and then queue the event, which WaitEvent hands out in order.
THeadlessWindow::THeadlessWindow(THeadlessWindowSystem& system) : system_(system) { system_.windows_.push_back(this); }

THeadlessWindow::~THeadlessWindow() { std::erase(system_.windows_, this); }

// Every border style but bsNone takes the same frame; in full screen the client area is the whole
// bounds.
TFrameExtents THeadlessWindow::Frame() const
{
    if (borderStyle_ == TFormBorderStyle::bsNone || fullScreen_)
        return {};
    return kDesignFrame;
}

void THeadlessWindow::SetBounds(int left, int top, int width, int height)
{
    bounds_ = Bounds(left, top, std::max(width, 0), std::max(height, 0));
}

int THeadlessWindow::ClientWidth() const
{
    const TFrameExtents frame = Frame();
    // Bounds narrower than the frame give a width of 0, not a negative one.
    return std::max(bounds_.Width() - frame.Left - frame.Right, 0);
}

int THeadlessWindow::ClientHeight() const
{
    const TFrameExtents frame = Frame();
    return std::max(bounds_.Height() - frame.Top - frame.Bottom, 0);
}

bool THeadlessWindow::GetPlacement(TWindowPlacement& placement) const
{
    // In full screen the bounds are the monitor's, so the placement reports those the window will
    // return to.
    const TRect normal = fullScreen_ ? windowedBounds_ : bounds_;
    placement.Left = normal.Left;
    placement.Top = normal.Top;
    placement.Width = normal.Width();
    placement.Height = normal.Height();
    placement.Maximized = maximized_;
    placement.Minimized = minimized_;
    return true;
}

void THeadlessWindow::SetPlacement(const TWindowPlacement& placement)
{
    SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);
    maximized_ = placement.Maximized;
    minimized_ = placement.Minimized;
}

void THeadlessWindow::SetFullScreen(bool fullScreen, int screenWidth, int screenHeight)
{
    // A repeated request to enter must stop here, or the full-screen bounds would overwrite the
    // saved windowed ones.
    if (fullScreen == fullScreen_)
        return;
    fullScreen_ = fullScreen;
    if (fullScreen) {
        windowedBounds_ = bounds_;
        bounds_ = Bounds(0, 0, screenWidth, screenHeight);
    } else {
        bounds_ = windowedBounds_;
    }
}

std::unique_ptr<TNativeWindow> THeadlessWindowSystem::CreateNativeWindow()
{
    return std::make_unique<THeadlessWindow>(*this);
}

bool THeadlessWindowSystem::WaitEvent(TPlatformEvent& event, int timeoutMs)
{
    if (queue_.empty()) {
        // Returns at once without sleeping. With the switch on, a clock at 1000 and a timeout of
        // 16 move to 1016; a zero or negative timeout leaves it alone.
        if (AdvanceClockOnWait && timeoutMs > 0)
            clock_ += static_cast<uint32_t>(timeoutMs);
        return false;
    }
    event = queue_.front();
    queue_.pop_front();
    return true;
}

void THeadlessWindowSystem::PostQuit()
{
    TPlatformEvent quit;
    quit.Kind = TPlatformEvent::TKind::Quit;
    // Goes to the back of the queue, so events already waiting are handed out before it.
    queue_.push_back(quit);
}

void THeadlessWindowSystem::ShowErrorReport(const std::string& title, const std::string& message)
{
    // The title is only echoed, not kept.
    errors_.push_back(message);
    if (EchoErrorReports)
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

void THeadlessWindowSystem::PushKeyDown(uint16_t key, TShiftState shift, bool repeat)
{
    TPlatformEvent event;
    event.Kind = TPlatformEvent::TKind::KeyDown;
    event.Key = key;
    event.Shift = shift;
    event.Repeat = repeat;
    queue_.push_back(event);
}

void THeadlessWindowSystem::PushResize(THeadlessWindow& window, int clientWidth, int clientHeight)
{
    // The window system has already changed the window when the event arrives.
    const TRect outer = window.BoundsRect();
    // Grows the outer bounds by the change in client size, which keeps the frame. If the frame
    // takes 16 across, a 320 wide window has a client of 304, and asking for 640 gives 320 + 640 -
    // 304 = 656.
    window.SetBounds(outer.Left, outer.Top, outer.Width() + clientWidth - window.ClientWidth(),
                     outer.Height() + clientHeight - window.ClientHeight());
    TPlatformEvent event;
    event.Kind = TPlatformEvent::TKind::Resized;
    event.Width = clientWidth;
    event.Height = clientHeight;
    event.Window = &window;
    queue_.push_back(event);
}

void THeadlessWindowSystem::PushFocus(THeadlessWindow& window, bool focused)
{
    // Set before the event is queued, so HasInputFocus already agrees when the loop handles it.
    window.SetInputFocus(focused);
    TPlatformEvent event;
    event.Kind = focused ? TPlatformEvent::TKind::FocusGained : TPlatformEvent::TKind::FocusLost;
    event.Window = &window;
    queue_.push_back(event);
}
