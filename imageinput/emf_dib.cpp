/*
 * Turns the bitmap header and bits that a metafile record points to into a complete bitmap file in
 * memory, decodes it with the BMP decoder, and reads single pixels of the result. DecodeRecordDib
 * checks that both places lie inside the record and puts a 14-byte file header in front. With
 * keepAlpha it rewrites an uncompressed 32-bit header to bit fields with an alpha mask, and it
 * caps the pixel count by what the bits could hold. DibPixel reads red, green, blue and alpha from
 * whichever sample layout the decoder produced.
 */
#include "imageinput/emf_dib.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zembrask::image {
namespace {

constexpr std::uint32_t kSmallestHeader = 12;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint64_t kMostPixelsPerByte = 256;

// Written as a subtraction so that offset plus size cannot overflow.
bool Inside(std::span<const std::uint8_t> record, std::uint32_t offset, std::uint32_t size) {
    return offset <= record.size() && size <= record.size() - offset;
}

// Little-endian, lowest byte first.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace

bool DecodeRecordDib(std::span<const std::uint8_t> record, const DibPlace& place,
                     codecs::BmpImage& image, std::uint64_t maxPixels, bool keepAlpha) {
    if (place.headerSize < kSmallestHeader ||
        !Inside(record, place.headerOffset, place.headerSize) ||
        !Inside(record, place.bitsOffset, place.bitsSize))
        return false;
    // The decoder reads bitmap files, so the header and bits get a file header in front.
    const auto header = record.subspan(place.headerOffset, place.headerSize);
    const auto bits = record.subspan(place.bitsOffset, place.bitsSize);
    // Plain 32-bit pixels keep their alpha when told as bit fields with an alpha mask.
    const bool alphaMasks = keepAlpha && header.size() == kInfoHeader && header[14] == 32 &&
                            header[15] == 0 && header[16] == 0 && header[17] == 0 &&
                            header[18] == 0 && header[19] == 0;
    const std::size_t masks = alphaMasks ? 16 : 0;
    std::vector<std::uint8_t> file{'B', 'M'};
    // The file header, the info header, the optional 16 bytes of masks and the bits; the third
    // field written is where the bits start.
    const std::size_t total = kFileHeaderSize + header.size() + masks + bits.size();
    file.reserve(total);
    PutU32(file, std::uint32_t(total));
    PutU32(file, 0);
    PutU32(file, std::uint32_t(kFileHeaderSize + header.size() + masks));
    file.insert(file.end(), header.begin(), header.end());
    if (alphaMasks) {
        // Byte 16 of the copied header is its compression field; the four masks follow the header
        // directly, before the bits.
        file[kFileHeaderSize + 16] = 6;
        for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            PutU32(file, m);
    }
    file.insert(file.end(), bits.begin(), bits.end());
    // Even run-length bits hold no more pixels than this; a header claiming more is damage.
    const std::uint64_t plausible = (std::uint64_t(place.bitsSize) + 1) * kMostPixelsPerByte;
    std::string reason;
    return codecs::DecodeBmp(file, image, reason, std::min(maxPixels, plausible)) &&
           image.info.width > 0 && image.info.height > 0;
}

DibColour DibPixel(const codecs::BmpImage& image, int x, int y) {
    // Row-major index from the top row; Rgba and Rgb leave alpha at DibColour's default of 255
    // only in the Rgb case.
    const std::size_t i = std::size_t(y) * std::size_t(image.info.width) + std::size_t(x);
    switch (image.layout) {
    case codecs::BmpLayout::Indexed: {
        const auto& e = image.palette[image.samples[i]];
        return {e.r, e.g, e.b};
    }
    case codecs::BmpLayout::Rgb:
        return {image.samples[i * 3], image.samples[i * 3 + 1], image.samples[i * 3 + 2]};
    case codecs::BmpLayout::Rgba:
        break;
    }
    return {image.samples[i * 4], image.samples[i * 4 + 1], image.samples[i * 4 + 2],
            image.samples[i * 4 + 3]};
}

} // namespace zembrask::image
