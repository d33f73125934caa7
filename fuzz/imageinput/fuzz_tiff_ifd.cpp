// IFD chains over arbitrary bytes, in both byte orders and for several wanted indexes,
// and the page count built on them.
#include "imageinput/tiff_ifd.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace zembrask::image;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span bytes(data, size);
    const int pages = CountTIFFPages(bytes);
    // Each IFD walked sits at an offset of its own inside the data.
    if (pages < 0 || static_cast<size_t>(pages) > size) {
        __builtin_trap();
    }
    if (size < 8) {
        return 0;
    }
    const auto order = data[0] == 'M' ? ByteOrder::boBigEndian : ByteOrder::boLittleEndian;
    const std::uint32_t first = LoadU32(data + 4, order);
    for (int wanted : {-1, 0, 1, data[2] % 8}) {
        const bool big = (data[2] & 0x80) != 0;
        const IFDChainResult r = ReadIFDChain(bytes, data[3] % 16, order, first, wanted, big);
        const bool walkedPast = wanted >= 0 && wanted < r.count;
        const bool loadedInChain = wanted >= 0 && wanted <= r.count;
        if ((r.ok && !loadedInChain) || (walkedPast && !r.ok) || (!r.ok && !r.entries.empty())) {
            __builtin_trap();
        }
        volatile std::uint32_t sink = 0;
        for (const TIFFIFDEntry& e : r.entries) {
            sink = sink + e.Tag + e.Type + e.Count + e.Value + e.ValueBytes[3];
        }
    }
    return 0;
}
