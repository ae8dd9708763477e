/// \file
/// What a backend offers for windows, events, the clock and the error report.
/// Implemented by platform/sdl (a real window) and platform/headless (no window,
/// events pushed by tests and tools, a clock that only moves when told to).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/description/colors.h"

class TDIB;

/// A window's border: none, or a sizeable frame with a caption.
enum class TFormBorderStyle { bsNone, bsSizeable };

/// Modifier keys held with a key event.
struct TShiftState {
    /// Whether the key is held.
    ///@{
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    ///@}
    /// Equal when the same keys are held.
    bool operator==(const TShiftState&) const = default;
};

/// The border a sizeable window had on the platform the forms were designed on: stored
/// outer sizes turn into client sizes with it until the real border is known.
struct TFrameExtents {
    /// The border's width on each side, in pixels.
    ///@{
    int Left = 0;
    int Top = 0;  ///< caption included
    int Right = 0;
    int Bottom = 0;
    ///@}
    /// Equal when every side is.
    bool operator==(const TFrameExtents&) const = default;
};
/// The border the forms were designed with.
constexpr TFrameExtents kDesignFrame{4, 23, 4, 4};

/// The positions and sizes a stored window or control may have: the 16-bit range of the
/// window system's coordinates, so that a position plus a size stays far inside 32 bits.
///@{
constexpr int kMinWindowCoordinate = -32768;
constexpr int kMaxWindowCoordinate = 32767;
///@}

/// The window's normal (restored) position and outer size and its show state.
struct TWindowPlacement {
    /// The normal position and outer size.
    ///@{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    ///@}
    /// The show state.
    ///@{
    bool Maximized = false;
    bool Minimized = false;
    ///@}
};

class TNativeWindow;

/// One event of the window system, already in our own terms.
struct TPlatformEvent {
    /// What happened.
    enum class TKind {
        None,
        Quit,          ///< the quit message: the message loop stops when it reaches it
        CloseRequest,  ///< the user asks to close the window (close box, Alt+F4)
        KeyDown,       ///< Key = virtual-key code; auto-repeat arrives as further KeyDowns
        KeyUp,
        FocusGained,  ///< the window got the input focus: the application becomes active
        FocusLost,    ///< the window lost it: the application becomes inactive
        Resized,      ///< the client area is now Width x Height
        Exposed,      ///< the window needs repainting
        Shown,
        Hidden,
    };
    TKind Kind = TKind::None;  ///< what happened
    /// A key event's virtual-key code, the modifiers held and whether it is an auto-repeat.
    ///@{
    uint16_t Key = 0;
    TShiftState Shift;
    bool Repeat = false;
    ///@}
    /// A Resized event's client size.
    ///@{
    int Width = 0;
    int Height = 0;
    ///@}
    TNativeWindow* Window = nullptr;  ///< the window the event is about; null: the main form's
};

/// A top-level window. Sizes are outer sizes (border and caption included) except where
/// a name says client.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    /// Sets the title bar's text.
    virtual void SetCaption(const std::string& caption) = 0;
    /// Moves and sizes the window (outer size).
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    /// The window's place and outer size on the desktop.
    virtual TRect BoundsRect() const = 0;
    /// The size of the client area.
    ///@{
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    ///@}
    /// Gives the window a sizeable frame or none.
    virtual void SetBorderStyle(TFormBorderStyle style) = 0;
    /// Shows or hides the mouse pointer over the window.
    virtual void SetCursorVisible(bool visible) = 0;
    /// Shows or hides the window.
    ///@{
    virtual void Show() = 0;
    virtual void Hide() = 0;
    ///@}
    /// True while the window is shown.
    virtual bool Visible() const = 0;
    /// True while the window has the keyboard focus.
    virtual bool HasInputFocus() const = 0;
    /// Reads the normal placement and show state; false when the window system cannot tell.
    virtual bool GetPlacement(TWindowPlacement& placement) const = 0;
    /// Applies a placement read by GetPlacement.
    virtual void SetPlacement(const TWindowPlacement& placement) = 0;
    /// The picture the desktop shows for the window (task bar, switcher), with the pixels
    /// of `transparentColor` left out. Windows nobody sees ignore it.
    virtual void SetIcon(const TDIB& /*picture*/, TColor /*transparentColor*/) {}
    /// Keeps the user from making the client area smaller than `width` x `height`.
    /// Windows nobody resizes ignore it.
    virtual void SetMinimumClientSize(int /*width*/, int /*height*/) {}
};

/// The windows, events, clock and error report of a backend.
class TWindowSystem {
public:
    virtual ~TWindowSystem() = default;
    /// Makes a new top-level window, hidden.
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow() = 0;
    /// The millisecond clock; 32 bits, wrapping like the system tick count.
    virtual uint32_t Milliseconds() = 0;
    /// Waits up to timeoutMs for an event (0: just look, negative: wait for ever).
    /// Returns false when none arrived in time.
    virtual bool WaitEvent(TPlatformEvent& event, int timeoutMs) = 0;
    /// Posts the quit message behind every event already waiting.
    virtual void PostQuit() = 0;
    /// The standard error report: a message box on a desktop, standard error headless.
    virtual void ShowErrorReport(const std::string& title, const std::string& message) = 0;
};
