#pragma once
// The device-independent bitmap a metafile record carries: its bitmap header and bits sit at
// offsets the record gives, and both must lie inside the record.

#include "codecs/bmp_decode.h"

#include <cstdint>
#include <span>

namespace zembrask::image {

struct DibPlace {
    std::uint32_t headerOffset = 0, headerSize = 0, bitsOffset = 0, bitsSize = 0;
};

// False when the places do not fit the record or the bitmap cannot be decoded. With
// keepAlpha, the fourth byte of plain 32-bit pixels is their alpha.
bool DecodeRecordDib(std::span<const std::uint8_t> record, const DibPlace& place,
                     codecs::BmpImage& image, std::uint64_t maxPixels, bool keepAlpha = false);

struct DibColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The colour at column x, row y counted from the top; both must be inside the image.
DibColour DibPixel(const codecs::BmpImage& image, int x, int y);

} // namespace zembrask::image
