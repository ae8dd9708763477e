// Shared pieces of the display tests: a form with a display control on the headless
// backend and a listener that writes down what it hears (pixels: tests/support/pixels.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_display.h"
#include "tests/support/pixels.h"

inline const char* NotificationName(DisplayNotification kind)
{
    switch (kind) {
    case DisplayNotification::DisplayDestroying: return "DisplayDestroying";
    case DisplayNotification::DisplayInitializing: return "DisplayInitializing";
    case DisplayNotification::DisplayInitialized: return "DisplayInitialized";
    case DisplayNotification::SurfaceInitialized: return "SurfaceInitialized";
    case DisplayNotification::DisplayFinalized: return "DisplayFinalized";
    case DisplayNotification::SurfaceFinalized: return "SurfaceFinalized";
    case DisplayNotification::SurfaceRestored: return "SurfaceRestored";
    case DisplayNotification::SurfaceSizeSet: return "SurfaceSizeSet";
    }
    return "?";
}

// Writes "name:Notification" into a log shared by several listeners, so that the log
// shows the order across listeners. `Then` runs after each entry, for listeners that
// act on what they hear.
class TRecordingListener : public TDXDrawListener {
public:
    TRecordingListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) override
    {
        log_.push_back(name_ + ":" + NotificationName(kind));
        if (Then)
            Then(sender, kind);
    }
    std::function<void(TCustomDXDraw&, DisplayNotification)> Then;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Switches the display's full-screen option on or off, the others kept.
inline void SetFullScreen(TCustomDXDraw& dxdraw, bool on)
{
    TDXDrawOptions options = dxdraw.Options();
    if (on)
        options.Include(TDXDrawOption::doFullScreen);
    else
        options.Exclude(TDXDrawOption::doFullScreen);
    dxdraw.SetOptions(options);
}

// A form of the game's size (client area 688 x 453) with a display control aligned to
// its client area, on the headless backend.
class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture()
    {
        SetCurrentBackend(&backend);
        form = std::make_unique<TForm>(nullptr);
        SetClientSize(688, 453);
        dxdraw = new TDXDraw(form.get());
        dxdraw->SetBounds(0, 0, 688, 453);
        dxdraw->SetAlign(TAlign::alClient);
    }
    ~DisplayFixture() override
    {
        form.reset();
        SetCurrentBackend(nullptr);
    }

    void SetClientSize(int width, int height) { form->SetBounds(229, 107, width + 8, height + 27); }

    void Listen()
    {
        dxdraw->RegisterNotify(&first);
        dxdraw->RegisterNotify(&second);
        log.clear();
    }

    void SetFullScreen(bool on) { ::SetFullScreen(*dxdraw, on); }

    std::vector<std::string> Told(const std::string& name, std::initializer_list<DisplayNotification> kinds)
    {
        std::vector<std::string> entries;
        for (DisplayNotification kind : kinds)
            entries.push_back(name + ":" + NotificationName(kind));
        return entries;
    }

    THeadlessBackend backend;
    THeadlessDisplaySystem& system = backend.HeadlessDisplay();
    std::unique_ptr<TForm> form;
    TDXDraw* dxdraw = nullptr;  // owned by the form
    std::vector<std::string> log;
    TRecordingListener first{"first", log};    // registered first, like the image list
    TRecordingListener second{"second", log};  // registered next, like the sprite engine
};
