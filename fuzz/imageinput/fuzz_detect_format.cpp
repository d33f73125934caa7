// Format detection over arbitrary bytes: every content test, LibRaw's identification included.
#include "imageinput/format_detection.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto type = zembrask::image::DetectStreamFormat(std::span(data, size));
    const auto value = zembrask::image::ToInt(type);
    if (value < 0 || value > 29) {
        __builtin_trap();
    }
    return 0;
}
