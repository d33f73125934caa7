#pragma once
// The chunk structure of a PNG file: header, palette, transparency, resolution and the
// compressed pixel data, read without inflating anything.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zembrask::codecs {

struct PngChunks {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint8_t> palette;      // PLTE: RGB triples
    std::vector<std::uint8_t> transparency; // tRNS as stored
    bool hasPhysical = false;               // pHYs present
    std::uint32_t pixelsPerUnitX = 0;
    std::uint32_t pixelsPerUnitY = 0;
    int physicalUnit = 0;           // 1: the metre, 0: aspect ratio only
    std::vector<std::uint8_t> idat; // every IDAT chunk's data, in order: one zlib stream
};

// Colour samples per pixel for a colour type (palette counts one), 0 for an invalid type.
int PngChannels(int colorType);

// Reads the chunks of a PNG file. Gives nothing when the signature or the IHDR chunk is
// missing or invalid (size 0, a bit depth the colour type does not allow, unknown methods),
// or a palette image has no valid PLTE. Chunks after a damaged length are ignored; CRCs are
// not checked (the inflater checks the data itself).
std::optional<PngChunks> ReadPngChunks(std::span<const std::uint8_t> data);

} // namespace zembrask::codecs
