// The JPEG reader over arbitrary bytes, as the image input uses it; every pixel is read so
// the sanitizers see uninitialised or out-of-bounds memory.
#include "imageinput/image_io.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    TImageIO io;
    io.Params.MaxPixels = 4'000'000;
    io.Params.JPEG_EnableAdjustOrientation = size % 2 == 0;
    io.LoadFromBuffer(std::span<const std::uint8_t>(data, size), ToInt(ImageFileType::iftJPEG));
    const TImageBitmap& b = *io.Bitmap();
    unsigned sum = 0;
    for (auto v : b.Pixels())
        sum += v;
    if (b.HasAlphaChannel())
        for (auto v : b.AlphaChannel()->Pixels())
            sum += v;
    return sum == 0xFFFFFFFF ? 1 : 0;
}
