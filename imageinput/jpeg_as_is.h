#pragma once
// Whether a JPEG file can go into a PDF exactly as it is, and what placing it needs.

#include <cstdint>
#include <optional>
#include <span>

namespace zembrask::image {

struct TJpegAsIs {
    int width = 0; // as stored, before any turn
    int height = 0;
    int dpiX = 1; // as the JPEG reader reports them, before any turn
    int dpiY = 1;
    bool dpiFromFile = false;
    int orientation = 1; // EXIF 1..8; 1 when the file has none or none was asked for
};

// Something only for data that starts with a JPEG start-of-image marker, holds one 8-bit
// baseline, extended or progressive frame of 1, 3 or 4 components within maxPixels, and ends
// with its end-of-image marker (so no rows are missing). `withOrientation` reads the EXIF
// orientation.
std::optional<TJpegAsIs> InspectJpegAsIs(std::span<const std::uint8_t> data, bool withOrientation,
                                         std::uint64_t maxPixels);

} // namespace zembrask::image
