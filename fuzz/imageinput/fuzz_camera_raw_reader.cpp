// The camera RAW reader of its codec module over arbitrary bytes, the module loaded by the
// program's loader.
#include "reader_fuzz.h"

ZEMBRASK_FUZZ_LOADS_MODULE(CameraRaw)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    return fuzz::FuzzReader(data, size, ImageFileType::iftRAW, [](TImageParams&, std::size_t) {});
}
