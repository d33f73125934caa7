/*
 * Tests whether an image is grey in all but its storage: AllGrey walks 24-bit RGB rows, and
 * IsColourPngOfGrey pairs the PNG colour type with an exact AllGrey.
 */
#include "conversion/grey_pixels.h"

#include <cstdlib>

namespace zembrask::conversion {

using namespace image;

bool AllGrey(const TImageBitmap& bitmap, int tolerance) {
    switch (bitmap.PixelFormat()) {
    case pf1g:
    case pf8g:
    case pf16g:
        return true;
    case pf24RGB:
        break;
    default:
        return false;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* p = bitmap.Scanline(y);
        // Only red against green and green against blue are compared, so (100,102,104) passes a
        // tolerance of 2.
        for (int x = 0; x < bitmap.Width(); ++x, p += 3)
            if (std::abs(p[0] - p[1]) > tolerance || std::abs(p[1] - p[2]) > tolerance)
                return false;
    }
    return true;
}

bool IsColourPngOfGrey(std::span<const std::uint8_t> png, const TImageBitmap& decoded) {
    // The colour type is the last but three byte of the IHDR chunk, which comes first.
    constexpr std::size_t kColourType = 25;
    if (png.size() <= kColourType)
        return false;
    const std::uint8_t type = png[kColourType];
    // Colour types 2 and 6 are RGB and RGB with alpha.
    return (type == 2 || type == 6) && AllGrey(decoded, 0);
}

} // namespace zembrask::conversion
