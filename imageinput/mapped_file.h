#pragma once
// An input file mapped read-only, so a reader's memory follows the bytes it touches rather
// than the file's size. If another process shrinks the file while it is mapped, touching the
// lost pages raises SIGBUS; input files are not expected to change under a conversion.

#include <cstdint>
#include <filesystem>
#include <span>

namespace zembrask::image {

// No supported image needs more: the pixel limit times four 64-bit samples is below this.
inline constexpr std::uint64_t kMaxImageFileBytes = std::uint64_t{16} << 30;

class TMappedFile {
public:
    // Maps a regular file. On failure the result is not open and error() holds the errno
    // value (EFBIG for a file over maxBytes).
    explicit TMappedFile(const std::filesystem::path& path,
                         std::uint64_t maxBytes = kMaxImageFileBytes);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    bool IsOpen() const { return error_ == 0; }
    int error() const { return error_; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    // Gives back the pages read so far; touching them again reads them from the file again.
    // A long sequential read calls this now and then so its memory stays flat.
    void ReleaseRead() const;

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int error_ = 0;
};

// Hands back the whole pages within `bytes`, read and not to be read again, so a file read once
// from start to end does not keep all its pages in the process (they are read again from the
// file, unchanged, if touched). Costs nothing to call on other memory but time; call it now and
// then (every few megabytes), not per row.
void ReleaseReadBytes(std::span<const std::uint8_t> bytes);

// Every this many bytes a streamed read releases what it has read.
inline constexpr std::size_t kReleaseReadStep = std::size_t(8) << 20;

} // namespace zembrask::image
