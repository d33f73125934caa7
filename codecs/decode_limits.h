#pragma once
// Limits every decoder checks before it allocates an image, so a small file cannot make us
// allocate gigabytes (a "decompression bomb").

#include <cstdint>

namespace zembrask::codecs {

inline constexpr std::uint64_t kDefaultMaxPixels = 500'000'000;

// True when width x height is positive and at most maxPixels.
inline bool PixelCountAllowed(std::int64_t width, std::int64_t height, std::uint64_t maxPixels) {
    if (width <= 0 || height <= 0)
        return false;
    return static_cast<std::uint64_t>(width) <= maxPixels / static_cast<std::uint64_t>(height);
}

} // namespace zembrask::codecs
