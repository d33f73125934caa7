#pragma once
// Where writing a path lands and whether this user may replace what is there.

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace zembrask::platform {

struct TWriteTarget {
    std::filesystem::path path; // the end of the chain of symbolic links
    bool exists = false;
    struct stat info {};
    int error = 0; // errno of a failed lookup; 0 when `path` is usable
};

// Follows symbolic links as the kernel would (at most 40, relative ones from their folder).
// In a sticky world-writable folder a link is followed only when it belongs to this user or
// to the folder's owner, so a link planted in a shared folder cannot redirect the output.
TWriteTarget ResolveWriteTarget(const std::filesystem::path& path);

// False when the existing file's permissions deny writing to this user. Root passes every
// permission check, so for root a file whose mode grants writing to no one counts as
// write-protected, as the user meant it to be.
bool MayReplace(const TWriteTarget& target);

} // namespace zembrask::platform
