#pragma once
// 1-bit images handed to the engine as CCITT fax data, stored as they are with
// CCITTFaxDecode: a scanned page keeps its own pixels at the size of its fax file.

#include "pdfengine/pdf_image_source.h"

#include <cstdint>
#include <optional>
#include <span>

namespace zembrask::pdf {

struct TPDFCcittImage {
    int width = 0;
    int height = 0;
    int k = -1;            // DecodeParms K: below 0 Group 4, 0 Group 3 1-D, above 0 mixed 2-D
    bool blackIs1 = false; // decoded black runs are 1 bits
    std::span<const std::uint8_t> data;
};

// Nothing when the description does not hold together (sizes, no data).
std::optional<TPDFImageSource> CcittImageSource(const TPDFCcittImage& image);

} // namespace zembrask::pdf
