// Telling files apart by device and inode.
#include "tools/sim/file_identity.h"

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
        return TFileIdentity{static_cast<unsigned long long>(info.st_dev),
                             static_cast<unsigned long long>(info.st_ino), entry};
    }
    return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b)
{
    const std::optional<TFileIdentity> first = FileIdentity(a);
    return first && first == FileIdentity(b);
}
