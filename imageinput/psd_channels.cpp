/*
 * Unpacks PackBits rows, gives the byte size of one stored row, and reduces one stored sample to 8
 * bits. The merged-picture reader and the layer compositor both call these functions.
 */
#include "imageinput/psd_channels.h"

#include "imageinput/raster_fill.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace zembrask::image {

// PackBits: n+1 literal bytes for n in 0..127, 1-n copies of the next byte for n in -127..-1.
bool UnpackBits(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    std::size_t i = 0, o = 0;
    // Decoding stops as soon as out is full, so any input bytes left over are ignored.
    while (o < out.size() && i < in.size()) {
        // The header byte is read as signed. For example, 0xFE gives -2, which means three copies
        // of the next byte.
        const int n = static_cast<std::int8_t>(in[i++]);
        if (n >= 0) {
            const std::size_t count = std::size_t(n) + 1;
            // Both the literal run and its room in out are checked before memcpy touches either
            // buffer.
            if (count > in.size() - i || count > out.size() - o)
                return false;
            std::memcpy(out.data() + o, in.data() + i, count);
            i += count, o += count;
        } else if (n != -128) {
            const std::size_t count = std::size_t(1 - n);
            if (i >= in.size() || count > out.size() - o)
                return false;
            std::memset(out.data() + o, in[i++], count);
            o += count;
        }
    }
    // The result is true only when out was filled exactly. Input that runs out first leaves o
    // short.
    return o == out.size();
}

std::size_t PsdRowBytes(std::size_t width, int depth) {
    // At depth 1, eight pixels share a byte: width 10 needs 2 bytes. At depth 16, width 10 needs
    // 20 bytes.
    return depth == 1 ? (width + 7) / 8 : width * std::size_t(depth / 8);
}

std::uint8_t PsdSample8(const std::uint8_t* row, int depth, int x) {
    if (depth == 8)
        return row[x];
    if (depth == 16)
        return ScaleSample((row[2 * x] << 8) | row[2 * x + 1], 65535);
    const std::uint8_t* p = row + 4 * x;
    // The four big-endian bytes are reinterpreted as an IEEE float.
    const float f = std::bit_cast<float>(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                         std::uint32_t(p[2]) << 8 | p[3]);
    // Zero, negatives and NaN all give 0, because every comparison with NaN is false.
    if (!(f > 0.0f))
        return 0;
    // For example, 0.5 gives 127.5, which lround turns into 128.
    return f >= 1.0f ? 255 : std::uint8_t(std::lround(f * 255.0f));
}

} // namespace zembrask::image
