#pragma once
// Bytes that grow in memory up to a limit and beyond it move to a temporary file, unlinked as
// soon as it is made, so a huge coded image costs disk instead of memory until it is written
// out, and nothing is left behind whatever happens to the process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::platform {

// The temporary file could not be made, written or read back; the text names its folder and
// gives the system's reason.
class TSpoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Beyond this many bytes, a coded image waits on disk.
inline constexpr std::uint64_t kSpoolMemoryLimit = std::uint64_t{64} << 20;

class TSpooledBytes {
public:
    // `folder` empty: $TMPDIR, else /tmp.
    explicit TSpooledBytes(std::uint64_t memoryLimit = kSpoolMemoryLimit,
                           std::filesystem::path folder = {});
    explicit TSpooledBytes(std::string bytes); // held in memory, whatever their size
    ~TSpooledBytes();
    TSpooledBytes(TSpooledBytes&& other) noexcept;
    TSpooledBytes& operator=(TSpooledBytes&& other) noexcept;
    TSpooledBytes(const TSpooledBytes&) = delete;
    TSpooledBytes& operator=(const TSpooledBytes&) = delete;

    // Throws TSpoolError naming the temporary folder and the system's reason (a full
    // disk) when the bytes cannot be kept; what was appended before stays whole.
    void Append(std::string_view bytes);

    std::uint64_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    bool OnDisk() const { return fd_ >= 0; }

    // Hands the bytes in order to `out`, in pieces of at most a few megabytes; throws
    // TSpoolError when the temporary file cannot be read back.
    void ForEachPiece(const std::function<void(std::string_view)>& out) const;
    // All the bytes in one string.
    std::string ReadAll() const;

private:
    void KeepInMemory(std::string_view bytes);
    void MoveToDisk();
    void WriteToDisk(std::string_view bytes);
    [[noreturn]] void Fail(const char* what, int error) const;

    std::uint64_t limit_ = kSpoolMemoryLimit;
    std::filesystem::path folder_;
    std::vector<std::string> memory_; // pieces of a few megabytes, but for one given whole
    std::uint64_t size_ = 0;
    int fd_ = -1;
};

} // namespace zembrask::platform
