// The GIF reader over arbitrary bytes, as the image input uses it.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzSequence(data, size, ImageFileType::iftGIF);
    return fuzz::FuzzReader(data, size, ImageFileType::iftGIF,
                            [](TImageParams& p, std::size_t n) { p.SetImageIndex(int(n % 4)); });
}
