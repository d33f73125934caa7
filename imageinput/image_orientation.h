#pragma once

#include "imageinput/image_bitmap.h"

namespace zembrask::image {

// Turns and mirrors the bitmap (and its alpha channel) so that an image stored with the
// EXIF / TIFF orientation value (1..8) appears upright. Other values change nothing.
// Works on pf1g, pf8g, pf8p and pf24RGB.
void ApplyOrientation(TImageBitmap& bitmap, int orientation);

// Whether the orientation value turns the image a quarter, exchanging width and height.
inline bool OrientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

} // namespace zembrask::image
