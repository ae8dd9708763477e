// Shows the SDL backend's error report (the message box) with the text of its first
// argument, for the real-window test of ending a program while the box is up.
#include <cstdio>
#include <exception>

#include "skirmish/platform/sdl/sdl_backend.h"

int main(int argc, char** argv)
{
    try {
        TSdlBackend backend;
        backend.Windows().ShowErrorReport("skirmish", argc > 1 ? argv[1] : "An error");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error_report_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
