#pragma once
// Content tests for the formats newer than the classic list: WebP, HEIF, AVIF and JPEG XL.

#include "imageinput/byte_source.h"
#include "imageinput/image_file_type.h"

namespace zembrask::image {

// iftWEBP, iftHEIF, iftAVIF or iftJXL when the header says so; iftUnknown otherwise.
ImageFileType DetectModernFormat(ByteSource& source);

} // namespace zembrask::image
