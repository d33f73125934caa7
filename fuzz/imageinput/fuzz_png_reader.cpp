// The PNG reader over arbitrary bytes, as the image input uses it (whole and shrunk
// on the way).
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftPNG);
    return fuzz::FuzzReader(data, size, ImageFileType::iftPNG, [](TImageParams&, std::size_t) {});
}
