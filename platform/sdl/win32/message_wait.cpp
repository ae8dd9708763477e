// Windows: a precise wait for a message or a timeout (see message_wait.h).
#ifdef _WIN32

#include "skirmish/platform/sdl/win32/message_wait.h"

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// One timer for the thread that runs the message loop, kept for the process's life.
class TWaitTimer {
public:
    TWaitTimer()
    {
        // High resolution since Windows 10 (1803); before that a plain timer, whose
        // resolution follows the system timer's, which SDL sets to 1 ms.
        handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!handle_)
            handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    ~TWaitTimer()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    TWaitTimer(const TWaitTimer&) = delete;
    TWaitTimer& operator=(const TWaitTimer&) = delete;

    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace

void WaitForMessageOrTimeout(int ms)
{
    if (ms <= 0)
        return;
    thread_local TWaitTimer timer;
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;  // relative, in units of 100 ns
    if (!timer.Handle() || !SetWaitableTimer(timer.Handle(), &due, 0, nullptr, nullptr, FALSE)) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return;
    }
    const HANDLE handle = timer.Handle();
    MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    CancelWaitableTimer(handle);
}

#endif
