#pragma once
// Comparing a decoded TImageBitmap with ImageMagick's reading of the same file.

#include "imageinput/image_bitmap.h"
#include "support/magick_reference.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zembrask::image {

// pf24RGB or pf1g as 8-bit RGB.
inline test::RgbImage BitmapToRgb(const TImageBitmap& bitmap) {
    test::RgbImage out;
    out.width = bitmap.Width();
    out.height = bitmap.Height();
    out.pixels.resize(std::size_t(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* d = &out.pixels[(std::size_t(y) * out.width + x) * 3];
            if (bitmap.PixelFormat() == pf1g) {
                d[0] = d[1] = d[2] = bitmap.BitPixel(x, y) ? 255 : 0;
            } else {
                const std::uint8_t* s = bitmap.Scanline(y) + x * 3;
                d[0] = s[2], d[1] = s[1], d[2] = s[0];
            }
        }
    return out;
}

// Pixels differing by more than tolerance in some channel, counting only opaque pixels of
// the bitmap (ImageMagick's colour under a transparent pixel is its own business).
inline std::size_t PixelsOver(const TImageBitmap& bitmap, const test::RgbImage& ref, int tolerance,
                              int* worst = nullptr) {
    auto ours = BitmapToRgb(bitmap);
    std::size_t over = 0;
    int max = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            if (bitmap.HasAlphaChannel() && bitmap.AlphaChannel()->Scanline(y)[x] != 255)
                continue;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(ours.at(x, y)[c]) - int(ref.at(x, y)[c])));
            max = std::max(max, d);
            over += d > tolerance;
        }
    if (worst)
        *worst = max;
    return over;
}

} // namespace zembrask::image
