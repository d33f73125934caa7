// Bitmap decoding of arbitrary bytes; every output byte is read so sanitizers see it.
#include "codecs/bmp_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    zembrask::codecs::BmpInfo info;
    std::string reason;
    zembrask::codecs::ReadBmpInfo(bytes, info, reason);
    zembrask::codecs::BmpImage image;
    if (!zembrask::codecs::DecodeBmp(bytes, image, reason, 4'000'000))
        return 0;
    unsigned sum = 0;
    for (auto b : image.samples)
        sum += b;
    for (auto b : image.samples)
        if (image.layout == zembrask::codecs::BmpLayout::Indexed)
            sum += image.palette.at(b).r;
    return sum == 0xFFFFFFFF ? 1 : 0;
}
