#pragma once
// TIFF page decoding over a byte span through libtiff: the page is chosen by its index in the
// main IFD chain; every compression and photometric interpretation libtiff handles, strips
// and tiles. Rows come out in stored order (the orientation tag is reported, not applied).

#include "codecs/decode_limits.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct TiffPageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t photometric = 0;
    std::uint16_t compression = 1;
    std::uint16_t orientation = 1; // 1..8 as stored; 1 when absent
    bool tiled = false;
    bool hasAlpha = false;
    bool hasResolution = false;
    float xResolution = 0;
    float yResolution = 0;
    std::uint16_t resolutionUnit = 2; // 1 none, 2 inch, 3 centimetre
};

enum class TiffLayout {
    Bilevel, // one bit per pixel, most significant first, rows padded to bytes; 1 = white
    Rgb,     // red, green, blue
    Rgba,    // red, green, blue, alpha (not premultiplied)
};

struct TiffImage {
    TiffPageInfo info;
    TiffLayout layout = TiffLayout::Rgb;
    std::vector<std::uint8_t> samples;
    int pageCount = 0;
    std::vector<std::string> warnings; // what libtiff warned about while reading
};

// The number of pages (IFDs of the main chain); 0 when the data is not a TIFF libtiff opens.
int CountTiffPages(std::span<const std::uint8_t> data);

// The tags of page `page` without decoding it; pageCount gets the number of pages.
bool ReadTiffPageInfo(std::span<const std::uint8_t> data, int page, TiffPageInfo& info,
                      int& pageCount, std::string& reason);

// Decodes page `page`. Bilevel pages (one 1-bit sample, not a palette) stay one bit per pixel.
bool DecodeTiffPage(std::span<const std::uint8_t> data, int page, TiffImage& image,
                    std::string& reason, std::uint64_t maxPixels = kDefaultMaxPixels);

} // namespace zembrask::codecs
