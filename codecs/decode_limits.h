#pragma once
// Limits every decoder checks before it allocates an image, so a small file cannot make us
// allocate gigabytes (a "decompression bomb").

#include <cstdint>

namespace zembrask::codecs {

inline constexpr std::uint64_t kDefaultMaxPixels = 500'000'000;
// For images read as a stream of rows, whose memory follows the width and the output size
// rather than the pixel count. Still finite: a few bytes of fax or deflate data can claim
// billions of blank rows, and their time grows with the pixels.
inline constexpr std::uint64_t kStreamedMaxPixels = std::uint64_t(1) << 36;

// True when width x height is positive and at most maxPixels.
inline bool PixelCountAllowed(std::int64_t width, std::int64_t height, std::uint64_t maxPixels) {
    if (width <= 0 || height <= 0)
        return false;
    return static_cast<std::uint64_t>(width) <= maxPixels / static_cast<std::uint64_t>(height);
}

} // namespace zembrask::codecs
