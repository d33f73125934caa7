/*
 * Classifies image bytes by their leading signatures and returns itUnknown when none matches. It
 * tries the metafile checks first, then BMP, JPEG, TIFF, PNG and GIF. The small readers return 0
 * past the end, so short input fails the comparisons instead of reading out of range.
 */
#include "codecs/byte_reader.h"
#include "pdfengine/pdf_image_source.h"

#include <cstring>

namespace zembrask::pdf {
namespace {

// 0 past the end, which no signature below is.
std::uint32_t U32LE(std::span<const std::uint8_t> d, std::size_t at) {
    return codecs::U32LEAt(d, at).value_or(0);
}

std::uint16_t U16LE(std::span<const std::uint8_t> d, std::size_t at) {
    return codecs::U16LEAt(d, at).value_or(0);
}

bool Begins(std::span<const std::uint8_t> d, const char* text, std::size_t n) {
    return d.size() >= n && std::memcmp(d.data(), text, n) == 0;
}

// The 16-bit words at offsets 0 to 18, XORed together, must equal the word at offset 20. The
// 22-byte size check keeps that last word inside the data.
bool IsPlaceableMetafile(std::span<const std::uint8_t> d) {
    if (d.size() < 22 || U32LE(d, 0) != 0x9AC6CDD7)
        return false;
    std::uint16_t x = 0;
    for (std::size_t i = 0; i < 10; ++i)
        x ^= U16LE(d, i * 2);
    return x == U16LE(d, 20);
}

} // namespace

TPDFImageType DetectImageType(std::span<const std::uint8_t> d) {
    if (IsPlaceableMetafile(d))
        return TPDFImageType::itWMF;
    if (d.size() >= 44 && U32LE(d, 0) == 1 && U32LE(d, 40) == 0x464D4520)
        return TPDFImageType::itEMF;
    // Besides the leading BM, the words at offsets 6 and 8 must both be zero.
    if (d.size() >= 10 && Begins(d, "BM", 2) && U16LE(d, 6) == 0 && U16LE(d, 8) == 0)
        return TPDFImageType::itBMP;
    if (Begins(d, "\xFF\xD8", 2))
        return TPDFImageType::itJPEG;
    if (Begins(d, "MM", 2) || Begins(d, "II", 2))
        return TPDFImageType::itTIFF;
    if (Begins(d, "\x89PNG\r\n\x1A\n", 8))
        return TPDFImageType::itPNG;
    if (Begins(d, "GIF87a", 6) || Begins(d, "GIF89a", 6))
        return TPDFImageType::itGIF;
    return TPDFImageType::itUnknown;
}

} // namespace zembrask::pdf
