#pragma once
// TIFF pages kept at their own resolution without ever holding their pixels: the rows are
// coded as they are decoded, 1-bit pages as Group 4, others deflated with PNG predictors, so
// a page costs its coded size and a few rows, whatever its pixel count.

#include "codecs/decode_limits.h"
#include "imageinput/ccitt_image.h"
#include "imageinput/reader_support.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zembrask::image {

// 8-bit samples, grey or red, green, blue, as one zlib stream of PNG-filtered rows (a PDF's
// FlateDecode with Predictor 15).
struct TFlateImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colours = 3; // 1 grey, 3 RGB
    std::string data;
};

struct TTiffStreamed {
    std::optional<TCcittImage> ccitt; // a 1-bit page
    std::optional<TFlateImage> flate; // any other, alpha laid onto white
    TDpiPair dpi;                     // as stored, before any turn
    int orientation = 1;              // 1..8; 1 when the file has none or none was asked for
    std::vector<std::string> warnings;
};

// The pixel count of page `page` (from 0) as its tags state it; 0 when it cannot be read.
std::uint64_t TiffPagePixels(std::span<const std::uint8_t> data, int page);

// Page `page` of a TIFF (from 0) within maxPixels. False with the reason when it cannot be
// read or the decode is cancelled (decode_cancel.h); `withOrientation` reads its orientation.
// `readOnward`, when set, is called after every few tens of megabytes of decoded rows (a
// mapped file gives back its pages read so far).
bool ReadTiffStreamed(std::span<const std::uint8_t> data, int page, bool withOrientation,
                      TTiffStreamed& out, std::string& reason,
                      const std::function<void()>& readOnward = {},
                      std::uint64_t maxPixels = codecs::kStreamedMaxPixels);

} // namespace zembrask::image
