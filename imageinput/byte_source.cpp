/*
 * Reads byte ranges from memory or from a regular file, checking every range against the size
 * first with Fits so a read never goes past the end. The file source reads with pread and keeps a
 * window of up to 64 KiB from the last refill offset, serving small reads from it and passing
 * reads over half a window straight through. The ReadU8, ReadU16 and ReadU32 helpers turn a failed
 * ReadAt into nullopt and decode the bytes with LoadU16 and LoadU32 in the given byte order.
 */
#include "imageinput/byte_source.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zembrask::image {

namespace {

constexpr std::size_t kWindowSize = 64 * 1024;

// offset + count is never formed, so huge values cannot wrap: offset 10, count 5, size 12 fails
// because 5 > 12 - 10.
bool Fits(std::uint64_t offset, std::size_t count, std::uint64_t size) {
    return offset <= size && count <= size - offset;
}

} // namespace

bool SpanByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!Fits(offset, out.size(), data_.size())) {
        return false;
    }
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::filesystem::path& path) {
    // Non-blocking so that a FIFO swapped in for the file cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // The type is checked on the opened descriptor, and the size is taken once here; Fits uses it
    // for every later read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileByteSource>(
        new FileByteSource(fd, static_cast<std::uint64_t>(info.st_size)));
}

FileByteSource::~FileByteSource() {
    ::close(fd_);
}

// pread may return fewer bytes than asked, so it loops; EINTR is retried, while an error or 0 (end
// of file reached early) fails.
bool FileByteSource::ReadDirect(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!Fits(offset, out.size(), size_)) {
        return false;
    }
    // Reads over 32 KiB bypass the window and leave it as it is.
    if (out.size() > kWindowSize / 2) {
        return ReadDirect(offset, out);
    }
    // The request must lie wholly inside the cached bytes; an empty window holds only zero-length
    // reads at its start.
    const bool inWindow =
        offset >= windowStart_ && Fits(offset - windowStart_, out.size(), window_.size());
    if (!inWindow) {
        // The window is refilled from the requested offset and clipped to the file's end; since
        // Fits passed, it is at least as long as the request (size 100000, offset 90000 gives
        // 10000 bytes).
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, size_ - offset));
        window_.resize(length);
        if (!ReadDirect(offset, window_)) {
            // Emptied so partly read bytes are never served by a later hit.
            window_.clear();
            return false;
        }
        windowStart_ = offset;
    }
    std::memcpy(out.data(), window_.data() + (offset - windowStart_), out.size());
    return true;
}

// p must point at two readable bytes; bytes 0x34 0x12 give 0x1234 little-endian and 0x3412
// big-endian.
std::uint16_t LoadU16(const std::uint8_t* p, ByteOrder order) {
    if (order == ByteOrder::boLittleEndian) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t LoadU32(const std::uint8_t* p, ByteOrder order) {
    // Widened to 32 bits before shifting, so b3 << 24 is not done in int.
    const std::uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    if (order == ByteOrder::boLittleEndian) {
        return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
    }
    return (b0 << 24) | (b1 << 16) | (b2 << 8) | b3;
}

std::optional<std::uint8_t> ReadU8(ByteSource& source, std::uint64_t offset) {
    std::array<std::uint8_t, 1> b{};
    if (!source.ReadAt(offset, b)) {
        return std::nullopt;
    }
    return b[0];
}

std::optional<std::uint16_t> ReadU16(ByteSource& source, std::uint64_t offset, ByteOrder order) {
    std::array<std::uint8_t, 2> b{};
    if (!source.ReadAt(offset, b)) {
        return std::nullopt;
    }
    return LoadU16(b.data(), order);
}

std::optional<std::uint32_t> ReadU32(ByteSource& source, std::uint64_t offset, ByteOrder order) {
    std::array<std::uint8_t, 4> b{};
    if (!source.ReadAt(offset, b)) {
        return std::nullopt;
    }
    return LoadU32(b.data(), order);
}

// An empty text reads nothing and matches at any offset up to the size.
bool BytesEqual(ByteSource& source, std::uint64_t offset, std::string_view text) {
    std::vector<std::uint8_t> got(text.size());
    if (!source.ReadAt(offset, got)) {
        return false;
    }
    return std::equal(got.begin(), got.end(), text.begin(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

} // namespace zembrask::image
