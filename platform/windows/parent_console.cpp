// Windows: a windowed program (skirmish.exe) has no console of its own, so that starting
// it from Explorer opens no console window. Started from a console (cmd, PowerShell),
// its --help, --version and --frame-report and its messages still go there: before main
// runs, an output that leads nowhere is pointed at the console of the parent process.
// Output redirected to a file or a pipe is left as it is.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <windows.h>

namespace {

bool LeadsNowhere(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

void ToConsole(FILE* stream)
{
    // Binary, as the other streams are (standard_streams.cpp): the console shows "\n"
    // as a new line all the same.
    if (freopen("CONOUT$", "w", stream))
        _setmode(_fileno(stream), _O_BINARY);
}

struct TParentConsole {
    TParentConsole()
    {
        const bool out = LeadsNowhere(STD_OUTPUT_HANDLE);
        const bool err = LeadsNowhere(STD_ERROR_HANDLE);
        if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        if (out)
            ToConsole(stdout);
        if (err)
            ToConsole(stderr);
    }
};

const TParentConsole parentConsole;

}  // namespace
