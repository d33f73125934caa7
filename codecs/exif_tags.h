#pragma once
// The few EXIF tags the readers use, read from the TIFF structure of an APP1 "Exif" segment.

#include <cstdint>
#include <span>

namespace zembrask::codecs {

struct ExifTags {
    int orientation = 0; // 1..8 when present and valid, else 0
    bool hasResolution = false;
    double xResolution = 0;
    double yResolution = 0;
    int resolutionUnit = 2; // 2 inch, 3 centimetre
};

// Reads IFD0 of the structure; anything damaged is simply not found.
ExifTags ParseExifTags(std::span<const std::uint8_t> tiff);

} // namespace zembrask::codecs
