// The JPEG 2000 file (JP2) reader over arbitrary bytes, as the image input uses it (whole,
// shrunk on the way, or coded at full size band by band).
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftJP2);
    fuzz::FuzzCoded(data, size, ImageFileType::iftJP2);
    return fuzz::FuzzReader(data, size, ImageFileType::iftJP2, [](TImageParams&, std::size_t) {});
}
