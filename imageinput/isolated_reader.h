#pragma once
// A codec module's reader run in a decoder process (decoder_process.h): whatever its library
// does with damaged input (assert, crash, loop) ends that read with a reason, the program
// goes on. The functions mirror TImageReader's; a sequence keeps one process for its images.

#include "imageinput/codec_modules.h"
#include "imageinput/image_reader.h"

#include <chrono>
#include <filesystem>

namespace zembrask::image {

struct TIsolatedFormat {
    TCodecModuleId module;
    ImageFileType type;
    const char* name; // for reasons: "damaged DICOM file: ..."
    // How long one answer may take; a decoder still busy then is ended.
    std::chrono::milliseconds timeLimit{std::chrono::seconds(30)};
};

TReadResult ReadIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data,
                         TImageBitmap& bitmap, TImageParams& params);
bool ReadSizeIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data, int& width,
                      int& height);
// `format` and `data` must outlive the sequence.
std::unique_ptr<TImageSequence> OpenIsolatedSequence(const TIsolatedFormat& format,
                                                     std::span<const std::uint8_t> data);
int CountImagesIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data);

} // namespace zembrask::image
