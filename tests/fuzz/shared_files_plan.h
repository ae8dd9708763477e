// The shared-file check against its plain form, for the fuzz target and the unit tests:
// bytes make a list of named files, each byte one name (which file it stands for, an
// output or not, a file not made yet, a device), and the check must find the pair that
// trying every pair in order finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay/file_identity.h"

namespace shared_files {

// Names "N" stand for the file N; "N/e" for the entry e not made yet in folder N; "-N"
// for a device, which is no file to compare.
inline std::optional<TFileIdentity> FakeIdentity(const std::string& name)
{
    if (name.empty() || name[0] == '-')
        return std::nullopt;
    const size_t slash = name.find('/');
    return TFileIdentity{7, std::stoull(name.substr(0, slash)),
                         slash == std::string::npos ? "" : name.substr(slash + 1)};
}

// Byte b: bits 0-2 the file, bit 3 an output, bit 4 an entry not made yet, bit 5 a device.
inline std::vector<TNamedFile> FilesFromBytes(const uint8_t* data, size_t size)
{
    std::vector<TNamedFile> files;
    for (size_t i = 0; i < size; ++i) {
        const unsigned kind = data[i] & 7u;
        std::string path = (data[i] & 32u)   ? "-" + std::to_string(kind)
                           : (data[i] & 16u) ? std::to_string(kind % 2) + "/e" + std::to_string(kind)
                                             : std::to_string(kind);
        files.push_back({path, path, (data[i] & 8u) != 0});
    }
    return files;
}

// The plain check: every pair in order, both names looked up for each.
inline std::optional<std::pair<size_t, size_t>>
EveryPair(const std::vector<TNamedFile>& files,
          const std::function<std::optional<TFileIdentity>(const std::string&)>& identity)
{
    for (size_t a = 0; a < files.size(); ++a)
        for (size_t b = a + 1; b < files.size(); ++b) {
            const auto first = identity(files[a].Path);
            if ((files[a].Output || files[b].Output) && first && first == identity(files[b].Path))
                return std::pair{a, b};
        }
    return std::nullopt;
}

// True when the check finds what every pair finds.
inline bool CheckAgreesWithEveryPair(const std::vector<TNamedFile>& files)
{
    return FindSharedFile(files, FakeIdentity) == EveryPair(files, FakeIdentity);
}

}  // namespace shared_files
