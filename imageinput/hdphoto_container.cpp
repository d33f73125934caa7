/*
 * Walks the first directory of a little-endian HD Photo container. It reports the first entry
 * whose type, count or value is outside what its tag allows. Each 12-byte entry is read as tag,
 * type, count and value, and EntryIsSafe checks it by tag, using ValueBytes to locate the entry's
 * data in the whole buffer. A header that does not match, or a directory offset past the end,
 * gives an empty result. A directory cut short ends the walk without a complaint.
 */
#include "imageinput/hdphoto_container.h"

#include "codecs/byte_reader.h"

#include <cstdio>
#include <optional>

namespace zembrask::image {
namespace {

enum : std::uint16_t { kTypeByte = 1, kTypeAscii = 2, kTypeShort = 3, kTypeUndefined = 7 };

enum : std::uint16_t {
    kTagDocumentName = 0x010D,
    kTagImageDescription = 0x010E,
    kTagCameraMake = 0x010F,
    kTagCameraModel = 0x0110,
    kTagPageName = 0x011D,
    kTagPageNumber = 0x0129,
    kTagSoftware = 0x0131,
    kTagDateTime = 0x0132,
    kTagArtist = 0x013B,
    kTagHostComputer = 0x013C,
    kTagRatingStars = 0x4746,
    kTagRatingValue = 0x4749,
    kTagCopyright = 0x8298,
    kTagCaption = 0x9C9B,
    kTagTransformation = 0xBC02,
};

constexpr std::uint32_t kOrientations = 8;

struct Entry {
    std::uint16_t tag = 0, type = 0;
    std::uint32_t count = 0, value = 0;
    std::size_t at = 0; // where the entry starts
};

// The entry's bytes: inside the entry when at most four, else where its value points.
std::optional<std::span<const std::uint8_t>> ValueBytes(std::span<const std::uint8_t> data,
                                                        const Entry& e) {
    // count is taken as a byte count. Four bytes or fewer sit in the entry's value field, 8 bytes
    // into the entry, so a 3-byte entry at offset 100 yields bytes 108 to 110. The sum is taken in
    // 64 bits, so a value near 2^32 cannot wrap past the size check.
    const std::uint64_t start = e.count <= 4 ? e.at + 8 : e.value;
    if (start + e.count > data.size())
        return std::nullopt;
    return data.subspan(std::size_t(start), e.count);
}

bool IsText(std::span<const std::uint8_t> data, const Entry& e) {
    const auto bytes = ValueBytes(data, e);
    // Text needs the ASCII type, at least one byte, and a zero as its last byte.
    return e.type == kTypeAscii && e.count >= 1 && bytes && bytes->back() == 0;
}

// A caption is UTF-16 text in a byte array, its last whole character zero.
bool IsCaption(std::span<const std::uint8_t> data, const Entry& e) {
    const auto bytes = ValueBytes(data, e);
    if ((e.type != kTypeByte && e.type != kTypeUndefined) || e.count < 2 || !bytes)
        return false;
    // An odd count ignores the trailing half character: count 7 checks bytes 4 and 5.
    const std::size_t last = (e.count / 2 - 1) * 2;
    return (*bytes)[last] == 0 && (*bytes)[last + 1] == 0;
}

bool EntryIsSafe(std::span<const std::uint8_t> data, const Entry& e) {
    switch (e.tag) {
    case kTagTransformation:
        // Only a single value is checked against the eight orientations; any other count passes.
        return e.count != 1 || e.value < kOrientations;
    case kTagDocumentName:
    case kTagImageDescription:
    case kTagCameraMake:
    case kTagCameraModel:
    case kTagPageName:
    case kTagSoftware:
    case kTagDateTime:
    case kTagArtist:
    case kTagHostComputer:
    case kTagCopyright:
        return IsText(data, e);
    case kTagRatingStars:
    case kTagRatingValue:
        return e.type == kTypeShort && e.count == 1;
    case kTagPageNumber:
        return e.type == kTypeShort && e.count == 2;
    case kTagCaption:
        return IsCaption(data, e);
    default:
        // Tags not listed are not checked.
        return true;
    }
}

} // namespace

std::string HdPhotoContainerFault(std::span<const std::uint8_t> data) {
    codecs::ByteReader in(data);
    std::uint8_t i1 = 0, i2 = 0, id = 0, version = 0;
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    // The header must read 'I', 'I', 0xBC and a version of 0 or 1, followed by a readable
    // directory offset and entry count.
    if (!in.U8(i1) || !in.U8(i2) || !in.U8(id) || !in.U8(version) || i1 != 'I' || i2 != 'I' ||
        id != 0xBC || version > 1 || !in.U32LE(directory) || !in.Seek(directory) ||
        !in.U16LE(entries))
        return {};
    for (std::uint16_t i = 0; i < entries; ++i) {
        Entry e;
        e.at = in.position();
        if (!in.U16LE(e.tag) || !in.U16LE(e.type) || !in.U32LE(e.count) || !in.U32LE(e.value))
            break;
        if (!EntryIsSafe(data, e)) {
            char tag[8];
            // The tag shows as four hex digits, such as 9C9B for the caption.
            std::snprintf(tag, sizeof tag, "%04X", unsigned(e.tag));
            return std::string("damaged HD Photo container: its entry ") + tag +
                   " is not of the kind the format allows";
        }
    }
    return {};
}

} // namespace zembrask::image
