/// \file
/// The headless backend: the headless window system with the headless display and
/// input systems, for tests and tools that run the game without a window.
#pragma once

#include <memory>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/headless/headless_display.h"
#include "skirmish/platform/headless/headless_input.h"
#include "skirmish/platform/headless/headless_window.h"

/// The backend without a window, for tests and tools.
class THeadlessBackend : public TBackend {
public:
    THeadlessBackend();
    ~THeadlessBackend() override;

    TWindowSystem& Windows() override { return *windows_; }
    TDisplaySystem& Display() override { return *display_; }
    TInputSystem& Input() override { return *input_; }

    /// The concrete systems: fake clock, event queue and recorded error reports; the
    /// in-memory screen with its failure switches; the hand-set keyboard and joystick.
    ///@{
    THeadlessWindowSystem& HeadlessWindows() { return *windows_; }
    THeadlessDisplaySystem& HeadlessDisplay() { return *display_; }
    THeadlessInputSystem& HeadlessInput() { return *input_; }
    ///@}

private:
    std::unique_ptr<THeadlessWindowSystem> windows_;
    std::unique_ptr<THeadlessDisplaySystem> display_;
    std::unique_ptr<THeadlessInputSystem> input_;
};
