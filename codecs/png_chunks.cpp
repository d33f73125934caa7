/*
 * Splits a PNG file into its chunks without inflating data or checking CRCs. The first chunk must
 * be a valid IHDR. After it, IDAT bodies are joined in order, the first well-sized PLTE is kept,
 * the last tRNS and the last well-sized pHYs are recorded, and IEND or a chunk whose length does
 * not fit ends the walk. A palette image with no kept PLTE is refused.
 */
#include "codecs/png_chunks.h"

#include "codecs/byte_reader.h"

#include <cstring>

namespace zembrask::codecs {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Sides must fit in 31 bits.
constexpr std::uint32_t kMaxDimension = 0x7FFFFFFF;

// The bit depths PNG allows for each colour type; unknown types allow none.
bool DepthAllowed(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

bool ReadHeader(std::span<const std::uint8_t> body, PngChunks& png) {
    if (body.size() != 13)
        return false;
    // The body is exactly 13 bytes here, so value_or only guards; a 0 would fail the test below
    // anyway.
    png.width = U32BEAt(body, 0).value_or(0);
    png.height = U32BEAt(body, 4).value_or(0);
    png.bitDepth = body[8];
    png.colorType = body[9];
    const int compression = body[10], filter = body[11], interlace = body[12];
    // Interlace 1 is Adam7; values above 1 are refused in the return test.
    png.interlaced = interlace == 1;
    return png.width != 0 && png.height != 0 && png.width <= kMaxDimension &&
           png.height <= kMaxDimension && DepthAllowed(png.colorType, png.bitDepth) &&
           compression == 0 && filter == 0 && interlace <= 1;
}

void ReadPhysical(std::span<const std::uint8_t> body, PngChunks& png) {
    if (body.size() != 9)
        return;
    png.hasPhysical = true;
    png.pixelsPerUnitX = U32BEAt(body, 0).value_or(0);
    png.pixelsPerUnitY = U32BEAt(body, 4).value_or(0);
    png.physicalUnit = body[8];
}

void Append(std::vector<std::uint8_t>& to, std::span<const std::uint8_t> from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

int PngChannels(int colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        // Grey with alpha counts 2 samples; a palette image counts 1, its index.
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

std::optional<PngChunks> ReadPngChunks(std::span<const std::uint8_t> data) {
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0)
        return std::nullopt;
    PngChunks png;
    bool haveHeader = false;
    std::size_t pos = 8;
    // Besides its body, each chunk takes 12 bytes: length, type and CRC.
    while (data.size() - pos >= 12) {
        const std::uint32_t length = U32BEAt(data, pos).value_or(0);
        const char* type = reinterpret_cast<const char*>(data.data() + pos + 4);
        if (!HasBytes(data, pos + 12, length))
            break;
        auto body = data.subspan(pos + 8, length);
        // Moves past the CRC without reading it.
        pos += 12 + std::size_t(length);
        if (!haveHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || !ReadHeader(body, png))
                return std::nullopt;
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            Append(png.idat, body);
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // Only the first PLTE counts, and only with 1 to 256 whole RGB entries: a length of
            // 768 gives 256 entries, while 771 is ignored.
            if (png.palette.empty() && length % 3 == 0 && length / 3 >= 1 && length / 3 <= 256)
                Append(png.palette, body);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // A later tRNS replaces an earlier one.
            png.transparency.assign(body.begin(), body.end());
        } else if (std::memcmp(type, "pHYs", 4) == 0) {
            ReadPhysical(body, png);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    if (!haveHeader || (png.colorType == 3 && png.palette.empty()))
        return std::nullopt;
    return png;
}

} // namespace zembrask::codecs
