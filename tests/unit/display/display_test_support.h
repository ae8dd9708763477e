// Shared pieces of the display tests: a form with a display control on the headless
// backend, a listener that writes down what it hears, and pixel reading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "platform/core/backend.h"
#include "platform/core/form.h"
#include "platform/display/dxdraw.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_display.h"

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

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRgb& c)
{
    return out << "(" << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ")";
}

inline uint32_t PixelAt(const TDirectDrawSurface& surface, int x, int y)
{
    const SDL_Surface* s = surface.Sdl();
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t*>(p);
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return *reinterpret_cast<const uint32_t*>(p);
    }
}

inline TRgb ColorAt(const TDirectDrawSurface& surface, int x, int y)
{
    TRgb c;
    SDL_GetRGB(PixelAt(surface, x, y), surface.Sdl()->format, &c.R, &c.G, &c.B);
    return c;
}

// How many pixels of the surface are not `color`.
inline int CountOther(const TDirectDrawSurface& surface, TRgb color)
{
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += !(ColorAt(surface, x, y) == color);
    return count;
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

    void SetFullScreen(bool on)
    {
        TDXDrawOptions options = dxdraw->Options();
        if (on)
            options.Include(TDXDrawOption::doFullScreen);
        else
            options.Exclude(TDXDrawOption::doFullScreen);
        dxdraw->SetOptions(options);
    }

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
