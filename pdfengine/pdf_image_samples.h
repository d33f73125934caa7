#pragma once
// Images handed to the engine as decoded samples, stored losslessly: Flate with PNG
// predictors, so photographs and screenshots keep every pixel at a fraction of their size.

#include "pdfengine/pdf_image_source.h"
#include "platform/spooled_bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace zembrask::pdf {

enum class TPDFSampleColour { scGray, scRGB, scCMYK, scIndexed };

struct TPDFSampleImage {
    int width = 0;
    int height = 0;
    TPDFSampleColour colour = TPDFSampleColour::scRGB;
    int bitsPerComponent = 8; // 1, 2, 4 or 8; 16 for gray, RGB and CMYK
    std::string palette;      // Indexed: RGB triples, 1..256 entries
    // `height` rows `rowStride` bytes apart, samples packed from the most significant bit.
    std::span<const std::uint8_t> rows;
    std::size_t rowStride = 0;
    std::function<bool()> cancelled; // asked every few rows; true gives up the image
};

// Nothing when the description does not hold together (sizes, depth, palette, too few bytes)
// or the image is cancelled.
std::optional<TPDFImageSource> SampleImageSource(const TPDFSampleImage& image);

// 8- or 16-bit grey or RGB rows deflated already, PNG-filtered (codecs/png_row_deflate.h).
struct TPDFFlateImage {
    int width = 0;
    int height = 0;
    bool grey = false;
    int bitsPerComponent = 8;
    platform::TSpooledBytes data; // one zlib stream
};

// The data taken as it is (moved out of image); nothing when the sizes or data are missing.
std::optional<TPDFImageSource> FlateImageSource(TPDFFlateImage&& image);

} // namespace zembrask::pdf
