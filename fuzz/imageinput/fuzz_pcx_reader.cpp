// The PCX and DCX readers over arbitrary bytes; the first byte picks the format and the page.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    if (size < 1)
        return 0;
    const bool dcx = data[0] & 0x80;
    const int page = data[0] & 3;
    return fuzz::FuzzReader(data + 1, size - 1, dcx ? ImageFileType::iftDCX : ImageFileType::iftPCX,
                            [page](TImageParams& p, std::size_t) { p.SetImageIndex(page); });
}
