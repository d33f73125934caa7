#pragma once
// The interface every format reader offers: decode a whole file held in memory into a
// bitmap, and tell the size of its first image from the headers alone. One reader per file
// (jpeg_reader.cpp, png_reader.cpp, ...), listed once in image_readers.cpp.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_file_type.h"
#include "imageinput/image_params.h"

#include <cstdint>
#include <span>

namespace zembrask::image {

struct TImageReader {
    ImageFileType FileType;
    // Reads the image params asks for into bitmap. On failure returns false with
    // params.FailureReason set; the bitmap is untouched when the failure came before the
    // image was allocated, otherwise it holds what was decoded.
    bool (*Read)(std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params);
    // Width and height of the first image from its headers, without decoding pixels.
    bool (*ReadSize)(std::span<const std::uint8_t> data, int& width, int& height);
};

// The reader of a format; null when the format has none (yet).
const TImageReader* FindImageReader(ImageFileType type);

// The readers, each defined in its own file.
extern const TImageReader kJpegReader;
extern const TImageReader kPngReader;
extern const TImageReader kBmpReader;
extern const TImageReader kGifReader;
extern const TImageReader kTiffReader;

} // namespace zembrask::image
