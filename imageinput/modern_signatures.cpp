#include "imageinput/modern_signatures.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zembrask::image {
namespace {

using enum ImageFileType;
constexpr auto BE = ByteOrder::boBigEndian;

bool IsWebp(ByteSource& source) {
    return source.Size() > 16 && BytesEqual(source, 0, "RIFF") && BytesEqual(source, 8, "WEBP");
}

// An ISO media file's brands (major and compatible ones) name HEIF or AVIF content. AVIF
// brands win: an AVIF file usually lists the generic HEIF brand "mif1" too.
ImageFileType IsoMediaImageType(ByteSource& source) {
    const auto boxSize = ReadU32(source, 0, BE);
    if (!boxSize || *boxSize < 16 || *boxSize > 4096 || !BytesEqual(source, 4, "ftyp"))
        return iftUnknown;
    static constexpr std::array<std::string_view, 2> kAvif = {"avif", "avis"};
    static constexpr std::array<std::string_view, 8> kHeif = {"heic", "heix", "hevc", "hevx",
                                                              "heim", "heis", "mif1", "msf1"};
    bool heif = false;
    for (std::uint32_t at = 8; at + 4 <= *boxSize; at += 4) {
        if (at == 12)
            continue; // the minor version
        std::array<std::uint8_t, 4> b{};
        if (!source.ReadAt(at, b))
            break;
        const std::string_view brand(reinterpret_cast<const char*>(b.data()), 4);
        if (std::ranges::find(kAvif, brand) != kAvif.end())
            return iftAVIF;
        heif = heif || std::ranges::find(kHeif, brand) != kHeif.end();
    }
    return heif ? iftHEIF : iftUnknown;
}

// A bare code stream (FF 0A) or the container's signature box.
bool IsJpegXl(ByteSource& source) {
    if (source.Size() > 2 && ReadU16(source, 0, BE) == 0xFF0Au)
        return true;
    return ReadU32(source, 0, BE) == 12u && BytesEqual(source, 4, "JXL ") &&
           ReadU32(source, 8, BE) == 0x0D0A870Au;
}

} // namespace

ImageFileType DetectModernFormat(ByteSource& source) {
    if (IsWebp(source))
        return iftWEBP;
    if (const ImageFileType iso = IsoMediaImageType(source); iso != iftUnknown)
        return iso;
    if (IsJpegXl(source))
        return iftJXL;
    return iftUnknown;
}

} // namespace zembrask::image
