#include "imageinput/gif_frames.h"

#include <array>

namespace zembrask::image {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;

std::uint64_t ColourTableSize(std::uint8_t flags) {
    return (flags & 0x80) != 0 ? 3u * (2u << (flags & 7)) : 0;
}

// The position after header, screen descriptor and global colour table; 0 when not a GIF.
std::uint64_t SkipGIFHeader(ByteSource& source) {
    std::array<std::uint8_t, 13> header{};
    if (!source.ReadAt(0, header) || header[0] != 'G' || header[1] != 'I' || header[2] != 'F') {
        return 0;
    }
    return header.size() + ColourTableSize(header[10]);
}

// Skips data sub-blocks from pos to the terminator or the end. False when a block runs past
// the end (only reported when stopAtCut, as image data cut short ends the count).
bool SkipSubBlocks(ByteSource& source, std::uint64_t& pos, bool stopAtCut) {
    const std::uint64_t size = source.Size();
    while (pos < size) {
        const auto length = ReadU8(source, pos);
        if (!length) {
            return true;
        }
        ++pos;
        if (*length == 0) {
            return true;
        }
        if (stopAtCut && *length > size - pos) {
            return false;
        }
        pos += *length;
    }
    return true;
}

} // namespace

int CountGIFFrames(ByteSource& source) {
    std::uint64_t pos = SkipGIFHeader(source);
    if (pos == 0) {
        return 0;
    }
    const std::uint64_t size = source.Size();
    int count = 0;
    while (true) {
        std::uint8_t b = kTrailer;
        if (pos < size) {
            b = ReadU8(source, pos).value_or(kTrailer);
            ++pos;
        }
        if (pos >= size) {
            b = kTrailer;
        }
        if (b == kExtension) {
            ++pos; // label
            SkipSubBlocks(source, pos, false);
        } else if (b == kImage) {
            ++count;
            std::array<std::uint8_t, 9> descriptor{};
            if (!source.ReadAt(pos, descriptor)) {
                return count;
            }
            pos += descriptor.size() + ColourTableSize(descriptor[8]);
            ++pos; // LZW minimum code size
            if (!SkipSubBlocks(source, pos, true)) {
                return count;
            }
        } else if (b == kTrailer) {
            return count;
        }
    }
}

int CountGIFFrames(std::span<const std::uint8_t> data) {
    SpanByteSource source(data);
    return CountGIFFrames(source);
}

int CountGIFFrames(const std::filesystem::path& fileName) {
    const auto source = FileByteSource::Open(fileName);
    return source ? CountGIFFrames(*source) : 0;
}

bool IsLoopingGIF(ByteSource& source) {
    std::uint64_t pos = SkipGIFHeader(source);
    if (pos == 0) {
        return false;
    }
    // Editors put graphic control, comment or other application blocks before or after the
    // looping block; any extension before the first image may be it.
    const std::uint64_t size = source.Size();
    while (pos < size) {
        std::array<std::uint8_t, 3> intro{};
        if (!source.ReadAt(pos, intro) || intro[0] != kExtension) {
            return false;
        }
        if (intro[1] == 0xFF && intro[2] == 11 &&
            BytesEqual(source, pos + intro.size(), "NETSCAPE2.0")) {
            return true;
        }
        pos += 2; // introducer and label
        SkipSubBlocks(source, pos, false);
    }
    return false;
}

bool IsLoopingGIF(std::span<const std::uint8_t> data) {
    SpanByteSource source(data);
    return IsLoopingGIF(source);
}

bool IsLoopingGIF(const std::filesystem::path& fileName) {
    const auto source = FileByteSource::Open(fileName);
    return source && IsLoopingGIF(*source);
}

} // namespace zembrask::image
