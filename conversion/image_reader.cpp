/*
 * Implements the reader port with a fresh TImageIO per call and decodes whole bitmaps only. A
 * negative index loads the file's first image; any other index goes to the GIF loader for GIFs and
 * to the TIFF loader otherwise.
 */
#include "conversion/image_reader.h"

#include "conversion/image_inspect.h"
#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"

namespace zembrask::conversion {

namespace fs = std::filesystem;

TImageFileInfo TImageReader::Inspect(const fs::path& file) {
    return InspectImageFile(file);
}

TDecodedImage TImageReader::Load(const fs::path& file, int index, bool autoRotate,
                                 const TNeededSize& needed) {
    image::TImageIO io;
    io.Params.JPEG_EnableAdjustOrientation = autoRotate;
    io.Params.TIFF_EnableAdjustOrientation = autoRotate;
    if (needed) {
        // The lambda refers to needed, which outlives it because io is local to this call.
        io.Params.JPEG_MinimumSize = [&needed](int width, int height) {
            TPlacedSize size = needed(width, height);
            return image::TImageSize{size.width, size.height};
        };
    }
    try {
        if (index < 0) {
            io.LoadFromFile(file);
        } else {
            io.Params.SetImageIndex(index);
            if (image::DetectFileFormat(file, false) == image::ImageFileType::iftGIF)
                io.LoadFromFileGIF(file);
            else
                io.LoadFromFileTIFF(file);
        }
    } catch (const image::TImageIOError& e) {
        throw TConversionError(e.what());
    }
    // An aborted or empty read becomes a conversion error with the library's reason, or a general
    // one.
    if (io.Aborting || io.Bitmap()->IsEmpty()) {
        throw TConversionError(io.Params.FailureReason.empty() ? "the image could not be read"
                                                               : io.Params.FailureReason);
    }
    TDecodedImage decoded;
    decoded.bitmap = std::move(*io.Bitmap());
    // Transparent areas print as blank paper.
    image::FlattenAlphaOntoWhite(decoded.bitmap);
    decoded.warnings = io.Params.Warnings;
    // The full size is recorded only when the JPEG was read at a scale above 1.
    if (io.Params.JPEG_Scale > 1) {
        decoded.fullWidth = io.Params.OriginalWidth;
        decoded.fullHeight = io.Params.OriginalHeight;
    }
    return decoded;
}

} // namespace zembrask::conversion
