#pragma once
// Windows and OS/2 bitmap decoding: 1, 2, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8,
// bit fields (with or without alpha), OS/2 1.x/2.x and Windows 3/4/5 headers, rows stored
// top-down or bottom-up. Output rows are always top to bottom.

#include "codecs/decode_limits.h"
#include "codecs/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct BmpInfo {
    std::int32_t width = 0;
    std::int32_t height = 0; // always positive; topDown tells the stored row order
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields
    std::uint32_t headerSize = 0;  // 12 OS/2 1.x, 16/64 OS/2 2.x, 40, 52, 56, 108, 124
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
};

enum class BmpLayout {
    Indexed, // one byte per pixel, an index into palette (1 to 8 bits per pixel)
    Rgb,     // three bytes per pixel: red, green, blue
    Rgba,    // four bytes per pixel: red, green, blue, alpha (255 opaque)
};

struct BmpImage {
    BmpInfo info;
    BmpLayout layout = BmpLayout::Rgb;
    // Indexed: 2^bitsPerPixel entries (missing ones black), so every index is valid.
    std::vector<PaletteEntry> palette;
    std::vector<std::uint8_t> samples; // info.width * info.height * bytes per pixel
    // The pixel data ended early; the pixels not stored are index 0 (Indexed) or black.
    bool truncated = false;
};

// The rows of one bitmap, decoded one at a time in any order over data that must outlive it:
// memory follows the width (and, for RLE, the rows the data enters), never the pixel count.
class BmpRowDecoder {
public:
    // Reads the headers, and walks RLE data once to find where each row starts. False with a
    // short reason when they are not a bitmap we can read.
    bool Open(std::span<const std::uint8_t> data, std::string& reason);
    const BmpInfo& info() const { return info_; }
    BmpLayout layout() const { return layout_; }
    // Indexed: 2^bitsPerPixel entries (missing ones black), so every index is valid.
    const std::vector<PaletteEntry>& palette() const { return palette_; }
    // Bytes of one decoded row: width times 1 (Indexed), 3 (Rgb) or 4 (Rgba).
    std::size_t RowBytes() const;
    // Row y counted from the top into out (RowBytes() long); what the data does not hold is
    // index 0 or black. Alpha that is zero everywhere comes out opaque (many writers leave it).
    void DecodeRow(std::uint32_t y, std::uint8_t* out) const;
    // How many rows from row y on (counted from the top) the data leaves out; DecodeRow gives
    // them all alike. 0 when row y has pixel data.
    std::uint32_t RowsLeftOutFrom(std::uint32_t y) const;
    // The stored bytes of the rows above row y (counted from the top) when they are stored
    // uncompressed; empty for RLE.
    std::span<const std::uint8_t> DataAbove(std::uint32_t y) const;
    // The pixel data ends before the last row.
    bool truncated() const { return truncated_; }

    // Where the RLE data enters a stored row that has pixels: its first command and column.
    struct RleRow {
        std::uint32_t row = 0;
        std::int64_t x = 0;
        std::size_t at = 0;
    };

private:
    void IndexRle();
    void DecodeRleRow(std::uint32_t stored, std::uint8_t* out) const;
    void DecodeIndexedRow(const std::uint8_t* src, std::uint8_t* out) const;
    void DecodeDirectRow(const std::uint8_t* src, std::uint8_t* out) const;
    bool AnyAlpha() const;

    BmpInfo info_;
    BmpLayout layout_ = BmpLayout::Rgb;
    std::vector<PaletteEntry> palette_;
    std::uint32_t masks_[4] = {0, 0, 0, 0};
    std::span<const std::uint8_t> pixels_;
    std::size_t stride_ = 0;
    std::vector<RleRow> rle_;
    bool truncated_ = false;
    bool opaque_ = false; // alpha forced to 255
};

// Reads the headers only. False with a short reason when they are not a bitmap we can read.
bool ReadBmpInfo(std::span<const std::uint8_t> data, BmpInfo& info, std::string& reason);

// Decodes the whole image. Refuses, before allocating, images of more than maxPixels pixels.
bool DecodeBmp(std::span<const std::uint8_t> data, BmpImage& image, std::string& reason,
               std::uint64_t maxPixels = kDefaultMaxPixels);

} // namespace zembrask::codecs
