/// \file
/// The headless window system: windows whose position, border, focus and visibility
/// are plain state, an event queue that tests and tools push into, a millisecond clock
/// that moves only when told, and an error report kept in a list (and echoed to
/// standard error).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "skirmish/platform/core/window_system.h"

class THeadlessWindowSystem;

/// A window that is plain state: bounds, border, cursor, focus, visibility.
class THeadlessWindow : public TNativeWindow {
public:
    /// A hidden window of `system`, which lists it while it exists.
    explicit THeadlessWindow(THeadlessWindowSystem& system);
    ~THeadlessWindow() override;

    void SetCaption(const std::string& caption) override { caption_ = caption; }
    /// The title last set.
    const std::string& Caption() const { return caption_; }
    /// Outer bounds; the client area is what the border leaves of them.
    void SetBounds(int left, int top, int width, int height) override;
    TRect BoundsRect() const override { return bounds_; }
    int ClientWidth() const override;
    int ClientHeight() const override;
    /// Like the designed-for platform, a new border style keeps the outer bounds.
    void SetBorderStyle(TFormBorderStyle style) override { borderStyle_ = style; }
    /// The border style last set.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    /// Whether the mouse pointer is shown over the window.
    bool CursorVisible() const { return cursorVisible_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool Visible() const override { return visible_; }
    bool HasInputFocus() const override { return focused_; }
    /// Gives the window the focus or takes it away, without an event (see PushFocus).
    void SetInputFocus(bool focused) { focused_ = focused; }
    bool GetPlacement(TWindowPlacement& placement) const override;
    void SetPlacement(const TWindowPlacement& placement) override;

    /// Full-screen presentation: the window covers the screen; leaving restores the
    /// bounds it had.
    ///@{
    void SetFullScreen(bool fullScreen, int screenWidth, int screenHeight);
    bool FullScreen() const { return fullScreen_; }
    ///@}
    /// The show state that GetPlacement reads.
    ///@{
    void SetMaximized(bool maximized) { maximized_ = maximized; }
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    ///@}

private:
    TFrameExtents Frame() const;

    THeadlessWindowSystem& system_;
    std::string caption_;
    TRect bounds_{0, 0, 320, 240};
    TRect windowedBounds_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    bool cursorVisible_ = true;
    bool visible_ = false;
    bool focused_ = false;
    bool fullScreen_ = false;
    bool maximized_ = false;
    bool minimized_ = false;
};

/// The window system without a desktop: a pushed event queue, a clock that moves when
/// told and a list of error reports.
class THeadlessWindowSystem : public TWindowSystem {
public:
    std::unique_ptr<TNativeWindow> CreateNativeWindow() override;
    uint32_t Milliseconds() override { return clock_; }
    /// Takes the next queued event. With AdvanceClockOnWait, a wait that finds nothing
    /// moves the clock by its timeout (so a message loop can run against the fake clock).
    bool WaitEvent(TPlatformEvent& event, int timeoutMs) override;
    void PostQuit() override;
    void ShowErrorReport(const std::string& title, const std::string& message) override;

    /// The fake clock.
    ///@{
    void Advance(uint32_t ms) { clock_ += ms; }
    void Set(uint32_t ms) { clock_ = ms; }
    ///@}
    bool AdvanceClockOnWait = false;  ///< a wait that finds no event moves the clock by its timeout

    /// Events for the loop to dispatch, in order.
    ///@{
    void Push(const TPlatformEvent& event) { queue_.push_back(event); }
    void PushKeyDown(uint16_t key, TShiftState shift = {}, bool repeat = false);
    void PushResize(THeadlessWindow& window, int clientWidth, int clientHeight);
    ///@}
    /// Moves the input focus to or away from a window and queues the matching event.
    void PushFocus(THeadlessWindow& window, bool focused);
    /// How many events wait in the queue.
    size_t PendingEvents() const { return queue_.size(); }

    /// Every error report so far (the messages).
    ///@{
    const std::vector<std::string>& ErrorReports() const { return errors_; }
    void ClearErrorReports() { errors_.clear(); }
    ///@}
    bool EchoErrorReports = true;  ///< each report is also written to standard error

    /// Windows created and not yet destroyed, oldest first.
    const std::vector<THeadlessWindow*>& Windows() const { return windows_; }

private:
    friend class THeadlessWindow;
    uint32_t clock_ = 0;
    std::deque<TPlatformEvent> queue_;
    std::vector<std::string> errors_;
    std::vector<THeadlessWindow*> windows_;
};
