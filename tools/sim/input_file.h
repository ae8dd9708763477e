// Reading the files named on skirmish-sim's command line, with a bound on their size,
// and showing pieces of their text in messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest input script or form description read: far beyond any real one, and
// small enough that /dev/zero or an endless pipe is refused instead of eating memory.
constexpr size_t kMaxInputFileBytes = 4 * 1024 * 1024;

// The whole file; EUsageError naming `what` and the path when it cannot be opened or read
// (a directory, a missing file) or holds more than kMaxInputFileBytes. "/dev/stdin"
// reads standard input, with the same bound.
std::string ReadInputFile(const std::string& path, const std::string& what);

// `text` for a message between quotes: bytes outside printable ASCII as \xHH (a NUL no
// longer ends the message) and anything past 40 characters cut off with "...".
std::string QuotedForMessage(std::string_view text);
