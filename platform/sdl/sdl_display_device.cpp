// The SDL display device: the screen surface, the texture and the ways a frame is shown.
#include "skirmish/platform/sdl/sdl_display_device.h"

#include <algorithm>

#include <SDL.h>

#include "skirmish/platform/display/display_errors.h"
#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/screen_copy.h"
#include "skirmish/platform/display/standard_palette.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/sdl/sdl_frame_presenter.h"
#include "skirmish/platform/sdl/web/sdl_web.h"

namespace {

// A screen larger than this is no screen; it keeps texture sizes sane.
constexpr int kMaxScreenSide = 16384;

// The format the texture takes: the screen's own when the renderer has it, so that a
// frame is uploaded without conversion; otherwise the window's own format, with which
// SDL's software renderer scales the texture onto the window without a temporary
// picture at each frame; otherwise the renderer's first packed format.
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
        // The window's format is found: only the screen's own, further on, beats it.
        if (fallback == windowFormat)
            continue;
        if (format == windowFormat) {
            fallback = format;
        } else if (fallback == SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(format) &&
                   !SDL_ISPIXELFORMAT_INDEXED(format)) {
            // Planar (FOURCC) and palette formats cannot take a converted frame.
            fallback = format;
        }
    }
    return fallback;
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
    // Nothing to fit: the whole output, which a present then leaves black.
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
        height = (2 * ph * ow + pw) / (2 * pw);  // the width fills it: bars above and below
    fit.Target = Bounds(static_cast<int>((ow - width) / 2), static_cast<int>((oh - height) / 2),
                        static_cast<int>(width), static_cast<int>(height));
    fit.WholeScale = static_cast<int>(std::max<int64_t>(1, std::min(ow / pw, oh / ph)));
    fit.Whole = width == pw * fit.WholeScale && height == ph * fit.WholeScale;
    return fit;
}

TSdlDisplayDevice::TSdlDisplayDevice(SDL_Window* window, SDL_Renderer* renderer, bool fullScreen, bool paceToDisplay)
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
    // An 8-bit desktop (an X screen of 256 colours): the windowed screen has a palette.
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

TSdlDisplayDevice::~TSdlDisplayDevice()
{
    SDL_DelEventWatch(&TSdlDisplayDevice::WatchEvent, this);
#ifdef __EMSCRIPTEN__
    FinishPagePresents();
#endif
    presenter_.reset();
    enlarged_.reset();
    lockedTexture_.reset();
    texture_.reset();
    primary_.reset();
    // Nothing to do if leaving full screen fails: the window stays as it is.
    if (fullScreen_)
        SDL_SetWindowFullscreen(window_, 0);
}

bool TSdlDisplayDevice::SetDisplayMode(const TDirectDrawDisplayMode& mode)
{
    // A window shows the desktop's mode; full screen takes any sane size and depth.
    if (!fullScreen_ || mode.Width <= 0 || mode.Height <= 0 || mode.Width > kMaxScreenSide ||
        mode.Height > kMaxScreenSide || !IsValidBitCount(mode.BitCount))
        return false;
    // The 8-bit mode's surfaces share the device's one palette.
    if (mode.BitCount == 8 && !palette_)
        palette_ = CreateStandardPalette();
    mode_ = mode;
    return true;
}

TPixelFormat TSdlDisplayDevice::ScreenFormat() const
{
    if (fullScreen_)
        return MakePixelFormat(mode_.BitCount, palette_.get());
    return PixelFormatOfSdl(desktopFormat_, palette_.get());
}

TDirectDrawSurface* TSdlDisplayDevice::CreatePrimarySurface()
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

std::unique_ptr<TDirectDrawSurface> TSdlDisplayDevice::CreateSurface(int width, int height, bool)
{
    try {
        return std::make_unique<TDirectDrawSurface>(width, height, ScreenFormat());
    } catch (const EDirectDrawSurfaceError&) {
        return nullptr;
    }
}

bool TSdlDisplayDevice::RestoreScreen()
{
    if (!primary_ || !MakeScreenTexture())
        return false;
    primary_->Restore();
    return true;
}

// At most one copy on the game's side before the frame reaches the texture, the
// presenter or the page (the header tells which buffers each presentation uses);
// nothing is made per frame unless the window's size changed.
void TSdlDisplayDevice::Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank)
{
    if (!primary_ || primary_->IsLost() || !FollowWindowSize())
        return;
    // The frame stands for the screen when it covers it 1:1 in its format; otherwise it
    // is placed (centred, stretched, clipped) onto the screen surface first.
    TDirectDrawSurface* picture = primary_.get();
    if (FrameCoversScreen(*primary_, surface, target) && surface.Format().SdlFormat == primary_->Format().SdlFormat)
        picture = &surface;
    else
        CopyToScreen(*primary_, surface, target);
#ifdef __EMSCRIPTEN__
    // A window's frame goes to the page's canvas as it lies in memory; a page that
    // cannot take it gets it through the texture below.
    if (!fullScreen_ && PresentToPage(*picture->Sdl()))
        return;
#endif
    // Full screen on the software renderer: the presenter thread shows it.
    if (presenter_) {
        presenter_->Hand(*picture);
        return;
    }
    if (!Upload(*picture->Sdl()))
        return;
    UseVSync(WaitsForVBlank(waitVBlank, paceToDisplay_, refreshRate_));
    // The frame's result is ignored, as a copy to the screen's is: a frame that
    // cannot be shown is dropped and the next one tries again.
    if (fullScreen_ ? !DrawFitted() : !DrawOneToOne())
        return;
    SDL_RenderPresent(renderer_);
}

// The picture into the texture: as it is when the texture has the screen's format,
// otherwise converted by SDL's blit straight into the locked texture's pixels.
bool TSdlDisplayDevice::Upload(SDL_Surface& picture)
{
    if (!convertOnUpload_)
        return SDL_UpdateTexture(texture_.get(), nullptr, picture.pixels, picture.pitch) == 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0)
        return false;
    // The surface over the texture's pixels is made at the first lock (a texture keeps
    // its pitch) and pointed at the pixels of each lock, so that the blit's colour map
    // from the screen's format is made once, not at each frame.
    if (!lockedTexture_ || lockedTexture_->pitch != pitch) {
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        int width = 0;
        int height = 0;
        lockedTexture_.reset();
        if (SDL_QueryTexture(texture_.get(), &format, nullptr, &width, &height) == 0)
            lockedTexture_.reset(
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, SDL_BITSPERPIXEL(format), pitch, format));
        if (!lockedTexture_) {
            SDL_UnlockTexture(texture_.get());
            return false;
        }
    }
    lockedTexture_->pixels = pixels;
    const bool converted = SDL_BlitSurface(&picture, nullptr, lockedTexture_.get(), nullptr) == 0;
    SDL_UnlockTexture(texture_.get());
    return converted;
}

// In a window the texture has the client area's size and covers the whole output:
// no clear is needed first (one pass over the frame less, at 100 frames a second).
bool TSdlDisplayDevice::DrawOneToOne() { return SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr) == 0; }

// Full screen: the screen fitted to the monitor with black bars. A fit by a whole
// factor is a plain copy with hard pixel edges. Otherwise the screen is first
// enlarged by the largest whole factor with hard edges into a texture of its own,
// and that is smoothed onto the rest of the way: each of the game's pixels covers
// the same room (2.25 x 2.25 output pixels for 640 x 480 on 1920 x 1080), crisp
// inside, with one blended output pixel at most where two pixels meet. Plain
// nearest-pixel scaling would make every fourth column and row wider than the
// others; plain smoothing would blur everything.
bool TSdlDisplayDevice::DrawFitted()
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
bool TSdlDisplayDevice::Enlarge(int factor)
{
    const int width = primary_->Width() * factor;
    const int height = primary_->Height() * factor;
    // Made again only when the screen or the factor changed.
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
    // The window is the target again even when the copy failed.
    return SDL_SetRenderTarget(renderer_, nullptr) == 0 && drawn;
}

int SDLCALL TSdlDisplayDevice::WatchEvent(void* userdata, SDL_Event* event)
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

void TSdlDisplayDevice::ScreenSize(int& width, int& height) const
{
    // Full screen, the screen is the mode's, whatever the monitor's size.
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
bool TSdlDisplayDevice::FollowWindowSize()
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

// What shows the screen at its present size: the presenter, or the texture (with the
// renderer's logical size for it).
bool TSdlDisplayDevice::MakeScreenTexture()
{
    presenter_.reset();
    enlarged_.reset();
    lockedTexture_.reset();
    texture_.reset();
    const int width = primary_->Width();
    const int height = primary_->Height();
    // Full screen the frame places itself on the output: no logical size.
    if (fullScreen_ && SDL_RenderSetLogicalSize(renderer_, 0, 0) != 0)
        return false;
    // Full screen on SDL's software renderer: the scaled present runs on a thread of
    // its own and never delays the game's next frame; it needs no texture. Paced to the
    // display, a frame waits for its own present, as asked, through the renderer.
    if (fullScreen_ && !paceToDisplay_ && TSdlFramePresenter::Usable(window_, renderer_)) {
        presenter_ = std::make_unique<TSdlFramePresenter>(window_, width, height, refreshRate_);
        return true;
    }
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
    convertOnUpload_ = textureFormat != screenFormat;
    // In a window the logical size shows the screen 1:1 (or by the monitor's pixel
    // ratio on HiDPI).
    if (!fullScreen_ && SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
        texture_.reset();
        return false;
    }
    return true;
}

void TSdlDisplayDevice::UseVSync(bool on)
{
    const int wanted = on ? 1 : 0;
    if (vsync_ == wanted)
        return;
    // A renderer that cannot wait for the vertical blank presents at once.
    SDL_RenderSetVSync(renderer_, wanted);
    vsync_ = wanted;
}
