// The WBMP reader and its detection test over arbitrary bytes.
#include "imageinput/format_detection.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    (void)DetectStreamFormat(std::span<const std::uint8_t>(data, size));
    return fuzz::FuzzReader(data, size, ImageFileType::iftWBMP, [](TImageParams&, std::size_t) {});
}
