/*
 * Identifies an image format by running a fixed sequence of content tests on a byte source, where
 * the first match wins, and then reconciles that answer with the registry record for the file
 * name's extension. DetectByContent checks the short fixed headers first, then TIFF-structured
 * files, then the signature and structure tests from format_signatures and the modern-format
 * check. The loosest tests (JPEG marker scan, wireless bitmap, camera raw) come last. The span
 * overload and the file overload both pass through the ByteSource form, whose catch-all turns any
 * exception into iftUnknown.
 */
#include "imageinput/format_detection.h"

#include "imageinput/camera_raw_identify.h"
#include "imageinput/format_signatures.h"
#include "imageinput/image_format_registry.h"
#include "imageinput/modern_signatures.h"
#include "imageinput/wbmp_decode.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace zembrask::image {

namespace {

using enum ImageFileType;
constexpr auto LE = ByteOrder::boLittleEndian;
constexpr auto BE = ByteOrder::boBigEndian;

// The 12-byte prefix an image writer may put before the data: a 4-letter tag, then zero.
bool HasStreamHeader(ByteSource& source, std::string_view tag) {
    // Size must exceed 12 so the whole prefix is present; the tag fills bytes 0 to 3 and byte 4
    // must read as zero.
    return source.Size() > 12 && BytesEqual(source, 0, tag) && ReadU8(source, 4) == 0;
}

bool IsWirelessBitmap(ByteSource& source) {
    std::array<std::uint8_t, 12> prefix{};
    // At most 12 bytes are read, and a shorter file yields a shorter span; the full file size is
    // passed to LooksLikeWbmp alongside the prefix.
    const std::size_t have = std::size_t(std::min<std::uint64_t>(source.Size(), prefix.size()));
    const std::span<std::uint8_t> bytes(prefix.data(), have);
    return source.ReadAt(0, bytes) && LooksLikeWbmp(bytes, source.Size());
}

ImageFileType DetectFixedHeaders(ByteSource& source) {
    const std::uint64_t size = source.Size();
    std::array<std::uint8_t, 2> b{};
    // The first two bytes are read once for the plain PCX test below; haveTwo stays false when
    // they cannot be read.
    const bool haveTwo = source.ReadAt(0, b);
    if (HasStreamHeader(source, "JFIF")) {
        return iftJPEG;
    }
    if (size > 13 && BytesEqual(source, 0, "GIF")) {
        return iftGIF;
    }
    if (HasStreamHeader(source, "PCX2")) {
        return iftPCX;
    }
    if (size > 4 && BytesEqual(source, 0, std::string_view("PCX\0", 4))) {
        return iftPCX;
    }
    if (size > 14 && BytesEqual(source, 0, "BM")) {
        return iftBMP;
    }
    // An unprefixed PCX is recognised only by manufacturer byte 0x0A and a version byte of at most
    // 5, in a file longer than its 128-byte header, so it is tried after the GIF and BMP
    // signatures.
    if (size > 128 && haveTwo && b[0] == 0x0A && b[1] <= 5) {
        return iftPCX;
    }
    if (HasStreamHeader(source, "TIFF")) {
        return iftTIFF;
    }
    return iftUnknown;
}

ImageFileType DetectByContent(ByteSource& source) {
    if (const ImageFileType fixed = DetectFixedHeaders(source); fixed != iftUnknown) {
        return fixed;
    }
    // tfCameraRawTIFF and tfNone both fall through to the remaining tests.
    switch (ClassifyTIFFStructure(source)) {
    case TIFFFamily::tfHDPhoto:
        return iftHDP;
    case TIFFFamily::tfTIFF:
        return iftTIFF;
    default:
        break;
    }
    if (source.Size() > 8 && BytesEqual(source, 0, "\x89PNG")) {
        return iftPNG;
    }
    if (BytesEqual(source, 128, "DICM")) {
        return iftDICOM;
    }
    if (IsIconDirectory(source, 1)) {
        return iftICO;
    }
    if (IsIconDirectory(source, 2)) {
        return iftCUR;
    }
    if (IsTarga(source)) {
        return iftTGA;
    }
    if (IsPortableAnymap(source)) {
        return iftPXM;
    }
    // A JP2 file opens with a 12-byte signature box; its length field and two fixed words are
    // compared big-endian.
    if (ReadU32(source, 0, BE) == 12u && ReadU32(source, 4, BE) == 0x6A502020u &&
        ReadU32(source, 8, BE) == 0x0D0A870Au) {
        return iftJP2;
    }
    // A raw codestream starts with the SOC marker immediately followed by SIZ.
    if (ReadU16(source, 0, BE) == 0xFF4F && ReadU16(source, 2, BE) == 0xFF51) {
        return iftJ2K;
    }
    if (BytesEqual(source, 0, "RIFF") && BytesEqual(source, 8, "AVI ")) {
        return iftAVI;
    }
    if (IsMultipagePCX(source)) {
        return iftDCX;
    }
    if (IsWindowsMetafile(source)) {
        return iftWMF;
    }
    if (ReadU32(source, 0, LE) == 1u && ReadU32(source, 40, LE) == 0x464D4520u) {
        return iftEMF;
    }
    if (IsPhotoshop(source)) {
        return iftPSD;
    }
    // WebP, HEIF, AVIF and JPEG XL, before the JPEG scan looks further into the file.
    if (const ImageFileType modern = DetectModernFormat(source); modern != iftUnknown) {
        return modern;
    }
    if (HasJPEGMarkerNearStart(source)) {
        return iftJPEG;
    }
    // Wireless bitmaps have no signature: a well-formed header whose rows fill the file.
    if (IsWirelessBitmap(source)) {
        return iftWBMP;
    }
    // No registered format has a content test of its own to try here.
    if (IdentifyCameraRaw(source)) {
        return iftRAW;
    }
    return iftUnknown;
}

} // namespace

ImageFileType DetectStreamFormat(ByteSource& source) {
    try {
        return DetectByContent(source);
    } catch (...) {
        return iftUnknown;
    }
}

ImageFileType DetectStreamFormat(std::span<const std::uint8_t> data) {
    SpanByteSource source(data);
    return DetectStreamFormat(source);
}

ImageFileType DetectFileFormat(const std::filesystem::path& fileName, bool verifyExtension) {
    try {
        std::error_code ec;
        // A missing path, a directory, or an error from exists (which then reports false through
        // ec) gives iftUnknown without opening anything.
        if (fileName.empty() || !std::filesystem::exists(fileName, ec) ||
            std::filesystem::is_directory(fileName, ec)) {
            return iftUnknown;
        }
        ImageFileType result = iftUnknown;
        // If the file cannot be opened, the content result stays iftUnknown, but the extension
        // record below can still decide.
        if (const auto source = FileByteSource::Open(fileName)) {
            result = DetectStreamFormat(*source);
        }
        const TImageFormatInfo* record = FindFormatByExtension(FileNameExtension(fileName));
        // A camera raw file that looks like a TIFF is taken by its extension.
        if (record && record->FileType == iftRAW && result == iftTIFF) {
            result = iftRAW;
        }
        // A record not marked InternalFormat wins outright, whatever the content said and
        // regardless of verifyExtension.
        if (record && !record->InternalFormat) {
            return record->FileType;
        }
        // Without verification the content result stands, and unknown content is returned as is in
        // either mode.
        if (!verifyExtension || result == iftUnknown) {
            return result;
        }
        if (!record) {
            return iftUnknown;
        }
        // For example, content detected as iftCUR under an extension whose record says iftICO is
        // returned as iftICO.
        if (result == iftICO || result == iftCUR) {
            return record->FileType;
        }
        // Otherwise both must name the same type: PNG bytes in a file whose extension maps to JPEG
        // give iftUnknown.
        return record->FileType == result ? result : iftUnknown;
    } catch (...) {
        return iftUnknown;
    }
}

} // namespace zembrask::image
