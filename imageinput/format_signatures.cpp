/*
 * Implements the structural content tests of format detection, each reading a few header bytes at
 * fixed offsets and checking field ranges rather than one magic string. The TIFF classifier reads
 * the first IFD through the shared IFD reader and sorts it into HD Photo, camera raw or plain TIFF
 * by which tags are present. The anymap test walks the header with a bounded byte cursor and a
 * tokenizer that skips separators and comments. The remaining tests check icon directories, Targa,
 * multipage PCX, metafile, Photoshop and JPEG start-of-image markers.
 */
#include "imageinput/format_signatures.h"

#include "imageinput/pam_decode.h"
#include "imageinput/tiff_ifd.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::image {

namespace {

constexpr auto LE = ByteOrder::boLittleEndian;
constexpr auto BE = ByteOrder::boBigEndian;

constexpr std::uint16_t kImageWidth = 256;
constexpr std::uint16_t kImageLength = 257;
constexpr std::uint16_t kPhotometric = 262;
constexpr std::uint16_t kSubIFDs = 330;
constexpr std::uint16_t kTIFFEPStandardID = 37398;
constexpr std::uint16_t kDNGVersion = 50706;

bool HasTag(const IFDChainResult& ifd, std::uint16_t tag) {
    return FindIFDEntry(ifd.entries, tag) != nullptr;
}

std::uint32_t TagValue(const IFDChainResult& ifd, std::uint16_t tag) {
    const TIFFIFDEntry* e = FindIFDEntry(ifd.entries, tag);
    return e ? e->Value : 0;
}

bool IsHDPhotoIFD(const IFDChainResult& ifd) {
    // All five tags must be present, and a single missing one rules the IFD out; only presence is
    // checked, never the values.
    for (std::uint16_t tag : {0xBC80, 0xBC81, 0xBC01, 0xBCC0, 0xBCC1}) {
        if (!HasTag(ifd, tag)) {
            return false;
        }
    }
    return true;
}

bool IsCameraRawIFD(const IFDChainResult& ifd) {
    const TIFFIFDEntry* dng = FindIFDEntry(ifd.entries, kDNGVersion);
    // A DNG version tag of BYTE type (1) with four entries marks the IFD as camera raw at once.
    if (dng && dng->Type == 1 && dng->Count == 4) {
        return true;
    }
    const TIFFIFDEntry* photometric = FindIFDEntry(ifd.entries, kPhotometric);
    // A Photometric entry stored as a single SHORT (type 3) holding either of these two values
    // also marks camera raw.
    if (photometric && photometric->Type == 3 && photometric->Count == 1 &&
        (photometric->Value == 32803 || photometric->Value == 34892)) {
        return true;
    }
    // An absent width or length reads as 0 through TagValue and so passes its under-200 test; the
    // sub-IFD and TIFF/EP tags must both be present.
    return HasTag(ifd, kSubIFDs) && HasTag(ifd, kTIFFEPStandardID) &&
           TagValue(ifd, kImageWidth) < 200 && TagValue(ifd, kImageLength) < 200;
}

} // namespace

TIFFFamily ClassifyTIFFStructure(ByteSource& source) {
    const std::uint64_t size = source.Size();
    std::array<std::uint8_t, 9> header{};
    TIFFHeader tiff;
    // The 9 header bytes supply the first offset at 4 and byte 8 for the plausibility test below;
    // files of 8 bytes or fewer are rejected before any read.
    if (size <= 8 || !source.ReadAt(0, header) || !ReadTIFFHeader(source, tiff)) {
        return TIFFFamily::tfNone;
    }
    const bool little = tiff.order == LE;
    if (tiff.bigTIFF) {
        // BigTIFF: the same tests on its first IFD; HD Photo never takes this form.
        const IFDChainResult ifd0 = ReadIFD(source, 0, tiff.order, tiff.firstOffset, 0, true);
        if (!ifd0.ok || tiff.firstOffset >= size) {
            return TIFFFamily::tfNone;
        }
        if (IsCameraRawIFD(ifd0)) {
            return TIFFFamily::tfCameraRawTIFF;
        }
        // Without the camera-raw tags, a BigTIFF counts as TIFF only when IFD0 has both width and
        // length tags.
        return HasTag(ifd0, kImageWidth) && HasTag(ifd0, kImageLength) ? TIFFFamily::tfTIFF
                                                                       : TIFFFamily::tfNone;
    }
    const ByteOrder order = tiff.order;
    // The first offset is reloaded from the raw header bytes, so the signed comparison below sees
    // exactly the stored 32-bit word.
    const std::uint32_t first = LoadU32(header.data() + 4, order);
    const IFDChainResult ifd0 = ReadIFD(source, 0, order, first, 0);
    if (!ifd0.ok) {
        return TIFFFamily::tfNone;
    }
    // HD Photo is accepted only in little-endian files and is tried before camera raw, so an IFD
    // carrying both sets of tags counts as HD Photo.
    if (little && IsHDPhotoIFD(ifd0)) {
        return TIFFFamily::tfHDPhoto;
    }
    if (IsCameraRawIFD(ifd0)) {
        return TIFFFamily::tfCameraRawTIFF;
    }
    // The big-endian offset is compared as a signed number, and 0xBA after the header rules
    // the file out; the magic number 42 is not looked at.
    const bool offsetInside = little ? first < size
                                     : static_cast<std::int64_t>(static_cast<std::int32_t>(first)) <
                                           static_cast<std::int64_t>(size);
    // For example, a big-endian offset word of 0x80000010 is read as negative and passes
    // offsetInside for any file size; byte 8 is consulted only for big-endian files.
    const bool plausible = offsetInside && (little || header[8] != 0xBA);
    if (plausible && HasTag(ifd0, kImageWidth) && HasTag(ifd0, kImageLength)) {
        return TIFFFamily::tfTIFF;
    }
    return TIFFFamily::tfNone;
}

bool IsIconDirectory(ByteSource& source, std::uint16_t type) {
    std::array<std::uint8_t, 6> header{};
    // The file must exceed 22 bytes, which is one 6-byte header plus one 16-byte entry; the header
    // needs reserved 0, the given type and a non-zero count.
    if (source.Size() <= 22 || !source.ReadAt(0, header)) {
        return false;
    }
    const std::uint16_t count = LoadU16(header.data() + 4, LE);
    if (LoadU16(header.data(), LE) != 0 || LoadU16(header.data() + 2, LE) != type || count == 0) {
        return false;
    }
    std::uint64_t pos = header.size();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, 16> entry{};
        if (!source.ReadAt(pos, entry)) {
            return false;
        }
        pos += entry.size();
        // Each entry needs a zero byte at 3, a non-zero size at 8 and an offset at 12 not before
        // the end of the entries read so far; with two entries, the first offset must be at least
        // 22 and the second at least 38.
        if (entry[3] != 0 || LoadU32(entry.data() + 8, LE) == 0 ||
            LoadU32(entry.data() + 12, LE) < pos) {
            return false;
        }
    }
    return true;
}

bool IsTarga(ByteSource& source) {
    std::array<std::uint8_t, 18> h{};
    if (!source.ReadAt(0, h)) {
        return false;
    }
    const auto in = [](std::uint8_t v, std::initializer_list<std::uint8_t> set) {
        for (std::uint8_t s : set) {
            if (v == s) {
                return true;
            }
        }
        return false;
    };
    // Byte 2 (image type) and byte 16 (pixel depth) must fall in fixed sets, byte 1 must be 0 or
    // 1, and the width and height words at 12 and 14 must be non-zero.
    return in(h[2], {1, 2, 3, 9, 10, 11}) && in(h[16], {1, 4, 8, 16, 24, 32}) && h[1] <= 1 &&
           LoadU16(h.data() + 12, LE) > 0 && LoadU16(h.data() + 14, LE) > 0;
}

namespace {

// Reads bytes one after another through the source's own buffering, up to a limit.
class ByteCursor {
public:
    ByteCursor(ByteSource& source, std::uint64_t limit) : source_(source), limit_(limit) {}
    int Peek() {
        // Returns -1 past the data, past the limit or on a failed read, so callers treat all three
        // as end of input.
        if (pos_ >= source_.Size() || pos_ >= limit_) {
            return -1;
        }
        const auto b = ReadU8(source_, pos_);
        return b ? *b : -1;
    }
    void Advance() { ++pos_; }

private:
    ByteSource& source_;
    std::uint64_t limit_;
    std::uint64_t pos_ = 0;
};

bool IsAsciiAlnum(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct AnymapToken {
    bool comment = false;
    bool magic = false;     // "P1" .. "P6"
    std::int64_t value = 0; // as a decimal integer, -1 when not one
};

// The next token, or false at the end of the data.
bool NextAnymapToken(ByteCursor& in, AnymapToken& token) {
    int c = in.Peek();
    // Whitespace and every other non-alphanumeric byte count as separators, so stray punctuation
    // between fields is skipped as well.
    while (c >= 0 && c != '#' && !IsAsciiAlnum(c)) {
        in.Advance();
        c = in.Peek();
    }
    if (c < 0) {
        return false;
    }
    token = AnymapToken{};
    if (c == '#') {
        token.comment = true;
        // A comment runs to the end of the line; the line break itself is left for the next call
        // to skip.
        while (c >= 0 && c != '\r' && c != '\n') {
            in.Advance();
            c = in.Peek();
        }
        return true;
    }
    std::size_t length = 0;
    bool digits = true;
    int first = c, second = -1;
    while (IsAsciiAlnum(c)) {
        if (length == 1) {
            second = c;
        }
        ++length;
        digits = digits && c >= '0' && c <= '9';
        // Accumulation stops once the value passes INT32_MAX, so an arbitrarily long digit run
        // cannot overflow the 64-bit value; such a number becomes -1 below.
        if (digits && token.value <= INT32_MAX) {
            token.value = token.value * 10 + (c - '0');
        }
        in.Advance();
        c = in.Peek();
    }
    // A magic token is not all digits, so its value ends up as -1.
    token.magic = length == 2 && first == 'P' && second >= '1' && second <= '6';
    if (!digits || token.value > INT32_MAX) {
        token.value = -1;
    }
    return true;
}

// A whole PAM header within the first bytes: its lines are short, even with a comment or two.
bool IsArbitraryMap(ByteSource& source) {
    constexpr std::uint64_t kMaxHeaderBytes = 4096;
    // At most 4096 bytes are read, fewer for a shorter file, and ReadPamHeader decides; its reason
    // text is discarded.
    std::vector<std::uint8_t> head(std::size_t(std::min(source.Size(), kMaxHeaderBytes)));
    TPamHeader header;
    std::string reason;
    return source.ReadAt(0, head) && ReadPamHeader(head, header, reason);
}

} // namespace

bool IsPortableAnymap(ByteSource& source) {
    if (BytesEqual(source, 0, "P7"))
        return IsArbitraryMap(source);
    constexpr int kMaxTokens = 501;
    // Separators and comments have no length limit of their own; a header that is not over
    // within this many bytes belongs to no real file, and a large blank file is not read whole.
    constexpr std::uint64_t kMaxHeaderBytes = 1 << 20;
    ByteCursor in(source, kMaxHeaderBytes);
    AnymapToken token;
    bool sawMagic = false;
    std::int64_t width = 0;
    // For "P5 # c\n 640 480" the tokens are the magic, a comment, 640 and 480, and the test
    // returns true at 480; a token such as "abc" has value -1 and rejects the file, while a 0 is
    // passed over.
    for (int read = 0; read < kMaxTokens && NextAnymapToken(in, token); ++read) {
        if (token.comment) {
            continue;
        }
        if (!sawMagic) {
            if (!token.magic) {
                return false;
            }
            sawMagic = true;
        } else if (token.value != 0) {
            if (width == 0) {
                width = token.value;
                if (width < 0) {
                    return false;
                }
            } else {
                return width > 0 && token.value > 0;
            }
        }
    }
    return false;
}

bool IsMultipagePCX(ByteSource& source) {
    constexpr int kMaxPages = 1024;
    if (ReadU32(source, 0, LE) != 0x3ADE68B1u) {
        return false;
    }
    for (int i = 0; i < kMaxPages; ++i) {
        const auto offset = ReadU32(source, 4 + 4 * std::uint64_t(i), LE);
        // Every offset must be readable and below the file size, and a zero entry ends the table;
        // 1024 non-zero offsets without a terminator are still accepted.
        if (!offset || *offset >= source.Size()) {
            return false;
        }
        if (*offset == 0) {
            break;
        }
    }
    return true;
}

bool IsWindowsMetafile(ByteSource& source) {
    // A placeable metafile has a 22-byte header before the standard one, so the standard header is
    // read at 22 when the leading word matches.
    const std::uint64_t start = ReadU32(source, 0, LE) == 0x9AC6CDD7u ? 22 : 0;
    std::array<std::uint8_t, 18> h{};
    return source.ReadAt(start, h) && LoadU16(h.data(), LE) == 1 &&
           LoadU16(h.data() + 2, LE) == 9 && LoadU16(h.data() + 16, LE) == 0;
}

bool IsPhotoshop(ByteSource& source) {
    std::array<std::uint8_t, 26> h{};
    if (!source.ReadAt(0, h) || h[0] != '8' || h[1] != 'B' || h[2] != 'P' || h[3] != 'S') {
        return false;
    }
    const std::uint16_t channels = LoadU16(h.data() + 12, BE);
    const std::uint16_t depth = LoadU16(h.data() + 22, BE);
    // Version 2 is the large-document form (PSB); 32-bit samples are floating point.
    const std::uint16_t version = LoadU16(h.data() + 4, BE);
    // A channel count of 1 to 24, a depth of 1 to 16 or 32, and a colour mode at 24 of at most 9
    // are also required.
    return (version == 1 || version == 2) && channels >= 1 && channels <= 24 &&
           ((depth >= 1 && depth <= 16) || depth == 32) && LoadU16(h.data() + 24, BE) <= 9;
}

std::optional<std::uint64_t> JPEGStartOffset(ByteSource& source) {
    constexpr int kOffsetsTried = 150;
    // Tries each start offset from 0 to 149; the first failed read ends the search, so a file
    // shorter than k plus 3 bytes stops there.
    for (int k = 0; k < kOffsetsTried; ++k) {
        std::array<std::uint8_t, 3> b{};
        if (!source.ReadAt(k, b)) {
            return std::nullopt;
        }
        if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
            return k;
        }
    }
    return std::nullopt;
}

bool HasJPEGMarkerNearStart(ByteSource& source) {
    return JPEGStartOffset(source).has_value();
}

} // namespace zembrask::image
