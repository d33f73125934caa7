// Format detection over arbitrary bytes: every content test, LibRaw's identification included.
#include "imageinput/codec_modules.h"
#include "imageinput/format_detection.h"

#include <cstddef>
#include <cstdint>
#include <span>

// LibRaw's module is loaded before the run, so its coverage counts from the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zembrask::image::LoadCodecModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto type = zembrask::image::DetectStreamFormat(std::span(data, size));
    const auto value = zembrask::image::ToInt(type);
    if (value < 0 || value > zembrask::image::ToInt(zembrask::image::ImageFileType::iftJXL)) {
        __builtin_trap();
    }
    return 0;
}
