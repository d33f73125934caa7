/*
 * Collects appended bytes in memory, in pieces of at most kPiece, until the total would pass the
 * limit. It then copies them into a nameless temporary file and appends there with pwrite at
 * offset size_; fd_ >= 0 marks this disk form. ForEachPiece and ReadAll read back whichever form
 * is in use. Failures throw TSpoolError naming the folder and the system error, and moves hand the
 * descriptor over so only one object closes it.
 */
#include "platform/spooled_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zembrask::platform {
namespace {

// 4 << 20 is 4194304 bytes: the size of a memory piece and the most that one pwrite, pread or
// callback handles.
constexpr std::size_t kPiece = std::size_t(4) << 20;

std::filesystem::path TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp");
}

// A file with no name in `folder`: O_TMPFILE where the file system has it, else a named one
// unlinked at once.
int OpenNameless(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these errors mean O_TMPFILE is unsupported there; any other failure returns -1 with
    // errno set for the caller.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string name = (folder / "zembrask-spool-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

} // namespace

TSpooledBytes::TSpooledBytes(std::uint64_t memoryLimit, std::filesystem::path folder)
    : limit_(memoryLimit), folder_(folder.empty() ? TempFolder() : std::move(folder)) {}

TSpooledBytes::TSpooledBytes(std::string bytes) : limit_(UINT64_MAX), size_(bytes.size()) {
    memory_.push_back(std::move(bytes));
}

TSpooledBytes::~TSpooledBytes() {
    if (fd_ >= 0)
        ::close(fd_);
}

TSpooledBytes::TSpooledBytes(TSpooledBytes&& other) noexcept
    : limit_(other.limit_), folder_(std::move(other.folder_)), memory_(std::move(other.memory_)),
      size_(std::exchange(other.size_, 0)), fd_(std::exchange(other.fd_, -1)) {}

TSpooledBytes& TSpooledBytes::operator=(TSpooledBytes&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        limit_ = other.limit_;
        folder_ = std::move(other.folder_);
        memory_ = std::move(other.memory_);
        size_ = std::exchange(other.size_, 0);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void TSpooledBytes::Fail(const char* what, int error) const {
    throw TSpoolError(std::string(what) + " \"" + folder_.string() + "\": " + std::strerror(error));
}

void TSpooledBytes::Append(std::string_view bytes) {
    // The check comes before appending, so new bytes follow the old ones to disk. With a 10 MiB
    // limit, 9 MiB held and 2 MiB appended, the 11 MiB total passes the limit and all of it goes
    // to the file. A total equal to the limit stays in memory.
    if (fd_ < 0 && size_ + bytes.size() > limit_)
        MoveToDisk();
    if (fd_ >= 0) {
        WriteToDisk(bytes);
        return;
    }
    KeepInMemory(bytes);
}

// In pieces, not one buffer grown by doubling: near the limit that would copy the whole
// limit into a buffer twice its size, three times the limit held at once.
void TSpooledBytes::KeepInMemory(std::string_view bytes) {
    while (!bytes.empty()) {
        if (memory_.empty() || memory_.back().size() >= kPiece) {
            memory_.emplace_back();
            // The first piece grows as it must, so small contents stay small.
            if (memory_.size() > 1)
                memory_.back().reserve(kPiece);
        }
        std::string& last = memory_.back();
        // Appending 5 MiB to nothing fills the first piece with 4 MiB and a second, reserved piece
        // with 1 MiB.
        const std::size_t n = std::min(bytes.size(), kPiece - last.size());
        last.append(bytes.substr(0, n));
        size_ += n;
        bytes.remove_prefix(n);
    }
}

void TSpooledBytes::MoveToDisk() {
    const int fd = OpenNameless(folder_);
    if (fd < 0)
        Fail("the coded image could not be kept in a temporary file in", errno);
    fd_ = fd;
    const std::uint64_t held = size_;
    // size_ is zeroed because WriteToDisk writes at offset size_. On failure the file is closed
    // and size_ restored, leaving the memory pieces as the only copy.
    size_ = 0;
    try {
        for (const std::string& piece : memory_)
            WriteToDisk(piece);
    } catch (...) {
        ::close(std::exchange(fd_, -1));
        size_ = held;
        throw;
    }
    std::vector<std::string>().swap(memory_);
}

// At the end of what is kept, so a failed write leaves the bytes before it whole.
void TSpooledBytes::WriteToDisk(std::string_view bytes) {
    std::uint64_t at = size_;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd_, bytes.data(), std::min(bytes.size(), kPiece), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("the coded image could not be written to a temporary file in",
                 n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(n));
        at += std::uint64_t(n);
    }
    // size_ is set only once every byte is written, so after a throw it still counts just the
    // earlier bytes.
    size_ = at;
}

void TSpooledBytes::ForEachPiece(const std::function<void(std::string_view)>& out) const {
    if (fd_ < 0) {
        // A held string may exceed kPiece when it came from the string constructor; a 10 MiB one
        // is passed on as 4, 4 and 2 MiB.
        for (const std::string& held : memory_)
            for (std::size_t at = 0; at < held.size(); at += kPiece)
                out(std::string_view(held).substr(at, kPiece));
        return;
    }
    std::vector<char> piece(std::size_t(std::min<std::uint64_t>(size_, kPiece)));
    for (std::uint64_t at = 0; at < size_;) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(size_ - at, kPiece));
        const ssize_t n = ::pread(fd_, piece.data(), want, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return means the file holds fewer bytes than size_, and it is reported as EIO.
        // The buffer is reused, so out must not keep the view.
        if (n <= 0)
            Fail("the coded image could not be read back from a temporary file in",
                 n < 0 ? errno : EIO);
        out(std::string_view(piece.data(), std::size_t(n)));
        at += std::uint64_t(n);
    }
}

std::string TSpooledBytes::ReadAll() const {
    // A single held string is returned directly, without concatenation; with nothing held,
    // ForEachPiece adds nothing and the result is empty.
    if (fd_ < 0 && memory_.size() == 1)
        return memory_.front();
    std::string all;
    all.reserve(std::size_t(size_));
    ForEachPiece([&all](std::string_view piece) { all.append(piece); });
    return all;
}

} // namespace zembrask::platform
