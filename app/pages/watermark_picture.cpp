/*
 * Checks that the chosen watermark file exists and is in a format this program reads, then decodes
 * it and re-encodes it as JPEG, turning each failure into a message for the user. The two checks
 * run first so that the common mistakes get their own wording; anything the decoder or encoder
 * throws becomes the error text instead.
 */
#include "app/pages/watermark_picture.h"

#include "conversion/image_reader.h"
#include "conversion/jpeg_encoder.h"
#include "imageinput/format_detection.h"

namespace zembrask::app {

namespace {

constexpr int kWatermarkJpegQuality = 90;

// Until the conversion's own reader of watermark pictures is in, this one does the same.
std::vector<std::uint8_t> EncodeWatermarkPicture(const std::filesystem::path& file) {
    conversion::TImageReader reader;
    conversion::TDecodedImage image = reader.Load(file, -1, true, {});
    return conversion::TJpegEncoder().Encode(image.bitmap, kWatermarkJpegQuality);
}

} // namespace

TWatermarkPictureResult ReadWatermarkPicture(const std::filesystem::path& file) {
    TWatermarkPictureResult result;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.error = "the file does not exist";
        return result;
    }
    if (image::DetectFileFormat(file, true) == image::ImageFileType::iftUnknown) {
        result.error = "it is not an image of a format this program reads";
        return result;
    }
    try {
        result.jpeg = EncodeWatermarkPicture(file);
        // An empty encoding without an exception is still a failure, so an empty `jpeg` comes with
        // an error message here too.
        if (result.jpeg.empty())
            result.error = "the picture could not be encoded";
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace zembrask::app
