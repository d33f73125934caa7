// The icon and cursor reader over arbitrary bytes; the first byte picks the entry.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    if (size < 1)
        return 0;
    const int entry = data[0] & 3;
    return fuzz::FuzzReader(data + 1, size - 1, ImageFileType::iftICO,
                            [entry](TImageParams& p, std::size_t) { p.SetImageIndex(entry); });
}
