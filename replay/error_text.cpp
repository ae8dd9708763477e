// The error numbers that opening, reading and writing a file can give.
#include "replay/error_text.h"

#include <cerrno>
#include <iterator>

namespace {

// Turns an errno value into fixed wording by a linear search of constant rows, falling back to the
// bare number when no row matches.
struct TErrorText {
    int Error;
    // Never null or empty: TBackgroundOutput takes an empty failure text to mean that the output
    // is still going on.
    const char* Text;
};

// Constant, so the writer thread and the main thread can search it at once without a lock. Should
// two rows have the same number, the first one wins.
const TErrorText errorTexts[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {ESPIPE, "Illegal seek"},
    {EROFS, "Read-only file system"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ELOOP, "Too many levels of symbolic links"},
#ifdef EDQUOT  // not among Windows' codes
    {EDQUOT, "Disk quota exceeded"},
#endif
    {EOVERFLOW, "Value too large for defined data type"},
};

}  // namespace

std::string ErrorText(int error)
{
    for (const TErrorText& entry : errorTexts)
        if (entry.Error == error)
            return entry.Text;
    // An unlisted number still gives a text that isn't empty; 0, which has no row, gives "system
    // error 0".
    return "system error " + std::to_string(error);
}
