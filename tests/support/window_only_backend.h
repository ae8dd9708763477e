// A backend for the framework's own tests: the headless window system alone (these
// tests need no display or input), and an application fixture built on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_window.h"

class TWindowOnlyBackend : public TBackend {
public:
    TWindowSystem& Windows() override { return windows; }
    TDisplaySystem& Display() override { throw EPlatformError("no display in these tests"); }
    TInputSystem& Input() override { throw EPlatformError("no input in these tests"); }
    THeadlessWindowSystem windows;
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
    {
        auto backend = std::make_unique<TWindowOnlyBackend>();
        windows = &backend->windows;
        windows->EchoErrorReports = false;
        app = std::make_unique<TApplication>(std::move(backend));
    }

    THeadlessWindowSystem* windows = nullptr;
    std::unique_ptr<TApplication> app;
};
