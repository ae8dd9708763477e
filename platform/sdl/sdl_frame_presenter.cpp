// The full-screen presenter thread and its one-frame mailbox.
#include "skirmish/platform/sdl/sdl_frame_presenter.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

#include <SDL.h>

#include "skirmish/platform/core/transitions.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/sdl/sdl_display_device.h"

namespace {

// The live presenters, for FinishSdlPresents.
std::mutex registryMutex;
std::vector<TSdlFramePresenter*> registry;

constexpr int kUnknownRefreshRate = 60;

using TPhase = TSdlFramePresenter::TPhase;

// Read by the asserts of the phase changes alone (so unused where asserts are off).
// clang-format off
[[maybe_unused]] constexpr TTransition<TPhase> kTransitions[] = {
    {TPhase::Idle,     TPhase::Running},
    {TPhase::Idle,     TPhase::Ended},
    {TPhase::Running,  TPhase::Stale},
    {TPhase::Running,  TPhase::Stopping},
    {TPhase::Stale,    TPhase::Stopping},
    {TPhase::Stopping, TPhase::Idle},
};
// clang-format on

// The presenter's thread runs (and the framebuffer is taken).
constexpr bool IsStarted(TPhase phase) { return phase == TPhase::Running || phase == TPhase::Stale; }

bool IsFourByteFormat(uint32_t format)
{
    return !SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_ISPIXELFORMAT_INDEXED(format) && SDL_BYTESPERPIXEL(format) == 4;
}

}  // namespace

bool TSdlFramePresenter::Usable(SDL_Window* window, SDL_Renderer* renderer)
{
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
    (void)window;
    (void)renderer;
    return false;
#else
    SDL_RendererInfo info;
    if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0 ||
        !IsFourByteFormat(SDL_GetWindowPixelFormat(window)))
        return false;
    // X11's framebuffer is shared memory put by Xlib, which SDL makes safe for threads;
    // unless the hint turns it off, SDL would instead back the window's framebuffer with
    // a texture of a renderer of its own, which belongs to the game's thread.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") == 0)
        return true;
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return driver && std::strcmp(driver, "x11") == 0 && acceleration &&
           (std::strcmp(acceleration, "0") == 0 || SDL_strcasecmp(acceleration, "software") == 0);
#endif
}

TSdlFramePresenter::TSdlFramePresenter(SDL_Window* window, int pictureWidth, int pictureHeight, int refreshRate,
                                       TPut put)
    : window_(window), put_(put ? std::move(put) : TPut(SDL_UpdateWindowSurfaceRects)), pictureWidth_(std::max(pictureWidth, 1)), pictureHeight_(std::max(pictureHeight, 1)),
      period_(std::chrono::nanoseconds(1'000'000'000 / (refreshRate > 0 ? refreshRate : kUnknownRefreshRate))),
      back_(std::make_unique<TFrame>()), pending_(std::make_unique<TFrame>()), front_(std::make_unique<TFrame>())
{
    const std::lock_guard<std::mutex> lock(registryMutex);
    registry.push_back(this);
}

TSdlFramePresenter::~TSdlFramePresenter()
{
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        std::erase(registry, this);
    }
    Stop();
    const std::lock_guard<std::mutex> lock(mutex_);
    Enter(TPhase::Ended);
}

void TSdlFramePresenter::Enter(TPhase next)
{
    assert(TransitionAllowed(kTransitions, phase_, next) && "the presenter's phase cannot change that way");
    phase_ = next;
}

TSdlFramePresenter::TPhase TSdlFramePresenter::Phase() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return phase_;
}

bool TSdlFramePresenter::Start()
{
    framebuffer_ = SDL_GetWindowSurface(window_);
    if (!framebuffer_ || !IsFourByteFormat(framebuffer_->format->format))
        return false;
    const TFullScreenFit fit = FitFullScreen(framebuffer_->w, framebuffer_->h, pictureWidth_, pictureHeight_);
    target_ = fit.Target;
    if (target_.Width() <= 0 || target_.Height() <= 0)
        return false;
    scaler_.Configure(pictureWidth_, pictureHeight_, target_.Width(), target_.Height(), fit.WholeScale);
    mappedPalette_ = nullptr;  // output pixels of another format
    onScreen_.Pixels.clear();  // a new framebuffer shows nothing yet
    // Room for everything a present needs, so that the presenter's thread allocates
    // nothing while the game runs.
    const size_t largestFrame = static_cast<size_t>(pictureWidth_) * pictureHeight_ * 4;
    for (TFrame* frame : {back_.get(), pending_.get(), front_.get(), &onScreen_})
        frame->Pixels.reserve(largestFrame);
    changedRows_.assign(static_cast<size_t>(pictureHeight_), 1);
    rects_.clear();
    rects_.reserve(static_cast<size_t>(target_.Height()) / 2 + 2);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        putWhole_ = true;
        newFrame_ = false;
        Enter(TPhase::Running);
    }
    thread_ = std::thread(&TSdlFramePresenter::Run, this);
    return true;
}

// Nothing when Idle: the thread is not running.
void TSdlFramePresenter::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!IsStarted(phase_))
            return;
        Enter(TPhase::Stopping);
    }
    wake_.notify_all();
    thread_.join();
    framebuffer_ = nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    Enter(TPhase::Idle);
    shownSerial_ = handed_;  // frames never to be shown are not waited for
    shown_.notify_all();
}

void TSdlFramePresenter::Hand(TDirectDrawSurface& frame)
{
    if (frame.Width() != pictureWidth_ || frame.Height() != pictureHeight_)
        return;
    // A new window size (full screen being taken or left) or a failed put: the
    // framebuffer is taken anew, with the presenter stopped so that nothing uses the old.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Only this thread leaves Idle or enters it: the phase read stays true but for Running
    // becoming Stale, which the next frame sees.
    const TPhase phase = Phase();
    if (phase == TPhase::Stale ||
        (phase == TPhase::Running && (windowWidth != framebuffer_->w || windowHeight != framebuffer_->h)))
        Stop();
    if (Phase() == TPhase::Idle && !Start())
        return;
    if (!CopyFrame(frame, *back_))
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        back_->Serial = ++handed_;
        std::swap(back_, pending_);
        newFrame_ = true;
    }
    wake_.notify_one();
}

bool TSdlFramePresenter::CopyFrame(TDirectDrawSurface& frame, TFrame& into)
{
    const uint32_t outputFormat = framebuffer_->format->format;
    const uint32_t frameFormat = frame.Format().SdlFormat;
    const bool indexed = frame.BitCount() == 8;
    const int rowBytes = indexed ? pictureWidth_ : pictureWidth_ * 4;
    into.Indexed = indexed;
    into.Pitch = rowBytes;
    into.Pixels.resize(static_cast<size_t>(rowBytes) * pictureHeight_);
    TLockedArea locked;
    if (!frame.Lock(frame.ClientRect(), locked))
        return false;
    bool copied = true;
    if (indexed || frameFormat == outputFormat) {
        for (int y = 0; y < pictureHeight_; ++y)
            std::memcpy(into.Pixels.data() + static_cast<std::ptrdiff_t>(y) * rowBytes,
                        locked.Bits + static_cast<std::ptrdiff_t>(y) * locked.Pitch, static_cast<size_t>(rowBytes));
    } else {
        copied = SDL_ConvertPixels(pictureWidth_, pictureHeight_, frameFormat, locked.Bits, locked.Pitch, outputFormat,
                                   into.Pixels.data(), rowBytes) == 0;
    }
    frame.Unlock();
    if (indexed) {
        SDL_Palette* palette = frame.Sdl()->format->palette;
        if (!palette)
            return false;
        if (palette != mappedPalette_ || palette->version != mappedVersion_) {
            mapped_.fill(SDL_MapRGB(framebuffer_->format, 0, 0, 0));
            for (int i = 0; i < std::min(palette->ncolors, 256); ++i)
                mapped_[static_cast<size_t>(i)] = SDL_MapRGB(framebuffer_->format, palette->colors[i].r,
                                                             palette->colors[i].g, palette->colors[i].b);
            mappedPalette_ = palette;
            mappedVersion_ = palette->version;
        }
        into.Palette = mapped_;
    }
    return copied;
}

void TSdlFramePresenter::Exposed()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        putWhole_ = true;
    }
    wake_.notify_one();
}

void TSdlFramePresenter::Finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    shown_.wait_for(lock, std::chrono::seconds(1), [&] { return shownSerial_ >= handed_; });
}

void TSdlFramePresenter::Run()
{
    SDL_Surface* framebuffer = framebuffer_;
    const SDL_Rect whole{0, 0, framebuffer->w, framebuffer->h};
    uint8_t* targetPixels = static_cast<uint8_t*>(framebuffer->pixels) +
                            static_cast<std::ptrdiff_t>(target_.Top) * framebuffer->pitch + target_.Left * 4;
    // The bars once per framebuffer (here, off the game's thread: at 3840 x 2160 that is
    // 33 MB); each frame then writes and puts the changed rows of the picture only.
    SDL_FillRect(framebuffer, nullptr, SDL_MapRGB(framebuffer->format, 0, 0, 0));
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return phase_ == TPhase::Stopping || newFrame_ || putWhole_; });
        if (phase_ == TPhase::Stopping)
            break;
        const bool fresh = newFrame_;
        if (fresh) {
            std::swap(pending_, front_);
            newFrame_ = false;
        }
        const bool putWhole = putWhole_;
        putWhole_ = false;
        lock.unlock();

        const auto started = std::chrono::steady_clock::now();
        const std::vector<SDL_Rect>* rects = &rects_;
        if (fresh)
            rects = &ScaleChanged(*front_, targetPixels, framebuffer->pitch, putWhole);
        if (putWhole) {
            rects_.assign(1, whole);
            rects = &rects_;
        } else if (!fresh) {
            rects_.clear();
        }
        const bool put = rects->empty() || put_(window_, rects->data(), static_cast<int>(rects->size())) == 0;
        if (put && !rects->empty())
            ++shownCount_;

        lock.lock();
        // The framebuffer must be taken again: the next frame handed does it.
        if (!put && phase_ == TPhase::Running)
            Enter(TPhase::Stale);
        if (fresh)
            shownSerial_ = front_->Serial;
        shown_.notify_all();
        // At most one picture per refresh: more would never reach the eyes and would
        // take the processor from the game.
        if (fresh)
            wake_.wait_until(lock, started + period_, [&] { return phase_ == TPhase::Stopping; });
    }
}

const std::vector<SDL_Rect>& TSdlFramePresenter::ScaleChanged(const TFrame& frame, uint8_t* target, int targetPitch,
                                                              bool everything)
{
    // Rows equal to the picture on the screen, palette included, are not scaled again:
    // most of the game's screen is black and still, and each row left out saves up to
    // 4.5 output rows to write and to send to the display.
    const size_t rowBytes = static_cast<size_t>(frame.Pitch);
    const bool sameKind = !everything && onScreen_.Pixels.size() == frame.Pixels.size() &&
                          onScreen_.Indexed == frame.Indexed && (!frame.Indexed || onScreen_.Palette == frame.Palette);
    if (!sameKind) {
        onScreen_.Pixels.assign(frame.Pixels.size(), 0);
        onScreen_.Pitch = frame.Pitch;
        onScreen_.Indexed = frame.Indexed;
        onScreen_.Palette = frame.Palette;
    }
    std::fill(changedRows_.begin(), changedRows_.end(), 1);
    for (int y = 0; y < pictureHeight_; ++y) {
        const uint8_t* row = frame.Pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.Pitch;
        uint8_t* shown = onScreen_.Pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.Pitch;
        if (sameKind && std::memcmp(row, shown, rowBytes) == 0) {
            changedRows_[static_cast<size_t>(y)] = 0;
            continue;
        }
        std::memcpy(shown, row, rowBytes);
    }
    const auto& bands = scaler_.Scale(frame.Pixels.data(), frame.Pitch,
                                      frame.Indexed ? frame.Palette.data() : nullptr, target, targetPitch,
                                      sameKind ? changedRows_.data() : nullptr);
    rects_.clear();
    for (const auto& [first, end] : bands)
        rects_.push_back(SDL_Rect{target_.Left, target_.Top + first, target_.Width(), end - first});
    return rects_;
}

void FinishSdlPresents()
{
    const std::lock_guard<std::mutex> lock(registryMutex);
    for (TSdlFramePresenter* presenter : registry)
        presenter->Finish();
}
