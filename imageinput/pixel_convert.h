#pragma once
// Row conversions between the pixel formats, through 24-bit blue-green-red.

#include "imageinput/image_bitmap.h"

#include <cstdint>
#include <vector>

namespace zembrask::image {

// Writes row `y` of `source` as width * 3 bytes blue, green, red. pf8p indexes outside the
// palette come out black.
void RowToBgr(const TImageBitmap& source, int y, std::uint8_t* bgr);
// Stores width * 3 bytes blue, green, red into row `y` of `target` in its pixel format
// (a pf8p target takes the gray level as its index).
void RowFromBgr(const std::uint8_t* bgr, TImageBitmap& target, int y);
// 0..255 gray levels.
std::vector<TPaletteColor> GrayPalette();
// Luma of a blue-green-red pixel, 0..255 (ITU-R BT.601 weights).
inline std::uint8_t GrayOf(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    return static_cast<std::uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}

} // namespace zembrask::image
