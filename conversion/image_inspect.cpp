/*
 * Answers what conversion needs before reading a file. InspectImageFile detects the format by
 * content and counts GIF frames, TIFF and DCX pages, or the images found by another reader that
 * counts them. WhyNotConvertible turns detection and the format registry into a message for the
 * user, and IsConvertibleImage only tests that message for emptiness.
 */
#include "conversion/image_inspect.h"

#include "imageinput/format_detection.h"
#include "imageinput/gif_frames.h"
#include "imageinput/image_format_registry.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/pcx_decode.h"
#include "imageinput/tiff_ifd.h"

namespace zembrask::conversion {

namespace {

// The number of images a reader that counts them finds in the file; 1 otherwise.
int CountReaderImages(image::ImageFileType type, const std::filesystem::path& file) {
    const image::TImageReader* reader = image::FindImageReader(type);
    // A reader must offer both counting and opening a sequence, or its file counts as one image.
    if (!reader || !reader->CountImages || !reader->OpenSequence)
        return 1;
    const image::TMappedFile mapped(file);
    return mapped.IsOpen() ? reader->CountImages(mapped.bytes()) : 1;
}

} // namespace

TImageFileInfo InspectImageFile(const std::filesystem::path& file) {
    TImageFileInfo info;
    const image::ImageFileType type = image::DetectFileFormat(file, false);
    switch (type) {
    case image::ImageFileType::iftGIF:
        info.kind = TMultiImageKind::mikGIF;
        info.looping = image::IsLoopingGIF(file);
        info.frameCount = image::CountGIFFrames(file);
        break;
    case image::ImageFileType::iftTIFF:
        info.kind = TMultiImageKind::mikTIFF;
        info.frameCount = image::CountTIFFPages(file);
        break;
    case image::ImageFileType::iftDCX:
        info.kind = TMultiImageKind::mikDCX;
        info.frameCount = image::CountDCXPages(file);
        break;
    default:
        // A count of 1 leaves the kind and frame count unset here, so the file is treated as a
        // single image.
        if (const int count = CountReaderImages(type, file); count > 1) {
            info.kind = TMultiImageKind::mikFrames;
            info.frameCount = count;
        }
        break;
    }
    return info;
}

std::string WhyNotConvertible(const std::filesystem::path& file) {
    const image::ImageFileType type = image::DetectFileFormat(file, true);
    if (type == image::ImageFileType::iftUnknown)
        return "not an image, or its content does not match its extension";
    const image::TImageFormatInfo* record = image::FindFormatByType(type);
    // A format with no record gives "this kind of files cannot be read".
    if (!record || !record->Readable)
        return (record ? record->FullName : std::string("this kind of")) + " files cannot be read";
    return {};
}

bool IsConvertibleImage(const std::filesystem::path& file) {
    return WhyNotConvertible(file).empty();
}

} // namespace zembrask::conversion
