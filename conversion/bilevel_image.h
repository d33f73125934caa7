#pragma once
// Bilevel images keep their own pixels in every mode, stored as CCITT fax data: a fax page
// resampled into an RGB JPEG comes out larger and less legible than the page.

#include "imageinput/ccitt_image.h"
#include "imageinput/image_bitmap.h"

#include <optional>

namespace zembrask::conversion {

// The fax data an image is stored as: the file's own (taken from asIs), or a 1-bit bitmap
// coded as Group 4 (the bitmap is then emptied). Nothing for other images.
std::optional<image::TCcittImage> BilevelAsCcitt(std::optional<image::TCcittImage>& asIs,
                                                 image::TImageBitmap& bitmap);

} // namespace zembrask::conversion
