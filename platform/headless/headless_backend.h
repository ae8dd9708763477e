// The headless backend: the headless window system with the headless display and
// input systems, for tests and tools that run the game without a window.
#pragma once

#include <memory>

#include "platform/core/backend.h"
#include "platform/display/display_system.h"
#include "platform/headless/headless_window.h"
#include "platform/input/input_system.h"

class THeadlessBackend : public TBackend {
public:
    THeadlessBackend();
    ~THeadlessBackend() override;

    TWindowSystem& Windows() override { return *windows_; }
    TDisplaySystem& Display() override { return *display_; }
    TInputSystem& Input() override { return *input_; }

    // The concrete window system: fake clock, event queue, recorded error reports.
    THeadlessWindowSystem& HeadlessWindows() { return *windows_; }

private:
    std::unique_ptr<THeadlessWindowSystem> windows_;
    std::unique_ptr<TDisplaySystem> display_;
    std::unique_ptr<TInputSystem> input_;
};
