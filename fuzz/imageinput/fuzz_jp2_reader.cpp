// The JPEG 2000 file (JP2) reader (imageinput/jpeg2000_reader.cpp and the jpeg2000_* parts behind
// it) over arbitrary bytes, as the image input uses it: whole, shrunk on the way, or coded at full
// size part by part.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftJP2);
    fuzz::FuzzCoded(data, size, ImageFileType::iftJP2);
    return fuzz::FuzzReader(data, size, ImageFileType::iftJP2, [](TImageParams&, std::size_t) {});
}
