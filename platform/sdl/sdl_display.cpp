// The SDL display system: one renderer per window, kept for the window's life, and the
// display devices made on it (sdl_display_device.h).
#include "skirmish/platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "skirmish/platform/display/display_errors.h"
#include "skirmish/platform/display/display_modes.h"
#include "skirmish/platform/sdl/win32/direct3d.h"
#include "skirmish/platform/sdl/sdl_display_device.h"
#include "skirmish/platform/sdl/sdl_window.h"

namespace {

SDL_Window* HandleOf(TNativeWindow& window)
{
    auto* sdlWindow = dynamic_cast<TSdlWindow*>(&window);
    return sdlWindow ? sdlWindow->Handle() : nullptr;
}

// True when the renderer draws through OpenGL done on the processor (Mesa's llvmpipe and
// its kin), as on a machine without a graphics card. Measured under Xvfb, the game's
// window took 18 % of a core that way and a few percent through the window's own
// framebuffer; with a real GPU, OpenGL stays.
bool IsSoftwareOpenGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return false;
    using TGetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name)
        return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, software))
            return true;
    return false;
}

}  // namespace

TSdlDisplaySystem::TSdlDisplaySystem() = default;

TSdlDisplaySystem::~TSdlDisplaySystem() = default;

SDL_Renderer* TSdlDisplaySystem::RendererFor(SDL_Window* window)
{
    for (auto& [owner, renderer] : renderers_)
        if (owner == window)
            return renderer.get();
    const auto driverIndex = [](const std::string& name) {
        for (int i = 0; !name.empty() && i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
                return i;
        }
        return -1;
    };
    const int driver = driverIndex(RenderDriver);
    TSdlRendererPtr renderer(SDL_CreateRenderer(window, driver, 0));
    if (renderer && driver < 0 && IsDirect3DOverOpenGl(renderer.get())) {
        // Under Wine, SDL's OpenGL renderer goes to the system's OpenGL directly instead
        // of through Wine's Direct3D, and is found out below when that OpenGL is done in
        // software (Direct3D over llvmpipe held 50 frames a second for 65-85 % of a core).
        renderer.reset();
        renderer.reset(SDL_CreateRenderer(window, driverIndex("opengl"), 0));
        if (!renderer)
            renderer.reset(SDL_CreateRenderer(window, -1, 0));
    }
    if (renderer && driver < 0 && (IsSoftwareOpenGl(renderer.get()) || IsSoftwareDirect3D(renderer.get()))) {
        // SDL's software renderer onto the window's framebuffer, which without the hint
        // would itself go through a software OpenGL texture.
        renderer.reset();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!renderer)
        return nullptr;
    // SDL makes the window anew for an OpenGL renderer, and on X11 the new window has
    // forgotten its smallest size: the window manager is told it again.
    int minWidth = 0, minHeight = 0;
    SDL_GetWindowMinimumSize(window, &minWidth, &minHeight);
    if (minWidth > 0 && minHeight > 0)
        SDL_SetWindowMinimumSize(window, minWidth, minHeight);
    renderers_.emplace_back(window, std::move(renderer));
    return renderers_.back().second.get();
}

std::unique_ptr<TDisplayDevice> TSdlDisplaySystem::CreateDevice(TNativeWindow& window, bool fullScreen)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        RaiseDisplayLibraryNotLoaded("SDL2 video");
    SDL_Window* handle = HandleOf(window);
    SDL_Renderer* renderer = handle ? RendererFor(handle) : nullptr;
    if (!renderer) {
        // Nor can its background be painted. Trying again at each repaint would make the
        // window anew each time (SDL remakes a window for an OpenGL renderer), so that a
        // shown window would change under the player; the next Initialize tries again.
        if (handle && std::find(unpaintable_.begin(), unpaintable_.end(), handle) == unpaintable_.end())
            unpaintable_.push_back(handle);
        RaiseDisplayCannotBeInitialized();
    }
    std::erase(unpaintable_, handle);
    return std::make_unique<TSdlDisplayDevice>(handle, renderer, fullScreen, PaceToDisplay);
}

TDisplayModeList TSdlDisplaySystem::DisplayModes(TNativeWindow* window)
{
    SDL_Window* handle = window ? HandleOf(*window) : nullptr;
    const int display = handle ? std::max(SDL_GetWindowDisplayIndex(handle), 0) : 0;
    TDisplayModeList sizes;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        sizes.push_back({mode.w, mode.h, 0});
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i)
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            sizes.push_back({mode.w, mode.h, 0});
    // Every size of the monitor can show the game's screen at any bit count.
    return ModesAtEveryBitCount(sizes);
}

void TSdlDisplaySystem::PaintBackground(TNativeWindow& window, uint32_t color)
{
    SDL_Window* handle = HandleOf(window);
    if (!handle || std::find(unpaintable_.begin(), unpaintable_.end(), handle) != unpaintable_.end())
        return;
    SDL_Renderer* renderer = RendererFor(handle);
    if (!renderer) {
        unpaintable_.push_back(handle);
        return;
    }
    // Repainting a background that cannot be painted leaves the window as it is.
    if (SDL_SetRenderDrawColor(renderer, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 255) != 0 ||
        SDL_RenderClear(renderer) != 0)
        return;
    SDL_RenderPresent(renderer);
}

void TSdlDisplaySystem::ReleaseWindow(TNativeWindow& window)
{
    SDL_Window* handle = HandleOf(window);
    std::erase_if(renderers_, [&](const auto& entry) { return entry.first == handle; });
    std::erase(unpaintable_, handle);
}

std::unique_ptr<TSdlDisplaySystem> CreateSdlDisplaySystem(TWindowSystem&)
{
    return std::make_unique<TSdlDisplaySystem>();
}
