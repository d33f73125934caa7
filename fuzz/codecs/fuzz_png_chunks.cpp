// The PNG chunk walk over arbitrary bytes.
#include "codecs/png_chunks.h"

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to the PNG chunk reader. When it returns a result, every header field and
// every byte of the image data, palette and transparency is summed into a volatile, so sanitizers
// see each read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto png = zembrask::codecs::ReadPngChunks({data, size});
    if (!png)
        return 0;
    unsigned long sum = png->width + png->height + png->bitDepth + png->colorType +
                        png->interlaced + png->pixelsPerUnitX + png->pixelsPerUnitY;
    for (auto b : png->idat)
        sum += b;
    for (auto b : png->palette)
        sum += b;
    for (auto b : png->transparency)
        sum += b;
    volatile unsigned long sink = sum;
    (void)sink;
    return 0;
}
