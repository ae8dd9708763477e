// Bounded reading of command-line files and quoting of their text in messages.
#include "replay/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "replay/error_text.h"
#include "replay/file_identity.h"

namespace {

// Lets unique_ptr close the file on every way out of ReadInputFile, the throws included.
// unique_ptr skips the deleter for a null pointer, so fclose is not reached when the open failed.
struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string ReadInputFile(const std::string& path, const std::string& what)
{
    const std::string named = what + " '" + QuotedForMessage(path) + "'";
    if (path.empty())
        throw EUsageError("the file name of the " + what + " is empty");
    if (const std::string refusal = FileNameRefusal(path); !refusal.empty())
        throw EUsageError("cannot read the " + named + ": " + refusal);
    std::unique_ptr<std::FILE, TFileCloser> file(OpenFileByName(path, "rb"));
    if (!file) {
        const int why = errno;
        // A folder, which Windows will not open at all, is told as Linux tells it.
        if (OpenFailure(path, why) == ErrorText(EISDIR))
            throw EUsageError("cannot read the " + named + ": it is a directory");
        throw EUsageError("cannot read the " + named + ": " + ErrorText(why));
    }
    struct stat info {};
    if (fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode))
        throw EUsageError("cannot read the " + named + ": it is a directory");

    // Read in pieces up to one byte past the bound, so that neither /dev/zero nor an
    // endless pipe is ever held whole.
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, got);
        if (text.size() > kMaxInputFileBytes)
            throw EUsageError("the " + named + " is larger than " + std::to_string(kMaxInputFileBytes / (1024 * 1024)) +
                              " MiB");
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(file.get()))
        throw EUsageError("cannot read the " + named + ": " + ErrorText(errno));
    return text;
}

std::string QuotedForMessage(std::string_view text)
{
    constexpr size_t kShown = 40;
    std::string quoted;
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Unsigned, because where char is signed a byte such as 0xC3 would be negative and print
        // as \xFFFFFFC3 instead of \xC3.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            quoted += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            quoted += code;
        }
    }
    // The limit counts bytes of the input, not characters written: 40 control bytes give 160
    // characters, and a text of exactly 40 bytes gets no dots.
    if (text.size() > kShown)
        quoted += "...";
    return quoted;
}
