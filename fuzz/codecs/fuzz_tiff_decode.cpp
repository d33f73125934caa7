// TIFF page decoding of arbitrary bytes: the page count, then pages 0 and 1, then page 0 with
// its strips on several threads.
#include "codecs/tiff_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    unsigned sum = unsigned(zembrask::codecs::CountTiffPages(bytes));
    for (int page = 0; page < 2; ++page) {
        zembrask::codecs::TiffImage image;
        std::string reason;
        if (zembrask::codecs::DecodeTiffPage(bytes, page, image, reason, 1'000'000))
            for (auto b : image.samples)
                sum += b;
    }
    // Strips on several threads, whatever the page's size.
    zembrask::codecs::TiffPageReader reader;
    reader.SetStripThreads(3, 0);
    zembrask::codecs::TiffImage image;
    std::string reason;
    if (reader.Open(bytes, 1'000'000, reason) && reader.Decode(0, image, reason))
        for (auto b : image.samples)
            sum += b;
    return sum == 0xFFFFFFFF ? 1 : 0;
}
