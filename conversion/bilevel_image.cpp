/*
 * Prefers the file's own fax data, leaving asIs empty; otherwise Group 4 codes a 1-bit bitmap,
 * clearing it only when coding succeeds.
 */
#include "conversion/bilevel_image.h"

#include <utility>

namespace zembrask::conversion {

std::optional<image::TCcittImage> BilevelAsCcitt(std::optional<image::TCcittImage>& asIs,
                                                 image::TImageBitmap& bitmap) {
    if (asIs)
        return std::exchange(asIs, std::nullopt);
    if (bitmap.PixelFormat() != image::pf1g)
        return std::nullopt;
    auto coded = image::EncodeCcittG4(bitmap);
    if (coded)
        bitmap.Clear();
    return coded;
}

} // namespace zembrask::conversion
