// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// Full-screen frames shown by a thread of their own, so that scaling a frame up to a
/// large monitor never delays the game's next frame.
///
/// The game's thread hands each finished frame over (a copy of the game's screen, 300 KB
/// at 640 x 480 x 8 bits) into a one-frame mailbox and goes on at once. The presenter
/// thread takes the newest frame in the mailbox, scales it sharp-bilinear in one pass
/// straight into the window's framebuffer (only the picture's rectangle; the black bars
/// are cleared when the framebuffer is taken) and puts that rectangle on the screen, at
/// most once per refresh of the display. A frame handed while the presenter is busy is
/// replaced by the next one and never shown.
///
/// Only where that is safe from a second thread: the window's framebuffer is SDL's own
/// memory put on the screen by the video driver (X11 with shared memory; the dummy driver
/// of the tests), not a texture of another renderer, and the game's renderer on the window
/// is SDL's software renderer, which the game's thread leaves alone while the presenter
/// runs. The framebuffer is taken again on the game's thread, with the presenter stopped,
/// when the window's size changes.
///
/// The presenter is in one phase at a time; every change goes through one transition of
/// the table in sdl_frame_presenter.cpp (asserted in debug builds):
///   Idle      no framebuffer, no thread: the next frame handed takes the framebuffer
///             and starts the thread -> Running (a framebuffer it cannot use: Idle).
///   Running   the thread presents each new frame. A put that fails -> Stale; a frame
///             of a new window size, or the presenter destroyed -> Stopping.
///   Stale     a put failed: the thread goes on, but the next frame handed stops it and
///             takes the framebuffer again -> Stopping.
///   Stopping  the game's thread joins the presenter's -> Idle, dropping the framebuffer.
///   Ended     destroyed: nothing more is presented.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/display/sharp_bilinear.h"

class TDirectDrawSurface;
struct SDL_Palette;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

class TSdlFramePresenter {
public:
    enum class TPhase { Idle, Running, Stale, Stopping, Ended };
    /// Puts rectangles of the window's framebuffer on the screen; 0 when done (as
    /// SDL_UpdateWindowSurfaceRects, the one used unless a test gives another).
    using TPut = std::function<int(SDL_Window*, const SDL_Rect*, int)>;

    /// Whether frames of `window`, drawn by `renderer`, can be presented this way.
    static bool Usable(SDL_Window* window, SDL_Renderer* renderer);

    /// For a game's screen of pictureWidth x pictureHeight on a monitor of `refreshRate`
    /// Hz (0: unknown, taken as 60). Throws nothing; Hand drops frames it cannot show.
    TSdlFramePresenter(SDL_Window* window, int pictureWidth, int pictureHeight, int refreshRate, TPut put = {});
    ~TSdlFramePresenter();
    TSdlFramePresenter(const TSdlFramePresenter&) = delete;
    TSdlFramePresenter& operator=(const TSdlFramePresenter&) = delete;

    /// The game's thread: copies the finished frame (the picture's size, in the screen's
    /// format) into the mailbox. Never waits for a present.
    void Hand(TDirectDrawSurface& frame);

    /// The window was uncovered: the whole framebuffer, bars included, goes out again.
    void Exposed();

    /// Waits (up to a second) until the newest frame handed has been shown.
    void Finish();

    /// Frames put on the screen so far.
    uint64_t Shown() const { return shownCount_.load(); }

    /// The phase now (the presenter's thread may make Running Stale the next moment).
    TPhase Phase() const;

private:
    struct TFrame {
        std::vector<uint8_t> Pixels;
        int Pitch = 0;
        bool Indexed = false;
        std::array<uint32_t, 256> Palette{};  // output pixels of the 8-bit indices
        uint64_t Serial = 0;
    };

    void Enter(TPhase next);  // under the mutex
    bool Start();  // takes the framebuffer and starts the thread
    void Stop();
    void Run();
    bool CopyFrame(TDirectDrawSurface& frame, TFrame& into);
    // The presenter's thread: scales the rows of `frame` that differ from the picture on
    // the screen (all of them with `everything`); the rectangles written.
    // Nothing is allocated (what it needs is reserved when the framebuffer is taken).
    const std::vector<SDL_Rect>& ScaleChanged(const TFrame& frame, uint8_t* target, int targetPitch, bool everything);

    SDL_Window* window_;
    TPut put_;
    int pictureWidth_;
    int pictureHeight_;
    std::chrono::nanoseconds period_;  // one refresh of the display
    // The window's, while Running or Stale; taken and dropped on the game's thread.
    SDL_Surface* framebuffer_ = nullptr;
    TRect target_;
    TSharpBilinearScaler scaler_;
    // The 8-bit palette last turned into output pixels (object and SDL's version of it).
    SDL_Palette* mappedPalette_ = nullptr;
    uint32_t mappedVersion_ = 0;
    std::array<uint32_t, 256> mapped_{};

    std::unique_ptr<TFrame> back_;     // the game's thread fills it
    std::unique_ptr<TFrame> pending_;  // the mailbox: the newest finished frame
    std::unique_ptr<TFrame> front_;    // the presenter's
    TFrame onScreen_;                  // the presenter's: the picture the framebuffer shows
    std::vector<uint8_t> changedRows_;
    std::vector<SDL_Rect> rects_;
    uint64_t handed_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a new frame, a whole put asked for, or Stopping
    std::condition_variable shown_;
    TPhase phase_ = TPhase::Idle;  // under the mutex
    // The mailbox's contents, under the mutex: a frame in pending_ not yet taken, and a
    // put of the whole framebuffer asked for (a new framebuffer, an uncovered window).
    bool newFrame_ = false;
    bool putWhole_ = false;
    uint64_t shownSerial_ = 0;
    std::atomic<uint64_t> shownCount_{0};
    std::thread thread_;
};

/// Waits until every presenter has shown the newest frame handed to it: for tests, which
/// read the window's pixels after a frame.
void FinishSdlPresents();
