// Whether two names on a command line are one file: compared by the files themselves
// (device and inode), not by their names, so that "same.txt", "./same.txt", a symbolic
// link to it or a hard link are all found to be the same; a name whose file does not
// exist yet stands for the entry it would make in its folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TFileIdentity {
    unsigned long long Device = 0;
    unsigned long long Inode = 0;  // of the file, or of its folder when it does not exist yet
    std::string Entry;             // the name it would have in that folder, else empty
    bool operator==(const TFileIdentity&) const = default;
};

// The file `path` names ("-": standard output), or nothing when it is one that two
// outputs may well share (a character device such as /dev/null or a terminal) or that
// cannot be made out (its folder does not exist: opening it fails anyway).
std::optional<TFileIdentity> FileIdentity(const std::string& path);

// True when both are files that two outputs, or an input and an output, must not share.
bool SameFile(const std::string& a, const std::string& b);

// True when the system refuses `path` as too long: a part of it over 255 bytes, or 4096
// bytes or more in all (Linux's limits). Checked before any file is opened, because the
// browser build's file layer would cut such a name short and reach another file.
bool FileNameTooLong(std::string_view path);
