#pragma once
// A small reader of TrueType/OpenType tables over a byte span: the table directory, the
// collection header, character maps (formats 0, 4, 6, 12) and kern pairs, and the shift of
// table offsets for a font cut out of a collection. No offset, length or count read from
// the data is trusted: what does not fit gives nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zembrask::codecs {

constexpr std::uint32_t TableTag(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

struct TableRecord {
    std::uint32_t tag = 0;
    std::uint32_t checksum = 0;
    std::uint32_t offset = 0; // from the start of the file (of the collection for its fonts)
    std::uint32_t length = 0;
};

struct TableDirectory {
    std::uint32_t sfntVersion = 0;
    std::vector<TableRecord> tables;
};

// The directory starting at byte `at`; nothing when it does not fit.
std::optional<TableDirectory> ReadTableDirectory(std::span<const std::uint8_t> data,
                                                 std::size_t at = 0);
// Whether the data starts with a collection header ('ttcf').
bool IsFontCollection(std::span<const std::uint8_t> data);
// The directory offsets of a collection's fonts; nothing when the header does not fit.
std::optional<std::vector<std::uint32_t>> ReadCollectionOffsets(std::span<const std::uint8_t> data);

// The bytes of a table, when its record lies inside the data.
std::optional<std::span<const std::uint8_t>>
FindTable(std::span<const std::uint8_t> data, const TableDirectory& directory, std::uint32_t tag);

// character -> glyph pairs, ascending by character, each character once.
using CharGlyphMap = std::vector<std::pair<char32_t, std::uint16_t>>;

// The map of the first 'cmap' subtable for platform and encoding in a font, read from
// formats 0, 4, 6 and 12; nothing when the font has no such readable subtable.
std::optional<CharGlyphMap> ReadCmap(std::span<const std::uint8_t> font, std::uint16_t platformId,
                                     std::uint16_t encodingId);

struct GlyphKernPair {
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::int16_t value = 0; // font units
};
// Pairs of the horizontal format-0 subtables of a 'kern' table's bytes.
std::vector<GlyphKernPair> ReadKernTable(std::span<const std::uint8_t> kern);

// Lowers every table offset of the directory at the start of font by delta, in place,
// big-endian; false (and nothing changed) when the directory does not fit or an offset is
// smaller than delta.
bool ShiftTableOffsets(std::span<std::uint8_t> font, std::uint32_t delta);

// A font of its own made from face `index` of a collection: a directory and its tables,
// offsets counting from its first byte. Nothing when the collection does not hold it whole.
std::optional<std::vector<std::uint8_t>> ExtractCollectionFont(std::span<const std::uint8_t> ttc,
                                                               std::size_t index);

} // namespace zembrask::codecs
