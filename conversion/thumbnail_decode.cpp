/*
 * Decodes one image file into a small RGB picture. The decoder is told the target size so that
 * JPEGs can be read already reduced; the result is put onto white, shrunk to fit when still too
 * big, and converted to pf24RGB. Any exception while reading ends in no picture. The size alone is
 * read separately, from the headers.
 */
#include "conversion/thumbnail_decode.h"

#include "imageinput/decode_cancel.h"
#include "imageinput/image_io.h"
#include "imageinput/image_proc.h"

#include <algorithm>
#include <exception>

namespace zembrask::conversion {

namespace {

// Scales by the longer side and truncates: 4000 x 3000 with maxSide 200 gives 200 x 150. A side
// never drops below 1, so 10000 x 1 gives 200 x 1.
image::TImageSize FitInside(int width, int height, int maxSide) {
    if (width <= maxSide && height <= maxSide)
        return {width, height};
    const double scale = static_cast<double>(maxSide) / std::max(width, height);
    return {std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

} // namespace

std::optional<image::TImageBitmap> DecodeThumbnail(const std::filesystem::path& file, int maxSide,
                                                   const std::function<bool()>& cancelled) {
    // A side below 1 would give a zero or negative scale, so the file is not opened.
    if (maxSide < 1)
        return std::nullopt;
    const image::TDecodeCancelScope cancel(cancelled);
    try {
        image::TImageIO io;
        io.Params.MaxPixels = kThumbnailMaxPixels;
        io.Params.JPEG_EnableAdjustOrientation = true;
        io.Params.TIFF_EnableAdjustOrientation = true;
        io.Params.JPEG_MinimumSize = [maxSide](int width, int height) {
            return FitInside(width, height, maxSide);
        };
        io.LoadFromFile(file);
        image::TImageBitmap& bitmap = *io.Bitmap();
        // A read that stopped part way, or an empty bitmap, gives no picture rather than a partial
        // one.
        if (io.Aborting || bitmap.IsEmpty())
            return std::nullopt;
        image::FlattenAlphaOntoWhite(bitmap);
        const image::TImageSize fit = FitInside(bitmap.Width(), bitmap.Height(), maxSide);
        if (fit.Width != bitmap.Width() || fit.Height != bitmap.Height())
            image::TImageProc(&bitmap).Resample(fit.Width, fit.Height, image::rfFastLinear, false);
        if (bitmap.PixelFormat() == image::pf24RGB)
            return std::move(bitmap);
        return image::ConvertPixelFormat(bitmap, image::pf24RGB);
    } catch (const std::exception&) {
        // Unreadable or too large for memory: the list shows the entry without a picture.
        return std::nullopt;
    }
}

std::optional<TPixelSize> HeaderPixelSize(const std::filesystem::path& file) {
    TPixelSize size;
    if (!image::ReadImageSize(file, size.width, size.height))
        return std::nullopt;
    return size;
}

} // namespace zembrask::conversion
