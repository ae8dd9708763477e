// The SDL backend's pieces for a browser page (see sdl_web.h).
#include "skirmish/platform/sdl/web/sdl_web.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <cerrno>

#include "skirmish/platform/sdl/sdl_ptrs.h"
#include "skirmish/platform/sdl/sdl_window_icon.h"

// Gives the page back to the browser, for one turn of its event loop at least, until the
// page clock reaches `deadline` (milliseconds of performance.now(); negative: no
// deadline) or until an event wakes it. One timer per wait where it can be: a wait of a
// frame's length starts its timer at once, and the timer's turn resumes the game. The
// browser stretches a timer started from a timer's turn to 4 ms at least, so a shorter
// wait (a late frame, a wait of 0: only a turn for the browser) starts from a turn of a
// message channel instead, where timers keep their length. (Timers count whole
// milliseconds and come a little late; the frame timer keeps its schedule through that.)
// clang-format off
EM_JS(void, skirmish_web_sleep, (double deadline), {
    Asyncify.handleSleep(function(wakeUp) {
        var waiter = Module["skirmishWaiter"];
        if (!waiter) {
            waiter = Module["skirmishWaiter"] = {resume: null, deadline: 0, woken: false, timer: 0};
            var shortestTimer = 4;  // ms: shorter ones are stretched when started from a timer
            var channel = new MessageChannel();
            waiter.poke = function() { channel.port2.postMessage(0); };
            // Resumes the game when the wait is over; otherwise waits on. `fromMessage`:
            // called in a message's turn, where a timer of any length may start.
            waiter.check = function(fromMessage) {
                if (!waiter.resume || waiter.timer)
                    return;
                var left = waiter.deadline < 0 ? Infinity : waiter.deadline - performance.now();
                if (waiter.woken || left <= 0) {
                    var resume = waiter.resume;
                    waiter.resume = null;
                    resume();
                } else if (left === Infinity) {
                    // Only an event ends this wait.
                } else if (fromMessage || left >= shortestTimer) {
                    waiter.timer = setTimeout(waiter.ring, Math.ceil(left));
                } else {
                    waiter.poke();
                }
            };
            waiter.ring = function() {
                waiter.timer = 0;
                waiter.check(false);
            };
            channel.port1.onmessage = function() { waiter.check(true); };
        }
        waiter.resume = wakeUp;
        waiter.deadline = deadline;
        waiter.woken = false;
        // Always at least one turn for the browser: a wait already over goes through a message.
        if (deadline >= 0 && deadline <= performance.now())
            waiter.poke();
        else
            waiter.check(false);
    });
});

// Ends the current wait, if there is one, at the browser's next turn.
EM_JS(void, skirmish_web_wake, (), {
    var waiter = Module["skirmishWaiter"];
    if (waiter && waiter.resume) {
        waiter.woken = true;
        if (waiter.timer) {
            clearTimeout(waiter.timer);
            waiter.timer = 0;
        }
        waiter.poke();
    }
});

EM_JS(int, skirmish_web_page_has_focus, (), {
    return typeof document !== "undefined" && document.hasFocus() ? 1 : 0;
});

// The page's side of presenting (tools/web/index.html): Module.skirmishPage.
EM_JS(int, skirmish_web_present, (const void* pixels, int width, int height), {
    var page = Module["skirmishPage"];
    return page && page.present ? page.present(pixels, width, height) : 0;
});

EM_JS(void, skirmish_web_finish_presents, (), {
    var page = Module["skirmishPage"];
    if (page && page.finishPresents)
        page.finishPresents();
});

EM_JS(void, skirmish_web_ended, (const char* how), {
    var page = Module["skirmishPage"];
    if (page && page.ended)
        page.ended(UTF8ToString(how));
});

// The page's own title again, after SDL gave a window's caption to the page.
EM_JS(void, skirmish_web_restore_title, (), {
    var page = Module["skirmishPage"];
    if (page && page.title)
        document.title = page.title;
});

// The favicon from RGBA pixels, as a PNG.
EM_JS(void, skirmish_web_set_favicon, (const void* pixels, int width, int height), {
    if (typeof document === "undefined")
        return;
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + width * height * 4)), width, height);
    canvas.getContext("2d").putImageData(image, 0, 0);
    var link = document.querySelector("link[rel~='icon']");
    if (!link) {
        link = document.createElement("link");
        link.rel = "icon";
        document.head.appendChild(link);
    }
    link.type = "image/png";
    link.href = canvas.toDataURL("image/png");
});
// clang-format on

namespace {

// The touch controls' joystick: SDL's virtual joystick with the X and Y axes and one
// button, attached at the first touch. Kept by its instance number: SDL frees it when
// the joystick subsystem stops at the end of the game.
SDL_JoystickID touchStick = -1;
unsigned touchHeld = 0;  // one bit a control, in the order of TTouchControl

enum TTouchControl { kTouchLeft, kTouchRight, kTouchUp, kTouchDown, kTouchFire, kTouchControls };

SDL_Joystick* TouchStick()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return nullptr;
    if (SDL_Joystick* stick = SDL_JoystickFromInstanceID(touchStick))
        return stick;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 1, 0);
    if (index < 0)
        return nullptr;
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (!stick) {
        SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    touchStick = SDL_JoystickInstanceID(stick);
    return stick;
}

// An axis at the end of its travel towards the held control, centred when both or
// neither of its two controls are held.
Sint16 TouchAxis(unsigned held, int towardsMin, int towardsMax)
{
    const bool min = (held >> towardsMin) & 1U;
    const bool max = (held >> towardsMax) & 1U;
    if (min == max)
        return 0;
    return min ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
}

}  // namespace

// A touch control (0 left, 1 right, 2 up, 3 down, 4 fire) pressed (1) or released (0),
// called by the page.
extern "C" EMSCRIPTEN_KEEPALIVE void skirmish_web_touch(int control, int pressed)
{
    if (control < 0 || control >= kTouchControls)
        return;
    const unsigned bit = 1U << static_cast<unsigned>(control);
    touchHeld = pressed ? (touchHeld | bit) : (touchHeld & ~bit);
    SDL_Joystick* stick = TouchStick();
    if (!stick)
        return;
    SDL_JoystickSetVirtualAxis(stick, 0, TouchAxis(touchHeld, kTouchLeft, kTouchRight));
    SDL_JoystickSetVirtualAxis(stick, 1, TouchAxis(touchHeld, kTouchUp, kTouchDown));
    SDL_JoystickSetVirtualButton(stick, 0, (touchHeld >> kTouchFire) & 1U ? SDL_PRESSED : SDL_RELEASED);
}

uint32_t PageScreenFormat() { return SDL_PIXELFORMAT_ABGR8888; }

bool PresentToPage(const SDL_Surface& frame)
{
    if (frame.format->format != PageScreenFormat() || frame.pitch != frame.w * 4)
        return false;
    return skirmish_web_present(frame.pixels, frame.w, frame.h) != 0;
}

void FinishPagePresents() { skirmish_web_finish_presents(); }

void TellPageTheEnd(const char* how) { skirmish_web_ended(how); }

// SDL made the window with an empty caption, which it gave the page as its title.
TWebWindow::TWebWindow() { skirmish_web_restore_title(); }

void TWebWindow::SetCaption(const std::string&) {}

void TWebWindow::SetIcon(const TDIB& picture, TColor transparentColor)
{
    TSdlSurfacePtr icon = MakeWindowIcon(picture, transparentColor);
    TSdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(icon.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba || rgba->pitch != rgba->w * 4)
        return;  // the page keeps no favicon
    skirmish_web_set_favicon(rgba->pixels, rgba->w, rgba->h);
}

// The desktop's error report guards the helper process of its message box with prctl; a
// page has no processes (SDL shows the message with the browser's alert), and the C
// library of Emscripten declares prctl without defining it.
extern "C" int prctl(int, ...)
{
    errno = ENOSYS;
    return -1;
}

TWebWindowSystem::TWebWindowSystem() : origin_(emscripten_get_now())
{
    // SDL's own yields to the browser (a sleep after every presented frame, 1 ms steps
    // in its waits) are left out: the loop's waits give the page back to the browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    SDL_AddEventWatch(&TWebWindowSystem::WakeOnEvent, this);
}

TWebWindowSystem::~TWebWindowSystem() { SDL_DelEventWatch(&TWebWindowSystem::WakeOnEvent, this); }

std::unique_ptr<TNativeWindow> TWebWindowSystem::CreateNativeWindow() { return std::make_unique<TWebWindow>(); }

int TWebWindowSystem::WakeOnEvent(void*, SDL_Event*)
{
    skirmish_web_wake();
    return 0;
}

uint64_t TWebWindowSystem::Ticks() const
{
    const double elapsed = emscripten_get_now() - origin_;
    return elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0;
}

uint32_t TWebWindowSystem::Milliseconds() { return static_cast<uint32_t>(Ticks()); }

bool TWebWindowSystem::NextEvent(TPlatformEvent& event)
{
    while (TSdlWindowSystem::WaitEvent(event, 0)) {
        if (event.Kind == TPlatformEvent::TKind::Hidden) {
            event.Kind = TPlatformEvent::TKind::FocusLost;
        } else if (event.Kind == TPlatformEvent::TKind::Shown) {
            // Back in sight: active again only if the page has the keyboard too.
            if (!skirmish_web_page_has_focus())
                continue;
            event.Kind = TPlatformEvent::TKind::FocusGained;
        }
        return true;
    }
    return false;
}

bool TWebWindowSystem::WaitEvent(TPlatformEvent& event, int timeoutMs)
{
    const uint64_t start = Ticks();
    // Frames late one after another never wait; the browser still gets a turn now and
    // then to deliver keys and show the canvas.
    if (timeoutMs == 0 && start - lastYield_ >= kLongestBusyMs) {
        skirmish_web_sleep(0);
        lastYield_ = Ticks();
    }
    for (;;) {
        if (NextEvent(event))
            return true;
        if (timeoutMs == 0)
            return false;
        double deadline = -1;  // only an event ends the wait
        if (timeoutMs > 0) {
            const uint64_t end = start + static_cast<uint64_t>(timeoutMs);
            if (Ticks() >= end)
                return false;
            // The moment the clock reads `end`, exactly.
            deadline = origin_ + static_cast<double>(end);
        }
        skirmish_web_sleep(deadline);
        lastYield_ = Ticks();
    }
}

#endif
