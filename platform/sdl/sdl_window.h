/// \file
/// The SDL window system: top-level windows, the event queue turned into our events,
/// SDL's millisecond clock, the quit message and the error message box.
#pragma once

#include <cstdint>
#include <string>

#include "skirmish/platform/core/window_system.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;

class TSdlWindowSystem;

/// One SDL window. Outer sizes are the client size plus the frame the window manager
/// draws; until that frame is known the frame of the designed-for platform stands in,
/// so a stored outer size gives the client size the form was designed with.
class TSdlWindow : public TNativeWindow {
public:
    TSdlWindow();
    ~TSdlWindow() override;
    TSdlWindow(const TSdlWindow&) = delete;
    TSdlWindow& operator=(const TSdlWindow&) = delete;

    /// The SDL window.
    SDL_Window* Handle() const { return window_; }

    void SetCaption(const std::string& caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    TRect BoundsRect() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    /// Keeps the outer bounds, as the designed-for platform does.
    void SetBorderStyle(TFormBorderStyle style) override;
    void SetCursorVisible(bool visible) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    bool HasInputFocus() const override;
    bool GetPlacement(TWindowPlacement& placement) const override;
    void SetPlacement(const TWindowPlacement& placement) override;
    void SetIcon(const TDIB& picture, TColor transparentColor) override;
    void SetMinimumClientSize(int width, int height) override;

    /// Keeps the normal (restored) bounds up to date as the window moves and sizes.
    void WindowEvent(const SDL_WindowEvent& event);

private:
    TFrameExtents Frame() const;
    // Maximizes the window and waits until the window manager has given it its size.
    void Maximize();
    bool InNormalState() const;
    void RememberNormalBounds();

    SDL_Window* window_ = nullptr;
    TFormBorderStyle style_ = TFormBorderStyle::bsSizeable;
    mutable TFrameExtents frame_ = kDesignFrame;  // the sizeable frame, measured once known
    TRect normalBounds_;
    // A placement restored as maximized while the window had no sizeable border (coming
    // back from full screen, before the border is given back): window managers do not
    // maximize such a window, so it is maximized once its border is sizeable again.
    bool maximizeWhenSizeable_ = false;
    TRect requestedOuter_;  // outer bounds asked for; the position applies once mapped
};

/// SDL's windows, events, clock and message box.
class TSdlWindowSystem : public TWindowSystem {
public:
    TSdlWindowSystem();

    std::unique_ptr<TNativeWindow> CreateNativeWindow() override;
    uint32_t Milliseconds() override;
    bool WaitEvent(TPlatformEvent& event, int timeoutMs) override;
    void PostQuit() override;
    void ShowErrorReport(const std::string& title, const std::string& message) override;

private:
    bool Translate(const SDL_Event& sdlEvent, TPlatformEvent& event);

    uint32_t quitEventType_ = 0;
};
