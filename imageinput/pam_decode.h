#pragma once
// Portable arbitrary maps (PAM, "P7"): the header of keyword lines and the raster of tuples.
// Read by the PNM reader beside P1 to P6, and by detection, which needs only the header.

#include "imageinput/streamed_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zembrask::image {

enum class TPamTuple { BlackAndWhite, Grayscale, Rgb };

struct TPamHeader {
    int width = 0;
    int height = 0;
    int depth = 0; // samples per tuple: the colour samples, and one more when alpha
    std::uint32_t maxValue = 0;
    TPamTuple tuple = TPamTuple::Grayscale;
    bool alpha = false;
    std::size_t dataOffset = 0; // the first byte after the line that ends the header
};

// The header up to ENDHDR; false with the reason when it is incomplete, inconsistent or of a
// tuple type that is not an image (a missing TUPLTYPE is read by the depth: 1 gray, 2 gray
// and alpha, 3 RGB, 4 RGB and alpha).
bool ReadPamHeader(std::span<const std::uint8_t> data, TPamHeader& header, std::string& reason);

// How PamRow gives the rows: bits for black and white without alpha, otherwise red, green, blue
// (gray repeated) and alpha when the tuples have one.
TRowLayout PamRowLayout(const TPamHeader& header);

// Row y of the raster into `out`, in PamRowLayout; false when the data ends before it.
bool PamRow(std::span<const std::uint8_t> data, const TPamHeader& header, std::uint32_t y,
            std::uint8_t* out);

} // namespace zembrask::image
