#include "imageinput/tiff_resolution.h"

namespace zembrask::image {
namespace {

// 0 when the file gives no usable value.
int TiffDpi(const codecs::TiffPageInfo& info, float resolution) {
    if (!info.hasResolution)
        return 0;
    const double f = info.resolutionUnit == 3 ? 2.54 : 1.0;
    const double v = double(resolution) * f;
    if (!(v >= 0.5 && v < 2.0e9)) // also catches NaN
        return 0;
    return RoundEven(v);
}

} // namespace

TDpiPair TiffResolution(const codecs::TiffPageInfo& info) {
    return BothOrDefault(TiffDpi(info, info.xResolution), TiffDpi(info, info.yResolution));
}

} // namespace zembrask::image
