// Whether two names on a command line are one file: compared by the files themselves
// (device and inode), not by their names, so that "same.txt", "./same.txt", a symbolic
// link to it or a hard link are all found to be the same; a name whose file does not
// exist yet stands for the entry it would make in its folder.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TFileIdentity {
    unsigned long long Device = 0;
    unsigned long long Inode = 0;  // of the file, or of its folder when it does not exist yet
    std::string Entry;             // the name it would have in that folder, else empty
    bool operator==(const TFileIdentity&) const = default;
};

struct TFileIdentityHash {
    size_t operator()(const TFileIdentity& identity) const;
};

// The file `path` names ("-": standard output), or nothing when it is one that two
// outputs may well share (a character device such as /dev/null or a terminal) or that
// cannot be made out (its folder does not exist: opening it fails anyway).
std::optional<TFileIdentity> FileIdentity(const std::string& path);

// True when both are files that two outputs, or an input and an output, must not share.
bool SameFile(const std::string& a, const std::string& b);

// True when the system refuses `path` as too long: a part of it over 255 bytes, or 4096
// bytes or more in all (Linux's limits; on Windows a part also ends at a backslash). Checked before any file is opened, because the
// browser build's file layer would cut such a name short and reach another file.
bool FileNameTooLong(std::string_view path);

// True for a name Windows keeps for a device, wherever it stands: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM1 to COM9 and LPT1 to LPT9, in any case, with or without an
// extension ("aux.txt", "folder\COM1.jsonl"). Opening one reaches the device, not a file.
bool WindowsDeviceName(std::string_view path);

// Why `path` is refused before any opening, or "" when it is not: too long for the
// system (FileNameTooLong), or a device's name on Windows.
std::string FileNameRefusal(const std::string& path);

// fopen, by the file's wide (UTF-16) name on Windows, so that a name outside the ANSI
// code page is found. `path` is UTF-8 there; a name that is not is opened as it is.
std::FILE* OpenFileByName(const std::string& path, const char* mode);

// open(), by the file's wide name on Windows as OpenFileByName does.
int OpenDescriptorByName(const std::string& path, int flags, int mode);

// The reason a file could not be opened, from the opening's `error` (an errno value):
// Windows says "Permission denied" for a folder, and is told "Is a directory" as Linux is.
std::string OpenFailure(const std::string& path, int error);

// One file named on a command line, for the check that no two outputs, and no input and
// output, share a file.
struct TNamedFile {
    std::string Role;  // "trace", "screenshot of frame 3"...
    std::string Path;
    bool Output = false;
};

// The first pair (a, b), a before b in `files`, that names one file with at least one of
// the two an output, as a check of every pair in order would find it; nothing when
// there is none. Each name's identity is looked up once (`identity`, FileIdentity by
// default) and kept in a hash table: linear in the number of files.
std::optional<std::pair<size_t, size_t>> FindSharedFile(
    const std::vector<TNamedFile>& files,
    const std::function<std::optional<TFileIdentity>(const std::string&)>& identity = FileIdentity);
