/*
 * Makes the JPEG a watermark draws from a picture file: the file is checked, loaded through a
 * reader and encoded at kWatermarkJpegQuality. Each failure returns an empty JPEG and a message
 * naming the file. The store remakes the picture only when the path changes or the held picture
 * failed, and counts each picture it holds.
 */
#include "conversion/watermark_picture.h"

#include "conversion/image_input_reader.h"
#include "conversion/jpeg_encoder.h"
#include "imageinput/format_detection.h"

#include <new>
#include <utility>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

TWatermarkPicture Failed(const fs::path& file, const std::string& why) {
    // The JPEG is left empty, so Ok() is false.
    return {{}, "watermark picture " + file.string() + ": " + why};
}

} // namespace

TWatermarkPicture MakeWatermarkPicture(const fs::path& file) {
    std::error_code ec;
    // Judged by its content first, so that a renamed document is named as what it is.
    if (fs::is_regular_file(file, ec) &&
        image::DetectFileFormat(file, true) == image::ImageFileType::iftUnknown)
        return Failed(file, "not an image of a format this program reads");
    TImageInputReader reader;
    TJpegEncoder encoder;
    return MakeWatermarkPicture(file, reader, encoder);
}

TWatermarkPicture MakeWatermarkPicture(const fs::path& file, TImageReaderPort& reader,
                                       TJpegEncoderPort& encoder) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Failed(file, fs::exists(file, ec) ? "not a file" : "no such file");
    try {
        TDecodedImage image = reader.Load(file, -1, true, {});
        if (image.bitmap.IsEmpty())
            return Failed(file, "the image could not be read");
        TWatermarkPicture picture{encoder.Encode(image.bitmap, kWatermarkJpegQuality), {}};
        if (!picture.Ok())
            return Failed(file, "JPEG encoding failed");
        return picture;
    } catch (const TConversionError& e) {
        return Failed(file, e.what());
    } catch (const std::bad_alloc&) {
        return Failed(file, "not enough memory");
    }
}

bool DrawsWatermarkPicture(const TWatermarkSettings& watermark) {
    return watermark.enabled && watermark.mode == TWatermarkMode::wmImage &&
           !watermark.imagePath.empty();
}

TWatermarkPictureStore::TWatermarkPictureStore(Maker make) : make_(std::move(make)) {
    if (!make_)
        make_ = [](const fs::path& file) { return MakeWatermarkPicture(file); };
}

const TWatermarkPicture& TWatermarkPictureStore::Of(const std::string& path) {
    // A failed picture is made again on every call, so a file that appears later is picked up. An
    // empty path at first matches the empty path_ and returns the empty picture without Hold,
    // leaving Version at 0.
    if (path != path_ || (!picture_.Ok() && !path.empty()))
        Hold(path, Make(path));
    return picture_;
}

TWatermarkPicture TWatermarkPictureStore::Make(const std::string& path) const {
    return path.empty() ? TWatermarkPicture{} : make_(fs::path(path));
}

void TWatermarkPictureStore::Hold(const std::string& path, TWatermarkPicture picture) {
    path_ = path;
    picture_ = std::move(picture);
    ++version_;
}

} // namespace zembrask::conversion
