#pragma once
// Images handed to the engine as decoded samples, stored losslessly: Flate with PNG
// predictors, so photographs and screenshots keep every pixel at a fraction of their size.

#include "pdfengine/pdf_image_source.h"

#include <cstddef>
#include <cstdint>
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
};

// Nothing when the description does not hold together (sizes, depth, palette, too few bytes).
std::optional<TPDFImageSource> SampleImageSource(const TPDFSampleImage& image);

// The PNG filter type (0..4) and filtered bytes of one row: the one whose bytes sum to the
// least as signed values, as PNG encoders choose. `previous` is empty for the first row.
int FilterPngRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> previous,
                 std::size_t bytesPerPixel, std::span<std::uint8_t> out);

} // namespace zembrask::pdf
