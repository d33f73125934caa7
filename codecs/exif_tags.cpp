/*
 * Reads orientation and resolution from the first IFD of an EXIF TIFF block. The byte-order mark
 * picks big- or little-endian reads for every later field. Each 12-byte entry is then checked
 * against the few tag and type pairs the readers use, and anything unreadable ends the scan while
 * keeping what was already found.
 */
#include "codecs/exif_tags.h"

#include "codecs/byte_reader.h"

namespace zembrask::codecs {
namespace {

bool U16(ByteReader& in, bool big, std::uint16_t& v) {
    return big ? in.U16BE(v) : in.U16LE(v);
}
bool U32(ByteReader& in, bool big, std::uint32_t& v) {
    return big ? in.U32BE(v) : in.U32LE(v);
}

// A RATIONAL value at offset; 0 when it cannot be read or its denominator is 0.
double Rational(std::span<const std::uint8_t> tiff, bool big, std::uint32_t offset) {
    ByteReader in(tiff);
    std::uint32_t num = 0, den = 0;
    // A rational entry holds an offset to two 32-bit values, numerator then denominator; for
    // example, 300 over 1 gives 300.
    if (!in.Seek(offset) || !U32(in, big, num) || !U32(in, big, den) || den == 0)
        return 0;
    return double(num) / double(den);
}

} // namespace

ExifTags ParseExifTags(std::span<const std::uint8_t> tiff) {
    ExifTags tags;
    ByteReader in(tiff);
    std::uint8_t b0 = 0, b1 = 0;
    // The first two bytes must be either II or MM.
    if (!in.U8(b0) || !in.U8(b1) || b0 != b1 || (b0 != 'I' && b0 != 'M'))
        return tags;
    const bool big = b0 == 'M';
    std::uint16_t magic = 0, count = 0;
    std::uint32_t ifd = 0;
    if (!U16(in, big, magic) || !U32(in, big, ifd) || !in.Seek(ifd) || !U16(in, big, count))
        return tags;
    double x = 0, y = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t tag = 0, type = 0;
        std::uint32_t n = 0, value = 0;
        if (!U16(in, big, tag) || !U16(in, big, type) || !U32(in, big, n))
            break;
        // The 4-byte value field holds either a short in its first two bytes or an offset. Both
        // readings come from the same place, which leaves in positioned at the next entry.
        const std::size_t valuePos = in.position();
        std::uint16_t shortValue = 0;
        if (!U16(in, big, shortValue) || !in.Seek(valuePos) || !U32(in, big, value))
            break;
        if (tag == 0x0112 && type == 3 && shortValue >= 1 && shortValue <= 8)
            tags.orientation = shortValue;
        else if (tag == 0x011A && type == 5)
            x = Rational(tiff, big, value);
        else if (tag == 0x011B && type == 5)
            y = Rational(tiff, big, value);
        else if (tag == 0x0128 && type == 3)
            tags.resolutionUnit = shortValue;
    }
    // Resolution counts only when both axes came out positive, since Rational gives 0 for an
    // unreadable value.
    if (x > 0 && y > 0) {
        tags.hasResolution = true;
        tags.xResolution = x;
        tags.yResolution = y;
    }
    return tags;
}

} // namespace zembrask::codecs
