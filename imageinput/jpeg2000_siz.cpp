/*
 * Walks the boxes of a JP2 file to find its code stream and header boxes, reads the SIZ marker
 * segment that opens the code stream, and turns its grid into an image size and tile count. It
 * also gives the bounds that let a caller refuse too many tiles or too costly a header before
 * OpenJPEG reads it.
 */
#include "imageinput/jpeg2000_siz.h"

#include "codecs/byte_reader.h"

#include <algorithm>
#include <utility>

namespace zembrask::image {
namespace {

// The contents of the first box of that type among the boxes in `data`, as an offset into
// `data` and a length within it.
std::optional<std::pair<std::size_t, std::size_t>> FindBox(std::span<const std::uint8_t> data,
                                                           std::uint32_t wanted) {
    codecs::ByteReader in(data);
    while (in.remaining() >= 8) {
        const std::size_t start = in.position();
        std::uint32_t length = 0, type = 0;
        in.U32BE(length);
        in.U32BE(type);
        std::uint64_t size = length;
        // A length of 1 means a 64-bit length follows the type; a length of 0 means the box runs
        // to the end of the data.
        if (length == 1) {
            std::uint32_t high = 0, low = 0;
            if (!in.U32BE(high) || !in.U32BE(low))
                return std::nullopt;
            size = std::uint64_t{high} << 32 | low;
        } else if (length == 0) {
            size = data.size() - start;
        }
        // The header is 8 bytes, or 16 bytes with the 64-bit length.
        const std::size_t header = in.position() - start;
        // A box cut short (a truncated file) still gives what it has.
        if (type == wanted) {
            // For example, a box of length 20 has 12 bytes of contents, clipped to what is left of
            // the data.
            const std::uint64_t contents = size < header ? in.remaining() : size - header;
            return std::pair{in.position(),
                             std::size_t(std::min<std::uint64_t>(contents, in.remaining()))};
        }
        // A size smaller than its own header or running past the data ends the search, so each
        // step moves forward and stays within `data`.
        if (size < header || size > data.size() - start || !in.Seek(start + std::size_t(size)))
            return std::nullopt;
    }
    return std::nullopt;
}

// Where the code stream of a JP2 file starts: the contents of its top-level jp2c box.
std::optional<std::size_t> CodestreamStart(std::span<const std::uint8_t> data) {
    const auto box = FindBox(data, 0x6A703263); // "jp2c"
    return box ? std::optional<std::size_t>(box->first) : std::nullopt;
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

} // namespace

std::optional<TJpeg2000Siz> ReadJpeg2000Siz(std::span<const std::uint8_t> data, bool jp2) {
    // A bare code stream starts at offset 0.
    const std::optional<std::size_t> start = jp2 ? CodestreamStart(data) : std::size_t{0};
    if (!start)
        return std::nullopt;
    codecs::ByteReader in(data);
    std::uint16_t soc = 0, siz = 0, length = 0, capabilities = 0, components = 0;
    std::uint32_t x1 = 0, y1 = 0, x0 = 0, y0 = 0, tileWidth = 0, tileHeight = 0, tileX0 = 0,
                  tileY0 = 0;
    // SOC, then SIZ, then its fields in order; the length and capabilities are read only to skip
    // them.
    if (!in.Seek(*start) || !in.U16BE(soc) || !in.U16BE(siz) || soc != 0xFF4F || siz != 0xFF51 ||
        !in.U16BE(length) || !in.U16BE(capabilities) || !in.U32BE(x1) || !in.U32BE(y1) ||
        !in.U32BE(x0) || !in.U32BE(y0) || !in.U32BE(tileWidth) || !in.U32BE(tileHeight) ||
        !in.U32BE(tileX0) || !in.U32BE(tileY0) || !in.U16BE(components))
        return std::nullopt;
    // Sizes OpenJPEG refuses by itself.
    if (x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0)
        return std::nullopt;
    // For example, x1 = 1000, tileX0 = 0 and tileWidth = 256 give 4 tiles across.
    return TJpeg2000Siz{x1 - x0, y1 - y0,
                        CeilDiv(x1 - tileX0, tileWidth) * CeilDiv(y1 - tileY0, tileHeight),
                        components};
}

std::uint64_t MaxJpeg2000Tiles(std::uint64_t pixels) {
    // At least 4096 tiles; for 100,000,000 pixels the bound is 97,656 tiles.
    return std::max<std::uint64_t>(4096, pixels / 1024);
}

bool Jp2HasChannelBoxes(std::span<const std::uint8_t> data) {
    const auto header = FindBox(data, 0x6A703268); // "jp2h"
    if (!header)
        return false;
    // The search goes on inside the contents of jp2h, since FindBox looks only at the boxes at one
    // level.
    const auto boxes = data.subspan(header->first, header->second);
    return FindBox(boxes, 0x70636C72) || FindBox(boxes, 0x63646566); // "pclr", "cdef"
}

std::uint64_t Jpeg2000HeaderBytes(const TJpeg2000Siz& siz) {
    // 9 KiB a tile plus 1 KiB a component in each tile: 100 tiles of 3 components come to
    // 1,228,800 bytes.
    return siz.tiles * ((std::uint64_t{9} << 10) + siz.components * (std::uint64_t{1} << 10));
}

} // namespace zembrask::image
