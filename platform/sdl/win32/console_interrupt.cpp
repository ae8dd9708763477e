// Windows: Ctrl+C ends the program at once while an error report is shown
// (see console_interrupt.h).
#ifdef _WIN32

#include "skirmish/platform/sdl/win32/console_interrupt.h"

#include <windows.h>

namespace {

// Handlers are asked last-added first, so this one comes before the C runtime's, through
// which SDL's SIGINT handler would turn the key into a quit event. The status is the one
// Windows' own handler ends a program with at Ctrl+C.
BOOL WINAPI EndAtOnce(DWORD)
{
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

}  // namespace

TConsoleInterruptEndsProgram::TConsoleInterruptEndsProgram() { SetConsoleCtrlHandler(EndAtOnce, TRUE); }

TConsoleInterruptEndsProgram::~TConsoleInterruptEndsProgram() { SetConsoleCtrlHandler(EndAtOnce, FALSE); }

#endif
