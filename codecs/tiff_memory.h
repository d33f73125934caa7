#pragma once
// libtiff reading from a byte span: its messages are collected with the file instead of
// going to the process-wide handlers, and no single buffer of libtiff's may outgrow what
// the pixel limit allows.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tiffio.h>
#include <vector>

namespace zembrask::codecs {

// The bytes libtiff reads through our callbacks, and what it said while reading them. Must
// outlive the TIFF opened on it.
struct TiffMemoryFile {
    explicit TiffMemoryFile(std::span<const std::uint8_t> bytes) : data(bytes) {}
    std::span<const std::uint8_t> data;
    std::uint64_t pos = 0;
    std::string firstError;
    // Every message libtiff gave, errors it recovered from included, with the function
    // that gave it (at most kMaxMessages).
    struct Message {
        std::string module;
        std::string text;
        bool error = false;
    };
    static constexpr std::size_t kMaxMessages = 64;
    std::vector<Message> messages;
    std::size_t messagesDropped = 0;
};

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Null when libtiff does not take the data for a TIFF.
TiffPtr OpenTiffInMemory(TiffMemoryFile& file, std::uint64_t maxPixels);

} // namespace zembrask::codecs
