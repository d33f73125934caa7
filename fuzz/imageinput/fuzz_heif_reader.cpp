// The HEIF and AVIF reader of its codec module over arbitrary bytes, as the image input uses
// it: the module loaded by the program's loader, the images read alone and through one
// sequence.
#include "reader_fuzz.h"

ZEMBRASK_FUZZ_LOADS_MODULE(Heif)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    // AVIF and HEIF share the module's reader; the type alternates so both entries are used.
    const ImageFileType type = size % 2 ? ImageFileType::iftAVIF : ImageFileType::iftHEIF;
    fuzz::FuzzSequence(data, size, type);
    return fuzz::FuzzReader(data, size, type,
                            [](TImageParams& p, std::size_t n) { p.SetImageIndex(int(n % 3)); });
}
