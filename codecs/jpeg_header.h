#pragma once
// A scan of a JPEG file's markers up to its frame header: size, components and density,
// without decoding any image data.

#include <cstdint>
#include <span>

namespace zembrask::codecs {

struct JpegHeaderInfo {
    int width = 0;
    int height = 0;
    int components = 3;
    int precision = 8;    // bits per sample of the frame
    int frameMarker = 0;  // C0..C3 when a frame header was found, else 0
    int densityUnit = -1; // JFIF units (0 aspect, 1 per inch, 2 per cm); -1 without JFIF
    int xDensity = 0;
    int yDensity = 0;
    bool adobe = false;     // an Adobe APP14 segment came before the frame header
    int adobeTransform = 0; // its colour transform byte
};

// Scans the markers of data (which must start with FF D8) up to the first SOF0..SOF3
// frame header. Never reads past the span; a damaged or foreign stream ends the scan with
// what was found so far (width 0 when no frame header was reached).
JpegHeaderInfo ScanJpegHeader(std::span<const std::uint8_t> data);

} // namespace zembrask::codecs
