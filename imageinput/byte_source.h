#pragma once
// Random-access reading of untrusted bytes, from memory or from a file, so the detection
// and counting code reads only what it looks at and never past the end.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zembrask::image {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills out from offset; false when the bytes are not all there (out is then unspecified).
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class SpanByteSource final : public ByteSource {
public:
    explicit SpanByteSource(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint64_t Size() const override { return data_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> data_;
};

// A regular file read through a small window, so sequential small reads cost no system call each.
class FileByteSource final : public ByteSource {
public:
    // Null when the path is not a regular file or cannot be opened for reading.
    static std::unique_ptr<FileByteSource> Open(const std::filesystem::path& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    FileByteSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    bool ReadDirect(std::uint64_t offset, std::span<std::uint8_t> out) const;

    int fd_;
    std::uint64_t size_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
};

enum class ByteOrder { boLittleEndian, boBigEndian };

std::optional<std::uint8_t> ReadU8(ByteSource& source, std::uint64_t offset);
std::optional<std::uint16_t> ReadU16(ByteSource& source, std::uint64_t offset, ByteOrder order);
std::optional<std::uint32_t> ReadU32(ByteSource& source, std::uint64_t offset, ByteOrder order);

// True when the bytes at offset equal text (no terminating zero compared).
bool BytesEqual(ByteSource& source, std::uint64_t offset, std::string_view text);

std::uint16_t LoadU16(const std::uint8_t* p, ByteOrder order);
std::uint32_t LoadU32(const std::uint8_t* p, ByteOrder order);

} // namespace zembrask::image
