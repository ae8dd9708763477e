// Telling files apart by device and inode.
#include "replay/file_identity.h"

#include <cctype>
#include <cerrno>
#include <unordered_map>

#include "replay/error_text.h"

#ifdef _WIN32

// Windows: the volume's serial number and the file's index stand for device and inode;
// a name is one file however its letters are cased. Symbolic links are followed by the
// system when the file is opened.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cctype>

namespace {

// The UTF-16 name of a UTF-8 one; empty when `name` is no UTF-8 (a name in the ANSI code
// page), which the narrow functions are then left to open.
std::wstring Wide(const std::string& name)
{
    if (name.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                                         nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), wide.data(), size);
    return wide;
}

DWORD Attributes(const std::string& name)
{
    const std::wstring wide = Wide(name);
    return wide.empty() ? GetFileAttributesA(name.c_str()) : GetFileAttributesW(wide.c_str());
}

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
    const std::wstring wide = Wide(name);
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE handle =
        wide.empty()
            ? CreateFileA(name.c_str(), 0, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
            : CreateFileW(wide.c_str(), 0, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
    // A device is no file to compare, as a character device is not on Linux.
    if (FileNameRefusal(path) != "")
        return std::nullopt;
    if (Attributes(path) != INVALID_FILE_ATTRIBUTES)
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

std::FILE* OpenFileByName(const std::string& path, const char* mode)
{
    const std::wstring wide = Wide(path);
    if (wide.empty())
        return std::fopen(path.c_str(), mode);
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(wide.c_str(), wideMode.c_str());
}

int OpenDescriptorByName(const std::string& path, int flags, int mode)
{
    const std::wstring wide = Wide(path);
    return wide.empty() ? _open(path.c_str(), flags, mode) : _wopen(wide.c_str(), flags, mode);
}

std::string OpenFailure(const std::string& path, int error)
{
    const DWORD attributes = Attributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ErrorText(EISDIR);
    return ErrorText(error);
}

#else

#include <fcntl.h>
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

std::FILE* OpenFileByName(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int OpenDescriptorByName(const std::string& path, int flags, int mode) { return open(path.c_str(), flags, mode); }

std::string OpenFailure(const std::string&, int error) { return ErrorText(error); }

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
#ifdef _WIN32
    constexpr std::string_view separators = "/\\";  // Windows takes either
#else
    constexpr std::string_view separators = "/";
#endif
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find_first_of(separators, start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end - start > kMaxPart)
            return true;
        if (slash == std::string_view::npos)
            return false;
        start = slash + 1;
    }
}

bool WindowsDeviceName(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\:");
    // "AUX:" is the device as well; a drive's "C:" is no part of the name.
    std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    if (slash != std::string_view::npos && slash + 1 == path.size() && path[slash] == ':') {
        const size_t before = path.find_last_of("/\\", slash);
        name = path.substr(before == std::string_view::npos ? 0 : before + 1, slash - (before + 1));
    }
    // Windows drops an extension and the spaces before it: "nul.txt" and "NUL .x" are NUL.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device)
            return true;
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '1' && upper[3] <= '9';
}

std::string FileNameRefusal(const std::string& path)
{
    if (FileNameTooLong(path))
        return ErrorText(ENAMETOOLONG);
#ifdef _WIN32
    if (WindowsDeviceName(path))
        return kDeviceNameText;
#endif
    return "";
}

size_t TFileIdentityHash::operator()(const TFileIdentity& identity) const
{
    size_t hash = std::hash<unsigned long long>()(identity.Device);
    hash = hash * 1000003u ^ std::hash<unsigned long long>()(identity.Inode);
    return hash * 1000003u ^ std::hash<std::string>()(identity.Entry);
}

std::optional<std::pair<size_t, size_t>> FindSharedFile(
    const std::vector<TNamedFile>& files,
    const std::function<std::optional<TFileIdentity>(const std::string&)>& identity)
{
    // Per file: the first name of it, and the first output among its names. A name b
    // pairs first with the first name before it (b an output) or the first output before
    // it; the pair found first in order is the one with the smallest a, then b.
    struct TFirst {
        size_t Any;
        std::optional<size_t> Output;
    };
    std::unordered_map<TFileIdentity, TFirst, TFileIdentityHash> seen;
    std::optional<std::pair<size_t, size_t>> found;
    for (size_t b = 0; b < files.size(); ++b) {
        const std::optional<TFileIdentity> id = identity(files[b].Path);
        if (!id)
            continue;
        auto [entry, inserted] = seen.try_emplace(*id, TFirst{b, std::nullopt});
        if (!inserted) {
            const std::optional<size_t> a = files[b].Output ? entry->second.Any : entry->second.Output;
            if (a && (!found || *a < found->first))
                found = std::pair{*a, b};
        }
        if (files[b].Output && !entry->second.Output)
            entry->second.Output = b;
    }
    return found;
}
