#pragma once
// Grey images are stored with one component: a grey scan stored as RGB takes more room and
// prints no better.

#include "imageinput/image_bitmap.h"

#include <cstdint>
#include <span>

namespace zembrask::conversion {

// True when no pixel's red, green and blue lie more than `tolerance` levels apart: always for
// 1-bit and gray formats, never for formats other than 24-bit colour.
bool AllGrey(const image::TImageBitmap& bitmap, int tolerance);

// True for a PNG of colour rows (RGB, with or without alpha) whose decoded pixels are all
// exactly grey: its rows would go into the PDF as colour.
bool IsColourPngOfGrey(std::span<const std::uint8_t> png, const image::TImageBitmap& decoded);

} // namespace zembrask::conversion
