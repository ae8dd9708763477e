// The SDL display system and its device.
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "platform/display/display_errors.h"
#include "platform/display/pixel_format.h"
#include "platform/display/screen_copy.h"
#include "platform/display/standard_palette.h"
#include "platform/errors/exceptions.h"
#include "platform/sdl/direct3d_win32.h"
#include "platform/sdl/sdl_frame_presenter.h"
#include "platform/sdl/sdl_ptrs.h"
#include "platform/sdl/sdl_web.h"
#include "platform/sdl/sdl_window.h"

namespace {

// A screen larger than this is no screen; it keeps texture sizes sane.
constexpr int kMaxScreenSide = 16384;

SDL_Window* HandleOf(TNativeWindow& window)
{
    auto* sdlWindow = dynamic_cast<TSdlWindow*>(&window);
    return sdlWindow ? sdlWindow->Handle() : nullptr;
}

// The format the texture takes: the screen's own when the renderer has it, so that a
// frame is uploaded without conversion; otherwise the renderer's first packed format.
uint32_t ChooseTextureFormat(SDL_Renderer* renderer, uint32_t screenFormat, uint32_t windowFormat)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return SDL_PIXELFORMAT_UNKNOWN;
    uint32_t fallback = SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const uint32_t format = info.texture_formats[i];
        if (format == screenFormat)
            return format;
        // Otherwise the window's own format: SDL's software renderer then scales the
        // texture onto the window without a temporary picture at each frame.
        if (format == windowFormat || (fallback == SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(format) &&
                                       !SDL_ISPIXELFORMAT_INDEXED(format)))
            if (fallback != windowFormat)
                fallback = format;
    }
    return fallback;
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

// The refresh rate of the monitor the window is on; 0 when unknown.
int RefreshRateOf(SDL_Window* window)
{
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

}  // namespace

bool WaitsForVBlank(bool asked, bool paceToDisplay, int refreshRate)
{
    return asked && (paceToDisplay || refreshRate >= kVBlankWaitMinRefreshRate);
}

TFullScreenFit FitFullScreen(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight)
{
    TFullScreenFit fit;
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        fit.Target = Bounds(0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0));
        return fit;
    }
    const int64_t ow = outputWidth, oh = outputHeight, pw = pictureWidth, ph = pictureHeight;
    int64_t width = ow;
    int64_t height = oh;
    if (ow * ph >= oh * pw)
        width = (2 * pw * oh + ph) / (2 * ph);  // the height fills the output; rounded
    else
        height = (2 * ph * ow + pw) / (2 * pw);
    fit.Target = Bounds(static_cast<int>((ow - width) / 2), static_cast<int>((oh - height) / 2),
                        static_cast<int>(width), static_cast<int>(height));
    fit.WholeScale = static_cast<int>(std::max<int64_t>(1, std::min(ow / pw, oh / ph)));
    fit.Whole = width == pw * fit.WholeScale && height == ph * fit.WholeScale;
    return fit;
}

// The display system object of one initialized display.
class TSdlDisplayDevice : public TDisplayDevice {
public:
    TSdlDisplayDevice(SDL_Window* window, SDL_Renderer* renderer, bool fullScreen, bool paceToDisplay)
        : window_(window), renderer_(renderer), fullScreen_(fullScreen), paceToDisplay_(paceToDisplay)
    {
        desktopFormat_ = SDL_GetWindowPixelFormat(window_);
#ifdef __EMSCRIPTEN__
        // In a page the screen has the canvas's byte order, so that a frame goes into
        // the canvas as it is (sdl_web.h).
        desktopFormat_ = PageScreenFormat();
#endif
        if (desktopFormat_ == SDL_PIXELFORMAT_UNKNOWN)
            RaiseDisplayCannotBeInitialized();
        if (SDL_ISPIXELFORMAT_INDEXED(desktopFormat_))
            palette_ = CreateStandardPalette();
        if (ChooseTextureFormat(renderer_, desktopFormat_, desktopFormat_) == SDL_PIXELFORMAT_UNKNOWN)
            RaiseDisplayInterfaceTooOld();
        // Full screen takes the whole monitor for the borderless window; nothing else
        // of the desktop changes, so leaving it gives everything back as it was.
        if (fullScreen_ && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            RaiseDisplayCannotBeInitialized();
        refreshRate_ = RefreshRateOf(window_);
        SDL_AddEventWatch(&TSdlDisplayDevice::WatchEvent, this);
    }

    ~TSdlDisplayDevice() override
    {
        SDL_DelEventWatch(&TSdlDisplayDevice::WatchEvent, this);
#ifdef __EMSCRIPTEN__
        FinishPagePresents();
#endif
        presenter_.reset();
        enlarged_.reset();
        texture_.reset();
        staging_.reset();
        primary_.reset();
        // Nothing to do if leaving full screen fails: the window stays as it is.
        if (fullScreen_)
            SDL_SetWindowFullscreen(window_, 0);
    }

    bool SetDisplayMode(const TDirectDrawDisplayMode& mode) override
    {
        if (!fullScreen_ || mode.Width <= 0 || mode.Height <= 0 || mode.Width > kMaxScreenSide ||
            mode.Height > kMaxScreenSide || !IsValidBitCount(mode.BitCount))
            return false;
        if (mode.BitCount == 8 && !palette_)
            palette_ = CreateStandardPalette();
        mode_ = mode;
        return true;
    }

    TPixelFormat ScreenFormat() const override
    {
        if (fullScreen_)
            return MakePixelFormat(mode_.BitCount, palette_.get());
        return PixelFormatOfSdl(desktopFormat_, palette_.get());
    }

    TDirectDrawSurface* CreatePrimarySurface() override
    {
        int width = 0;
        int height = 0;
        ScreenSize(width, height);
        try {
            primary_ = std::make_unique<TDirectDrawSurface>(width, height, ScreenFormat());
        } catch (const EDirectDrawSurfaceError&) {
            return nullptr;
        }
        if (!MakeScreenTexture()) {
            primary_.reset();
            return nullptr;
        }
        return primary_.get();
    }

    TDirectDrawSurface* PrimarySurface() const override { return primary_.get(); }

    // Surfaces are SDL surfaces in memory either way; the video side is the texture.
    std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool) override
    {
        try {
            return std::make_unique<TDirectDrawSurface>(width, height, ScreenFormat());
        } catch (const EDirectDrawSurfaceError&) {
            return nullptr;
        }
    }

    bool ScreenLost() const override { return primary_ && primary_->IsLost(); }

    bool RestoreScreen() override
    {
        if (!primary_ || !MakeScreenTexture())
            return false;
        primary_->Restore();
        return true;
    }

    // One upload into the texture and one copy to the window per frame; nothing is made
    // per frame unless the window's size changed.
    void Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank) override
    {
        if (!primary_ || primary_->IsLost() || !FollowWindowSize())
            return;
        TDirectDrawSurface* picture = primary_.get();
        if (FrameCoversScreen(*primary_, surface, target) && surface.Format().SdlFormat == primary_->Format().SdlFormat)
            picture = &surface;
        else
            CopyToScreen(*primary_, surface, target);
#ifdef __EMSCRIPTEN__
        // A window's frame goes to the page's canvas as it lies in memory.
        if (!fullScreen_ && PresentToPage(*picture->Sdl()))
            return;
#endif
        if (presenter_) {
            presenter_->Hand(*picture);
            return;
        }
        SDL_Surface* upload = picture->Sdl();
        if (staging_) {
            if (SDL_BlitSurface(upload, nullptr, staging_.get(), nullptr) != 0)
                return;
            upload = staging_.get();
        }
        if (SDL_UpdateTexture(texture_.get(), nullptr, upload->pixels, upload->pitch) != 0)
            return;
        UseVSync(WaitsForVBlank(waitVBlank, paceToDisplay_, refreshRate_));
        // The frame's result is ignored, as a copy to the screen's is: a frame that
        // cannot be shown is dropped and the next one tries again.
        if (fullScreen_ ? !DrawFitted() : !DrawOneToOne())
            return;
        SDL_RenderPresent(renderer_);
    }

private:
    // In a window the texture has the client area's size and covers the whole output:
    // no clear is needed first (one pass over the frame less, at 100 frames a second).
    bool DrawOneToOne() { return SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr) == 0; }

    // Full screen: the screen fitted to the monitor with black bars. A fit by a whole
    // factor is a plain copy with hard pixel edges. Otherwise the screen is first
    // enlarged by the largest whole factor with hard edges into a texture of its own,
    // and that is smoothed onto the rest of the way: each of the game's pixels covers
    // the same room (2.25 x 2.25 output pixels for 640 x 480 on 1920 x 1080), crisp
    // inside, with one blended output pixel at most where two pixels meet. Plain
    // nearest-pixel scaling would make every fourth column and row wider than the
    // others; plain smoothing would blur everything.
    bool DrawFitted()
    {
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0)
            return false;
        const TFullScreenFit fit = FitFullScreen(outputWidth, outputHeight, primary_->Width(), primary_->Height());
        const SDL_Rect target{fit.Target.Left, fit.Target.Top, fit.Target.Width(), fit.Target.Height()};
        SDL_Texture* picture = texture_.get();
        if (!fit.Whole && fit.WholeScale > 1 && Enlarge(fit.WholeScale))
            picture = enlarged_.get();
        // Without a whole-factor pass (a screen smaller than twice the game's, or a
        // renderer without target textures) the one copy smooths, unless it is whole.
        const SDL_ScaleMode finalScale = fit.Whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (picture == texture_.get() && SDL_SetTextureScaleMode(picture, finalScale) != 0)
            return false;
        return SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
               SDL_RenderCopy(renderer_, picture, nullptr, &target) == 0;
    }

    // The screen enlarged `factor` times with hard edges into enlarged_; false when the
    // renderer cannot draw into a texture.
    bool Enlarge(int factor)
    {
        const int width = primary_->Width() * factor;
        const int height = primary_->Height() * factor;
        if (!enlarged_ || enlargedWidth_ != width || enlargedHeight_ != height) {
            enlarged_.reset();
            if (!SDL_RenderTargetSupported(renderer_))
                return false;
            // In the screen texture's format, which is the window's where the screen's
            // cannot be had: no conversion on the way.
            Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
            if (SDL_QueryTexture(texture_.get(), &format, nullptr, nullptr, nullptr) != 0)
                return false;
            enlarged_.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height));
            if (!enlarged_ || SDL_SetTextureBlendMode(enlarged_.get(), SDL_BLENDMODE_NONE) != 0 ||
                SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear) != 0) {
                enlarged_.reset();
                return false;
            }
            enlargedWidth_ = width;
            enlargedHeight_ = height;
        }
        const bool drawn = SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest) == 0 &&
                           SDL_SetRenderTarget(renderer_, enlarged_.get()) == 0 &&
                           SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr) == 0;
        return SDL_SetRenderTarget(renderer_, nullptr) == 0 && drawn;
    }

    static int SDLCALL WatchEvent(void* userdata, SDL_Event* event)
    {
        // The renderer lost its textures (a device reset): the screen is lost until the
        // display restores it, which makes the texture anew.
        auto* device = static_cast<TSdlDisplayDevice*>(userdata);
        if (event->type == SDL_RENDER_DEVICE_RESET) {
            if (device->primary_)
                device->primary_->SetLost(true);
        }
        // Uncovered: the presenter puts its bars out again with the next picture.
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
            event->window.windowID == SDL_GetWindowID(device->window_) && device->presenter_)
            device->presenter_->Exposed();
        return 0;
    }

    void ScreenSize(int& width, int& height) const
    {
        if (fullScreen_) {
            width = mode_.Width;
            height = mode_.Height;
            return;
        }
        SDL_GetWindowSize(window_, &width, &height);
        width = std::clamp(width, 1, kMaxScreenSide);
        height = std::clamp(height, 1, kMaxScreenSide);
    }

    // Windowed, the screen is the client area: a new window size makes the screen anew.
    bool FollowWindowSize()
    {
        int width = 0;
        int height = 0;
        ScreenSize(width, height);
        if (width == primary_->Width() && height == primary_->Height())
            return true;
        try {
            primary_->SetSize(width, height);
        } catch (const EDirectDrawSurfaceError&) {
            return false;
        }
        return MakeScreenTexture();
    }

    // The texture, the conversion surface and the renderer's logical size for the
    // screen's present size.
    bool MakeScreenTexture()
    {
        presenter_.reset();
        enlarged_.reset();
        texture_.reset();
        staging_.reset();
        const int width = primary_->Width();
        const int height = primary_->Height();
        const uint32_t screenFormat = primary_->Format().SdlFormat;
        const uint32_t textureFormat = ChooseTextureFormat(renderer_, screenFormat, desktopFormat_);
        if (textureFormat == SDL_PIXELFORMAT_UNKNOWN)
            return false;
        texture_.reset(SDL_CreateTexture(renderer_, textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_ || SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest) != 0) {
            texture_.reset();
            return false;
        }
        if (textureFormat != screenFormat) {
            staging_.reset(
                SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(textureFormat), textureFormat));
            if (!staging_ || SDL_SetSurfaceBlendMode(staging_.get(), SDL_BLENDMODE_NONE) != 0) {
                texture_.reset();
                staging_.reset();
                return false;
            }
        }
        // In a window the logical size shows the screen 1:1 (or by the monitor's pixel
        // ratio on HiDPI); in full screen the frame places itself on the output.
        if (fullScreen_ ? SDL_RenderSetLogicalSize(renderer_, 0, 0) != 0
                        : SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
            texture_.reset();
            staging_.reset();
            return false;
        }
        // Full screen on SDL's software renderer: the scaled present runs on a thread of
        // its own and never delays the game's next frame. Paced to the display, a frame
        // waits for its own present, as asked.
        if (fullScreen_ && !paceToDisplay_ && TSdlFramePresenter::Usable(window_, renderer_))
            presenter_ = std::make_unique<TSdlFramePresenter>(window_, width, height, refreshRate_);
        return true;
    }

    void UseVSync(bool on)
    {
        const int wanted = on ? 1 : 0;
        if (vsync_ == wanted)
            return;
        // A renderer that cannot wait for the vertical blank presents at once.
        SDL_RenderSetVSync(renderer_, wanted);
        vsync_ = wanted;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;  // the system's, kept for the window
    bool fullScreen_;
    bool paceToDisplay_;
    int refreshRate_ = 0;  // Hz of the window's monitor; 0 unknown
    uint32_t desktopFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    TDirectDrawDisplayMode mode_;
    TSdlPalettePtr palette_;
    std::unique_ptr<TDirectDrawSurface> primary_;
    TSdlTexturePtr texture_;
    TSdlSurfacePtr staging_;  // the screen in the texture's format, when the two differ
    TSdlTexturePtr enlarged_;  // full screen: the screen enlarged by a whole factor
    int enlargedWidth_ = 0;
    int enlargedHeight_ = 0;
    int vsync_ = -1;
    std::unique_ptr<TSdlFramePresenter> presenter_;  // full screen on the software renderer
};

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
