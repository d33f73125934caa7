// The BMP reader over arbitrary bytes, as the image input uses it (whole and shrunk
// on the way, or coded at full size as it is read).
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftBMP);
    fuzz::FuzzCoded(data, size, ImageFileType::iftBMP);
    return fuzz::FuzzReader(data, size, ImageFileType::iftBMP, [](TImageParams&, std::size_t) {});
}
