#pragma once
// A rough size of the PDF a conversion writes, from the images' pixel sizes alone: what the
// layout and the image resolution make of each, at bytes per pixel measured on photographs.

#include "conversion/settings.h"

#include <cstdint>
#include <span>

namespace zembrask::conversion {

struct TEstimateImage {
    int width = 0; // 0 when unknown: the image is not counted
    int height = 0;
    std::uint64_t fileBytes = 0;
    bool jpegFile = false; // placed as it is with full resolution
};

std::uint64_t EstimatePdfBytes(std::span<const TEstimateImage> images,
                               const TConversionSettings& settings);

// Bytes per pixel of a page image encoded at `quality` (1..100).
double JpegBytesPerPixel(int quality);

} // namespace zembrask::conversion
