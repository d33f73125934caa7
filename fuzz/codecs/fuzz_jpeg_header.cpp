// The JPEG marker scan over arbitrary bytes.
#include "codecs/jpeg_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto info = zembrask::codecs::ScanJpegHeader({data, size});
    // Touch every field so the sanitizers see uninitialised reads; summed as long so large
    // dimensions cannot overflow the sum itself.
    volatile long sink = 0L + info.width + info.height + info.components + info.precision +
                         info.frameMarker + info.densityUnit + info.xDensity + info.yDensity +
                         info.adobe + info.adobeTransform;
    (void)sink;
    return 0;
}
