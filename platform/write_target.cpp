/*
 * Finds where a write to a path would land and whether the effective user may replace it.
 * ResolveWriteTarget walks symbolic links one lstat at a time, gating each through MayFollow, and
 * MayReplace then judges the resulting TWriteTarget.
 */
#include "platform/write_target.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace zembrask::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

bool MayFollow(const fs::path& link, const struct stat& linkInfo) {
    fs::path folder = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    // Shared means sticky and writable by others. A folder that cannot be stat'ed refuses the
    // link, which ResolveWriteTarget reports as EACCES.
    const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

} // namespace

TWriteTarget ResolveWriteTarget(const fs::path& path) {
    TWriteTarget target;
    target.path = path;
    // Hops 0 to 40 let 40 links be followed; a 41st link gives ELOOP.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        if (::lstat(target.path.c_str(), &target.info) != 0) {
            // A missing end of the chain is no error: `exists` stays false, so a new file may be
            // made there.
            target.error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        if (!MayFollow(target.path, target.info)) {
            target.error = EACCES;
            return target;
        }
        std::error_code ec;
        fs::path next = fs::read_symlink(target.path, ec);
        if (ec) {
            target.error = ec.value();
            return target;
        }
        target.path = next.is_absolute() ? next : target.path.parent_path() / next;
    }
    target.error = ELOOP;
    return target;
}

bool MayReplace(const TWriteTarget& target) {
    if (!target.exists)
        return true;
    if (::geteuid() == 0)
        return (target.info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // Only EACCES counts as denial; any other failure of the check lets the write proceed.
    return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

} // namespace zembrask::platform
