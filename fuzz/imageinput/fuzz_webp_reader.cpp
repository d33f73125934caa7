// The WebP reader over arbitrary bytes, as the image input uses it: still images, and the
// frames of an animation alone and through one sequence, turned by EXIF when asked.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzSequence(data, size, ImageFileType::iftWEBP);
    return fuzz::FuzzReader(data, size, ImageFileType::iftWEBP, [](TImageParams& p, std::size_t n) {
        p.SetImageIndex(int(n % 3));
        p.JPEG_EnableAdjustOrientation = n % 2 == 0;
    });
}
