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

enum class TFormBorderStyle { bsNone, bsSizeable };

/// Modifier keys held with a key event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool operator==(const TShiftState&) const = default;
};

/// The border a sizeable window had on the platform the forms were designed on: stored
/// outer sizes turn into client sizes with it until the real border is known.
struct TFrameExtents {
    int Left = 0;
    int Top = 0;  ///< caption included
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TFrameExtents&) const = default;
};
constexpr TFrameExtents kDesignFrame{4, 23, 4, 4};

/// The positions and sizes a stored window or control may have: the 16-bit range of the
/// window system's coordinates, so that a position plus a size stays far inside 32 bits.
constexpr int kMinWindowCoordinate = -32768;
constexpr int kMaxWindowCoordinate = 32767;

/// The window's normal (restored) position and outer size and its show state.
struct TWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
    bool Minimized = false;
};

// One event of the window system, already in our own terms.
class TNativeWindow;

struct TPlatformEvent {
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
    TKind Kind = TKind::None;
    uint16_t Key = 0;
    TShiftState Shift;
    bool Repeat = false;
    int Width = 0;
    int Height = 0;
    TNativeWindow* Window = nullptr;  ///< the window the event is about; null: the main form's
};

/// A top-level window. Sizes are outer sizes (border and caption included) except where
/// a name says client.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual TRect BoundsRect() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void SetBorderStyle(TFormBorderStyle style) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual bool HasInputFocus() const = 0;
    virtual bool GetPlacement(TWindowPlacement& placement) const = 0;
    virtual void SetPlacement(const TWindowPlacement& placement) = 0;
    /// The picture the desktop shows for the window (task bar, switcher), with the pixels
    /// of `transparentColor` left out. Windows nobody sees ignore it.
    virtual void SetIcon(const TDIB& /*picture*/, TColor /*transparentColor*/) {}
};

class TWindowSystem {
public:
    virtual ~TWindowSystem() = default;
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
