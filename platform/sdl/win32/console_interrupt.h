// Windows: Ctrl+C in the console while the program waits outside its message loop.
#pragma once

// While one lives, Ctrl+C, Ctrl+Break and the closing of the console end the program at
// once, as they do by default, instead of reaching SDL's handler, which would only queue
// a quit event for a message loop that is not reading (an error report's message box
// runs a loop of its own).
class TConsoleInterruptEndsProgram {
public:
    TConsoleInterruptEndsProgram();
    ~TConsoleInterruptEndsProgram();
    TConsoleInterruptEndsProgram(const TConsoleInterruptEndsProgram&) = delete;
    TConsoleInterruptEndsProgram& operator=(const TConsoleInterruptEndsProgram&) = delete;
};
