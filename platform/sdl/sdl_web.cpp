// The SDL backend's pieces for a browser page (see sdl_web.h).
#include "platform/sdl/sdl_web.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <cerrno>

// Gives the page back to the browser, for one turn of its event loop at least, until the
// page clock reaches `deadline` (milliseconds of performance.now(); negative: no
// deadline) or until an event wakes it. Timers are started from message-channel turns:
// the browser stretches timers started from timers to 4 ms at least. (Timers count whole
// milliseconds and come a little late; the frame timer keeps its schedule through that.)
// clang-format off
EM_JS(void, skirmish_web_sleep, (double deadline), {
    Asyncify.handleSleep(function(wakeUp) {
        var waiter = Module["skirmishWaiter"];
        if (!waiter) {
            waiter = Module["skirmishWaiter"] = {resume: null, deadline: 0, woken: false, timer: 0};
            var channel = new MessageChannel();
            waiter.poke = function() { channel.port2.postMessage(0); };
            waiter.check = function() {
                if (!waiter.resume)
                    return;
                clearTimeout(waiter.timer);
                var left = waiter.deadline < 0 ? Infinity : waiter.deadline - performance.now();
                if (waiter.woken || left <= 0) {
                    var resume = waiter.resume;
                    waiter.resume = null;
                    resume();
                } else if (left !== Infinity) {
                    waiter.timer = setTimeout(waiter.poke, Math.ceil(left));
                }
            };
            channel.port1.onmessage = waiter.check;
        }
        waiter.resume = wakeUp;
        waiter.deadline = deadline;
        waiter.woken = false;
        waiter.poke();
    });
});

// Ends the current wait, if there is one, at the browser's next turn.
EM_JS(void, skirmish_web_wake, (), {
    var waiter = Module["skirmishWaiter"];
    if (waiter && waiter.resume) {
        waiter.woken = true;
        waiter.poke();
    }
});

EM_JS(int, skirmish_web_page_has_focus, (), {
    return typeof document !== "undefined" && document.hasFocus() ? 1 : 0;
});
// clang-format on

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
