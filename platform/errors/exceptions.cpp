// Message formatting for the error classes.
#include "skirmish/platform/errors/exceptions.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

// Formats in two vsnprintf passes, one that measures and one that writes; a length of zero or a
// formatting error gives an empty string.
std::string Format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // Measuring uses up its argument list, so it runs on a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}
