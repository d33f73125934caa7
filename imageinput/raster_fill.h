#pragma once
// Helpers the byte-span readers of the simpler formats (PCX, TGA, PNM, WBMP, PSD, icons)
// share: allocation against the pixel limit, gray and colour pixels, alpha clean-up.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_params.h"
#include "imageinput/reader_support.h"

#include <cstdint>
#include <string>

namespace zembrask::image {

// Allocates `bitmap` after checking the pixel limit; false with the reason in params.
inline bool AllocateChecked(TImageBitmap& bitmap, int width, int height, TImagePixelFormat format,
                            TImageParams& params) {
    const TAllocStatus status = bitmap.TryAllocate(width, height, format, params.MaxPixels);
    if (status == TAllocStatus::Ok)
        return true;
    return ReadFailed(params, AllocFailure(status, width, height));
}

inline void PutRgb(std::uint8_t* bgr, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    bgr[0] = b, bgr[1] = g, bgr[2] = r;
}

inline void PutGray(std::uint8_t* bgr, std::uint8_t v) {
    bgr[0] = bgr[1] = bgr[2] = v;
}

// A sample of 0..maxValue scaled to 0..255, rounded.
inline std::uint8_t ScaleSample(std::uint32_t value, std::uint32_t maxValue) {
    if (value >= maxValue)
        return 255;
    return static_cast<std::uint8_t>((value * 255ull + maxValue / 2) / maxValue);
}

// An alpha channel that says nothing is dropped: fully opaque, or fully transparent (which
// writers produce when they leave the alpha bytes unset; showing nothing would lose the image).
inline void DropUninformativeAlpha(TImageBitmap& bitmap) {
    const TImageBitmap* alpha = bitmap.AlphaChannel();
    if (!alpha)
        return;
    bool anyOpaque = false, anyTransparent = false;
    for (std::uint8_t v : alpha->Pixels()) {
        anyOpaque |= v != 0;
        anyTransparent |= v != 255;
    }
    if (!anyOpaque || !anyTransparent)
        bitmap.RemoveAlphaChannel();
}

// The common ending of a successful read: resolution, counts, and the bitmap handed over.
struct TReadFacts {
    int bitsPerSample = 8;
    int samplesPerPixel = 3;
    int imageCount = 1;
};
inline void FinishRead(TImageBitmap& decoded, const TReadFacts& facts, TImageParams& params,
                       TImageBitmap& bitmap) {
    decoded.DpiX = params.DpiX = kDefaultDpi;
    decoded.DpiY = params.DpiY = kDefaultDpi;
    decoded.DpiFromFile = params.DpiFromFile = false;
    params.BitsPerSample = facts.bitsPerSample;
    params.SamplesPerPixel = facts.samplesPerPixel;
    params.ImageCount = facts.imageCount;
    bitmap = std::move(decoded);
}

} // namespace zembrask::image
