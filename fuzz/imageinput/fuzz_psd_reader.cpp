// The PSD and PSB reader over arbitrary bytes, as the image input uses it (whole and shrunk
// on the way, or coded at full size as it is read).
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftPSD);
    fuzz::FuzzCoded(data, size, ImageFileType::iftPSD);
    return fuzz::FuzzReader(data, size, ImageFileType::iftPSD, [](TImageParams&, std::size_t) {});
}
