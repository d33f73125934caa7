// The JPEG 2000 code stream (J2K) reader (imageinput/jpeg2000_reader.cpp and the jpeg2000_* parts
// behind it) over arbitrary bytes, as the image input uses it: whole, shrunk on the way, or coded
// at full size part by part.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftJ2K);
    fuzz::FuzzCoded(data, size, ImageFileType::iftJ2K);
    return fuzz::FuzzReader(data, size, ImageFileType::iftJ2K, [](TImageParams&, std::size_t) {});
}
