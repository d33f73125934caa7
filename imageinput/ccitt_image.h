#pragma once
// 1-bit images as CCITT fax data, the form a PDF stores a bilevel page in at its own
// resolution: a TIFF's own Group 3 or 4 strip as it is, or a 1-bit bitmap coded as Group 4.

#include "codecs/ccitt_data.h"
#include "codecs/decode_limits.h"
#include "imageinput/image_bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace zembrask::image {

using TCcittImage = codecs::CcittData;
using codecs::kStreamedMaxPixels;

struct TTiffCcittAsIs {
    TCcittImage ccitt;      // as stored, before any turn
    int dpiX = kDefaultDpi; // as the TIFF reader reports them, before any turn
    int dpiY = kDefaultDpi;
    bool dpiFromFile = false;
    int orientation = 1; // 1..8; 1 when the file has none or none was asked for
};

// Something only for a TIFF whose first page is a single strip of fax data a PDF takes as it
// is (codecs::ReadTiffCcittPage), within maxPixels (by default the limit of pages that are
// never held whole). `withOrientation` reads its orientation.
std::optional<TTiffCcittAsIs> InspectTiffCcittAsIs(std::span<const std::uint8_t> data,
                                                   bool withOrientation,
                                                   std::uint64_t maxPixels = kStreamedMaxPixels);

// A pf1g bitmap's pixels as Group 4; nothing for other formats or when coding fails.
std::optional<TCcittImage> EncodeCcittG4(const TImageBitmap& bitmap);

} // namespace zembrask::image
