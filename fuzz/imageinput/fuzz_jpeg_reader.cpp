// The JPEG reader over arbitrary bytes, as the image input uses it: at full size, or at a
// reduced scale as a conversion asks for it.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    return fuzz::FuzzReader(data, size, ImageFileType::iftJPEG, [](TImageParams& p, std::size_t n) {
        p.JPEG_EnableAdjustOrientation = n % 2 == 0;
        if (n % 3 != 0) {
            const int divisor = int(n % 3) * 3; // 3 or 6: scales of 1/2 and 1/8 both occur
            p.JPEG_MinimumSize = [divisor](int w, int h) {
                return TImageSize{w / divisor, h / divisor};
            };
        }
    });
}
