// The command line in UTF-8.
#include "replay/command_line.h"

#ifdef _WIN32

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        // The size counts the NUL, as the length passed is -1: "é" gives 3. A failed conversion
        // gives 0; the one byte made then keeps pop_back valid and leaves an empty argument in its
        // place.
        std::string arg(static_cast<size_t>(size > 0 ? size : 1), '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back();  // the terminating NUL
        args.push_back(std::move(arg));
    }
    // One block holds the pointers and their strings, so a single call frees both.
    LocalFree(wide);
    return args;
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // With argc 0 there is no name to skip, and the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif
