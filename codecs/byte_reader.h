#pragma once
// Bounds-checked reads of little- and big-endian integers from a byte span: a read past the
// end gives false and leaves the output untouched, so parsers never trust an offset they read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zembrask::codecs {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
    bool Seek(std::size_t offset) {
        if (offset > data_.size())
            return false;
        pos_ = offset;
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > remaining())
            return false;
        pos_ += count;
        return true;
    }
    bool U8(std::uint8_t& v) {
        if (remaining() < 1)
            return false;
        v = data_[pos_++];
        return true;
    }
    bool U16LE(std::uint16_t& v) { return Read(v, 2, false); }
    bool U32LE(std::uint32_t& v) { return Read(v, 4, false); }
    bool U16BE(std::uint16_t& v) { return Read(v, 2, true); }
    bool U32BE(std::uint32_t& v) { return Read(v, 4, true); }
    bool I32LE(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!U32LE(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }

private:
    template <typename T>
    bool Read(T& v, int bytes, bool bigEndian) {
        if (remaining() < static_cast<std::size_t>(bytes))
            return false;
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            std::uint32_t b = data_[pos_ + (bigEndian ? i : bytes - 1 - i)];
            value = (value << 8) | b;
        }
        pos_ += bytes;
        v = static_cast<T>(value);
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Reads at a fixed offset, for formats whose fields sit at known places: nothing when the
// value does not lie wholly inside the data.
inline bool HasBytes(std::span<const std::uint8_t> data, std::size_t at, std::size_t count) {
    return at <= data.size() && count <= data.size() - at;
}

template <typename T, bool (ByteReader::*Read)(T&)>
std::optional<T> ReadAt(std::span<const std::uint8_t> data, std::size_t at) {
    ByteReader in(data);
    T v{};
    if (!in.Seek(at) || !(in.*Read)(v))
        return std::nullopt;
    return v;
}

inline std::optional<std::uint16_t> U16LEAt(std::span<const std::uint8_t> data, std::size_t at) {
    return ReadAt<std::uint16_t, &ByteReader::U16LE>(data, at);
}
inline std::optional<std::uint32_t> U32LEAt(std::span<const std::uint8_t> data, std::size_t at) {
    return ReadAt<std::uint32_t, &ByteReader::U32LE>(data, at);
}
inline std::optional<std::uint16_t> U16BEAt(std::span<const std::uint8_t> data, std::size_t at) {
    return ReadAt<std::uint16_t, &ByteReader::U16BE>(data, at);
}
inline std::optional<std::uint32_t> U32BEAt(std::span<const std::uint8_t> data, std::size_t at) {
    return ReadAt<std::uint32_t, &ByteReader::U32BE>(data, at);
}

} // namespace zembrask::codecs
