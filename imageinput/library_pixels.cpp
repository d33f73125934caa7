/*
 * Allocates pf24RGB bitmaps for codec libraries and copies their interleaved 8-bit rows into them,
 * moving any alpha into the bitmap's alpha channel.
 */
#include "imageinput/library_pixels.h"

namespace zembrask::image {

bool AllocateForLibrary(TImageBitmap& bitmap, int width, int height, bool alpha,
                        std::uint64_t maxPixels, TImageParams& params) {
    if (width <= 0 || height <= 0)
        return ReadFailed(params, "the image has no pixels");
    const TAllocStatus status = bitmap.TryAllocate(width, height, pf24RGB, maxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, width, height));
    if (alpha)
        bitmap.EnsureAlphaChannel();
    return true;
}

void StoreLibraryRow(const std::uint8_t* row, TLibraryLayout layout, TImageBitmap& bitmap, int y) {
    const int width = bitmap.Width();
    const int channels = ChannelsOf(layout);
    const bool color = channels >= 3;
    std::uint8_t* out = bitmap.Scanline(y);
    for (int x = 0; x < width; ++x, row += channels, out += 3) {
        // The bitmap holds blue-green-red, so colour rows are reversed, while gray rows repeat
        // their one value in all three bytes.
        out[0] = color ? row[2] : row[0];
        out[1] = color ? row[1] : row[0];
        out[2] = row[0];
    }
    if (!HasAlpha(layout) || !bitmap.HasAlphaChannel())
        return;
    std::uint8_t* alpha = bitmap.AlphaChannel()->Scanline(y);
    // The colour loop advanced row by width * channels, so this rewinds it to the row's start.
    // Alpha is each pixel's last byte.
    row -= std::size_t(width) * channels;
    for (int x = 0; x < width; ++x)
        alpha[x] = row[std::size_t(x) * channels + channels - 1];
}

} // namespace zembrask::image
