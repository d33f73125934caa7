#pragma once
// Moving the interleaved 8-bit rows that codec libraries hand out into a bitmap.

#include "imageinput/image_bitmap.h"
#include "imageinput/reader_support.h"

#include <cstdint>
#include <string>

namespace zembrask::image {

// The byte layouts libraries give: gray, gray+alpha, red-green-blue, red-green-blue-alpha.
enum class TLibraryLayout { llGray = 1, llGrayAlpha = 2, llRgb = 3, llRgba = 4 };

inline int ChannelsOf(TLibraryLayout layout) {
    return static_cast<int>(layout);
}
inline bool HasAlpha(TLibraryLayout layout) {
    return layout == TLibraryLayout::llGrayAlpha || layout == TLibraryLayout::llRgba;
}

// A pf24RGB bitmap of that size (with an alpha channel when asked), refused over maxPixels
// before anything is allocated; the reason is set on failure.
bool AllocateForLibrary(TImageBitmap& bitmap, int width, int height, bool alpha,
                        std::uint64_t maxPixels, TImageParams& params);

// Stores one row of `width` pixels laid out as `layout` into row y.
void StoreLibraryRow(const std::uint8_t* row, TLibraryLayout layout, TImageBitmap& bitmap, int y);

} // namespace zembrask::image
