#include "conversion/image_inspect.h"

#include "imageinput/format_detection.h"
#include "imageinput/gif_frames.h"
#include "imageinput/tiff_ifd.h"

namespace zembrask::conversion {

TImageFileInfo InspectImageFile(const std::filesystem::path& file) {
    TImageFileInfo info;
    switch (image::DetectFileFormat(file, false)) {
    case image::ImageFileType::iftGIF:
        info.kind = TMultiImageKind::mikGIF;
        info.looping = image::IsLoopingGIF(file);
        info.frameCount = image::CountGIFFrames(file);
        break;
    case image::ImageFileType::iftTIFF:
        info.kind = TMultiImageKind::mikTIFF;
        info.frameCount = image::CountTIFFPages(file);
        break;
    default:
        break;
    }
    return info;
}

bool IsConvertibleImage(const std::filesystem::path& file) {
    return image::DetectFileFormat(file, true) != image::ImageFileType::iftUnknown;
}

} // namespace zembrask::conversion
