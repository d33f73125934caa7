/*
 * Replaces a file through a temporary sibling. The constructor resolves the target, refuses
 * anything but a regular file or one MayReplace rejects, and creates the temporary file
 * exclusively in the destination's folder. The caller writes to TempPath, reports its own failures
 * through Fail, and calls Commit, which gives the new file the old owner and mode, syncs it,
 * renames it over the destination and syncs the folder. The destructor unlinks the temporary file
 * unless the rename succeeded.
 */
#include "platform/replacing_file.h"

#include "platform/random_bytes.h"
#include "platform/write_target.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zembrask::platform {

namespace fs = std::filesystem;

namespace {

// Short and of fixed length, so that any name the folder accepts can be replaced.
fs::path TemporaryName(const fs::path& folder) {
    // Six random bytes give twelve hex digits, so every name is 26 characters long; a byte 0xa3
    // becomes "a3", high nibble first.
    std::array<std::uint8_t, 6> bytes{};
    FillRandomBytes(bytes);
    static const char digits[] = "0123456789abcdef";
    std::string name = ".zembrask-";
    for (std::uint8_t b : bytes) {
        name += digits[b >> 4];
        name += digits[b & 15];
    }
    return folder / (name + ".tmp");
}

std::string Describe(const fs::path& path, const std::string& why) {
    return "cannot write \"" + path.string() + "\": " + why;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename itself has succeeded
        ::close(fd);
    }
}

} // namespace

TReplacingFile::TReplacingFile(fs::path target) : target_(std::move(target)) {
    Create();
}

void TReplacingFile::Create() {
    if (target_.empty() || !target_.has_filename())
        return Fail("not a file name");
    TWriteTarget resolved = ResolveWriteTarget(target_);
    if (resolved.error != 0)
        return FailWithError(resolved.error);
    if (resolved.exists && !S_ISREG(resolved.info.st_mode))
        return Fail("not a regular file");
    if (!MayReplace(resolved)) {
        result_ = {TReplaceOutcome::roWriteProtected,
                   Describe(target_, "the file is write-protected")};
        return;
    }
    destination_ = resolved.path;
    existed_ = resolved.exists;
    mode_ = resolved.info.st_mode & 0777;
    owner_ = resolved.info.st_uid;
    group_ = resolved.info.st_gid;
    fs::path folder = destination_.parent_path().empty() ? "." : destination_.parent_path();
    // A new file gets the mode the user's umask gives; a replacement gets the old mode at
    // commit, and until then nobody else may read it.
    const mode_t createMode = existed_ ? 0600 : 0666;
    int error = 0;
    // O_EXCL refuses a name that is already taken, so a collision only costs another attempt; any
    // other error, or eight collisions in a row, fails with that errno.
    for (int attempt = 0; attempt < 8; ++attempt) {
        fs::path candidate = TemporaryName(folder);
        fd_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ >= 0) {
            temp_ = candidate;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    FailWithError(error);
}

TReplacingFile::~TReplacingFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.empty() && !committed_)
        ::unlink(temp_.c_str());
}

void TReplacingFile::Fail(const std::string& why) {
    // Only the first failure is kept; a later one does not overwrite it, nor does it overwrite a
    // write-protected result.
    if (result_.Written())
        result_ = {TReplaceOutcome::roFailed, Describe(target_, why)};
}

void TReplacingFile::FailWithError(int error) {
    Fail(error != 0 ? std::strerror(error) : "the file could not be written");
}

bool TReplacingFile::Commit() {
    if (temp_.empty() || !result_.Written())
        return false;
    if (existed_) {
        // Ownership before mode, as a change of owner clears mode bits. Only root may give
        // the file away; a group the user is not in cannot be given, and the file keeps ours.
        const uid_t owner = ::geteuid() == 0 ? uid_t(owner_) : uid_t(-1);
        [[maybe_unused]] int ignored = ::fchown(fd_, owner, gid_t(group_));
        if (::fchmod(fd_, mode_) != 0) {
            FailWithError(errno);
            return false;
        }
    }
    // The data is synced before the rename so it reaches the disk before the name refers to it.
    // fd_ is then set to -1 so the destructor does not close it again.
    if (::fsync(fd_) != 0) {
        FailWithError(errno);
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    // A failed rename leaves committed_ false, so the destructor unlinks the temporary file and
    // the destination stays as it was.
    if (::rename(temp_.c_str(), destination_.c_str()) != 0) {
        FailWithError(errno);
        return false;
    }
    committed_ = true;
    SyncFolder(destination_.parent_path().empty() ? "." : destination_.parent_path());
    return true;
}

TReplaceResult WriteFileReplacing(const fs::path& target, std::string_view bytes) {
    TReplacingFile file(target);
    if (file.TempPath().empty())
        return file.Result();
    // The descriptor TReplacingFile holds is private, so the temporary file is opened a second
    // time here for writing.
    int fd = ::open(file.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        file.FailWithError(errno);
        return file.Result();
    }
    std::size_t done = 0;
    // write may accept fewer bytes than asked; the loop retries after EINTR and reports a zero
    // return as EIO.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            file.FailWithError(n < 0 ? errno : EIO);
            break;
        }
        done += std::size_t(n);
    }
    if (::close(fd) != 0)
        file.FailWithError(errno);
    // After any recorded failure Commit returns false without renaming, and the result carries
    // that first failure; empty bytes yield an empty file.
    file.Commit();
    return file.Result();
}

} // namespace zembrask::platform
