/*
 * Replaces a file by writing a complete copy under a hidden random name in the same folder, then
 * renaming it over the target. TReplacingFile creates the empty temporary in its constructor,
 * Commit renames it, and the destructor deletes it unless Commit succeeded. Because of that, every
 * early return in WriteFileReplacing leaves no stray file. WriteFileReplacing reopens the
 * temporary by path, writes all bytes, closes it, then commits.
 */
#include "conversion/replacing_file.h"

#include "platform/random_bytes.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

// Six random bytes become twelve lowercase hex digits.
std::string RandomSuffix() {
    std::array<std::uint8_t, 6> bytes{};
    platform::FillRandomBytes(bytes);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string Describe(const fs::path& path, int error) {
    return "cannot write \"" + path.string() + "\": " + std::strerror(error);
}

} // namespace

TReplacingFile::TReplacingFile(fs::path target) : target_(std::move(target)) {
    fs::path folder = target_.parent_path();
    if (folder.empty())
        folder = ".";
    int lastError = 0;
    // O_EXCL makes a name clash fail instead of reusing an existing file. Only EEXIST is retried,
    // with up to eight fresh names; any other error ends the search.
    for (int attempt = 0; attempt < 8; ++attempt) {
        fs::path candidate = folder / ("." + target_.filename().string() + "." + RandomSuffix());
        // 0666 so the finished file gets the permissions the user's umask gives new files.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temp_ = candidate;
            return;
        }
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    error_ = Describe(target_, lastError);
}

TReplacingFile::~TReplacingFile() {
    if (!temp_.empty() && !committed_) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

bool TReplacingFile::Commit() {
    if (temp_.empty())
        return false;
    // A rename within one folder replaces the target in a single step on POSIX systems, so readers
    // see either the old file or the new one.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = Describe(target_, errno);
        return false;
    }
    committed_ = true;
    return true;
}

std::string WriteFileReplacing(const fs::path& target, std::string_view bytes) {
    TReplacingFile file(target);
    if (file.TempPath().empty())
        return file.Error();
    int fd = ::open(file.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return Describe(target, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = errno;
            ::close(fd);
            return Describe(target, error);
        }
        done += std::size_t(n);
    }
    // Write errors may first show at close, so a failed close also stops the commit.
    if (::close(fd) != 0)
        return Describe(target, errno);
    return file.Commit() ? std::string() : file.Error();
}

} // namespace zembrask::conversion
