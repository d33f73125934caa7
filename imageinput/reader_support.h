#pragma once
// Small pieces the format readers share.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_params.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace zembrask::image {

inline bool ReadFailed(TImageParams& params, std::string reason) {
    params.FailureReason = std::move(reason);
    return false;
}

// Round to the nearest integer, halves to even.
inline int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Both axes' resolution, or the default on both when either axis has none: a resolution on
// one axis only would otherwise make the pixels look unequal and the image be stretched.
struct TDpiPair {
    int x = kDefaultDpi;
    int y = kDefaultDpi;
    bool fromFile = false;
};
inline TDpiPair BothOrDefault(int x, int y) {
    if (x <= 0 || y <= 0)
        return {};
    return {x, y, true};
}

inline TDpiPair DpiFromPixelsPerMetre(double x, double y) {
    return BothOrDefault(RoundEven(x / 100.0 * 2.54), RoundEven(y / 100.0 * 2.54));
}

// Bytes of the allocation failure text, for FailureReason.
inline std::string AllocFailure(TAllocStatus status, int width, int height) {
    if (status == TAllocStatus::OverLimit || status == TAllocStatus::BadSize)
        return "image too large (" + std::to_string(width) + "x" + std::to_string(height) +
               " pixels)";
    return AllocStatusText(status);
}

} // namespace zembrask::image
