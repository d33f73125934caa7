/*
 * Bridges the codecs' TIFF fax-page reading and Group 4 coding to the image types, taking
 * resolution and orientation from the TIFF page and refusing anything the bitmap's int sizes
 * cannot hold.
 */
#include "imageinput/ccitt_image.h"

#include "codecs/ccitt_g4_encode.h"
#include "codecs/tiff_ccitt_page.h"
#include "imageinput/decode_cancel.h"
#include "imageinput/tiff_resolution.h"

namespace zembrask::image {

std::optional<TTiffCcittAsIs> InspectTiffCcittAsIs(std::span<const std::uint8_t> data,
                                                   bool withOrientation, std::uint64_t maxPixels) {
    codecs::TiffPageInfo info;
    TTiffCcittAsIs r;
    // DecodeCancelled lets a cancel scope on this thread stop the page read; sizes over INT32_MAX
    // are refused.
    if (!codecs::ReadTiffCcittPage(data, maxPixels, info, r.ccitt, DecodeCancelled) ||
        info.width > INT32_MAX || info.height > INT32_MAX)
        return std::nullopt;
    const TDpiPair dpi = TiffResolution(info);
    r.dpiX = dpi.x;
    r.dpiY = dpi.y;
    r.dpiFromFile = dpi.fromFile;
    // An orientation outside 1 to 8, or one not asked for, leaves the default 1.
    if (withOrientation && info.orientation >= 1 && info.orientation <= 8)
        r.orientation = info.orientation;
    return r;
}

std::optional<TCcittImage> EncodeCcittG4(const TImageBitmap& bitmap) {
    // An empty bitmap gives nothing.
    if (bitmap.PixelFormat() != pf1g || bitmap.IsEmpty())
        return std::nullopt;
    TCcittImage out;
    if (!codecs::EncodeCcittG4(bitmap.Pixels(), bitmap.RowBytes(), std::uint32_t(bitmap.Width()),
                               std::uint32_t(bitmap.Height()), out))
        return std::nullopt;
    return out;
}

} // namespace zembrask::image
