// Reading the files named on a command line (input scripts, form descriptions), with a
// bound on their size, and showing pieces of their text in messages.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The largest input script or form description read: far beyond any real one, and
// small enough that /dev/zero or an endless pipe is refused instead of eating memory.
constexpr size_t kMaxInputFileBytes = 4 * 1024 * 1024;

// A command line that cannot be followed: a bad option, or a file it names that cannot
// be read.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file; EUsageError naming `what` and the path when it cannot be opened or read
// (a directory, a missing file) or holds more than kMaxInputFileBytes. "/dev/stdin"
// reads standard input, with the same bound.
std::string ReadInputFile(const std::string& path, const std::string& what);

// `text` for a message between quotes: bytes outside printable ASCII as \xHH (a NUL no
// longer ends the message) and anything past 40 characters cut off with "...".
std::string QuotedForMessage(std::string_view text);
