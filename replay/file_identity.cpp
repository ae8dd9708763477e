// Telling files apart by device and inode.
#include "replay/file_identity.h"

#ifdef _WIN32

// Windows: the volume's serial number and the file's index stand for device and inode;
// a name is one file however its letters are cased. Symbolic links are followed by the
// system when the file is opened.
#include <windows.h>

#include <algorithm>
#include <cctype>

namespace {

// The identity of an open file, folder or standard output; nothing for a console, NUL
// or a pipe (character devices and the like, as on Linux).
std::optional<TFileIdentity> OfHandle(HANDLE handle, std::string entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    std::transform(entry.begin(), entry.end(), entry.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return TFileIdentity{info.dwVolumeSerialNumber,
                         (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, entry};
}

// Opened for no access, only to be told apart; folders too (backup semantics).
std::optional<TFileIdentity> OfName(const std::string& name, const std::string& entry)
{
    const HANDLE handle = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<TFileIdentity> identity = OfHandle(handle, entry);
    CloseHandle(handle);
    return identity;
}

}  // namespace

std::optional<TFileIdentity> FileIdentity(const std::string& path)
{
    if (path == "-")
        return OfHandle(GetStdHandle(STD_OUTPUT_HANDLE), "");
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return OfName(path, "");
    // Not there (yet): the entry it would make in its folder.
    std::string name = path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    const size_t slash = name.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? name.substr(0, 1)
                                                          : name.substr(0, slash);
    const std::string entry = slash == std::string::npos ? name : name.substr(slash + 1);
    return OfName(folder, entry);
}

#else

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

// A chain of symbolic links longer than this is a loop (opening it fails anyway).
constexpr int kMaxLinks = 40;

std::optional<TFileIdentity> OfExisting(const struct stat& info)
{
    if (S_ISCHR(info.st_mode))
        return std::nullopt;
    return TFileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                         ""};
}

}  // namespace

std::optional<TFileIdentity> FileIdentity(const std::string& path)
{
    struct stat info {};
    if (FileNameTooLong(path))
        return std::nullopt;
    if (path == "-")
        return fstat(STDOUT_FILENO, &info) == 0 ? OfExisting(info) : std::nullopt;
    std::string name = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (stat(name.c_str(), &info) == 0)
            return OfExisting(info);
        // Not there (yet): a dangling symbolic link makes the file it points to.
        if (lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            char target[PATH_MAX];
            const ssize_t size = readlink(name.c_str(), target, sizeof target - 1);
            if (size <= 0)
                return std::nullopt;
            const std::string to(target, static_cast<size_t>(size));
            const size_t slash = name.rfind('/');
            name = to[0] == '/' || slash == std::string::npos ? to : name.substr(0, slash + 1) + to;
            continue;
        }
        // The entry it would make in its folder.
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        const size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
        const std::string entry = slash == std::string::npos ? name : name.substr(slash + 1);
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return std::nullopt;
        return TFileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                             entry};
    }
    return std::nullopt;
}

#endif

bool SameFile(const std::string& a, const std::string& b)
{
    const std::optional<TFileIdentity> first = FileIdentity(a);
    return first && first == FileIdentity(b);
}

bool FileNameTooLong(std::string_view path)
{
    constexpr size_t kMaxPart = 255;
    constexpr size_t kMaxPath = 4095;
    if (path.size() > kMaxPath)
        return true;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end - start > kMaxPart)
            return true;
        if (slash == std::string_view::npos)
            return false;
        start = slash + 1;
    }
}
