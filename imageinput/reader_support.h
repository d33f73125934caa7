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

// Dots per inch from pixels per metre, or the default when there is none.
inline int DpiFromPixelsPerMetre(double perMetre) {
    int dpi = RoundEven(perMetre / 100.0 * 2.54);
    return dpi > 0 ? dpi : kDefaultDpi;
}

// Bytes of the allocation failure text, for FailureReason.
inline std::string AllocFailure(TAllocStatus status, int width, int height) {
    if (status == TAllocStatus::OverLimit || status == TAllocStatus::BadSize)
        return "image too large (" + std::to_string(width) + "x" + std::to_string(height) +
               " pixels)";
    return AllocStatusText(status);
}

} // namespace zembrask::image
