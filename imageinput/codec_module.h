#pragma once
// What a codec module hands the program. The readers over the largest codec libraries (HEIF
// and AVIF, JPEG XL, DICOM, camera RAW, WMF, HD Photo) are built as modules and loaded when a
// file first needs one, so a conversion of JPEGs neither loads those libraries nor pays for
// them at start-up. Program and modules come from one build; the sizes below catch a module
// left over from another.

#include "imageinput/byte_source.h"
#include "imageinput/image_reader.h"

#include <cstddef>
#include <span>

namespace zembrask::image {

struct TCodecModule {
    std::size_t moduleSize = sizeof(TCodecModule);
    std::size_t readerSize = sizeof(TImageReader);
    std::size_t paramsSize = sizeof(TImageParams);
    std::size_t bitmapSize = sizeof(TImageBitmap);
    std::span<const TImageReader* const> readers;
    // Recognises the module's format by content where nothing else can (camera RAW).
    bool (*identify)(ByteSource& source) = nullptr;
};

} // namespace zembrask::image

// The one symbol a module exports.
#define ZEMBRASK_CODEC_MODULE_SYMBOL "zembrask_codec_module"

// Defines the module's entry: its readers, and optionally its content test.
#define ZEMBRASK_CODEC_MODULE(identifyFunction, ...)                                               \
    extern "C" __attribute__((visibility("default"))) const ::zembrask::image::TCodecModule*       \
    zembrask_codec_module() {                                                                      \
        static const ::zembrask::image::TImageReader* const readers[] = {__VA_ARGS__};             \
        static const ::zembrask::image::TCodecModule module{.readers = readers,                    \
                                                            .identify = identifyFunction};         \
        return &module;                                                                            \
    }
