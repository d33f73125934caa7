/*
 * Parses the big-endian structures of TrueType/OpenType data through Reader, whose every read
 * reports whether its bytes exist; parsers check a whole range with Has and then dereference the
 * reads inside it. ReadCmap chains ReadTableDirectory, FindTable, FindSubtable and ReadSubtable,
 * which hands the subtable to one reader per format; each reader appends pairs through Keep, and
 * ReadCmap then sorts them and drops repeated characters. ExtractCollectionFont builds a
 * standalone font from one face of a collection: a new directory header whose search fields follow
 * from the table count, records with offsets counting from the new first byte, then each table
 * padded to four bytes.
 */
#include "codecs/truetype_tables.h"

#include "codecs/byte_reader.h"

#include <algorithm>

namespace zembrask::codecs {
namespace {

// Big-endian reads that say whether the bytes were there.
struct Reader {
    // The bytes that every offset counts from: the whole file for the directory, or only the cmap
    // table for its subtables.
    std::span<const std::uint8_t> data;

    bool Has(std::size_t at, std::size_t count) const { return HasBytes(data, at, count); }
    // Empty when the value would run past the end of data.
    std::optional<std::uint16_t> U16(std::size_t at) const { return U16BEAt(data, at); }
    std::optional<std::uint32_t> U32(std::size_t at) const { return U32BEAt(data, at); }
};

// Writes v high byte first into out[at..at+3] with no bounds check, so callers pass a span that
// holds those four bytes; 0x00010000 becomes 00 01 00 00.
void PutU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v >> 24);
    out[at + 1] = std::uint8_t(v >> 16);
    out[at + 2] = std::uint8_t(v >> 8);
    out[at + 3] = std::uint8_t(v);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// The header is the 4-byte version plus four 16-bit fields (count, searchRange, entrySelector,
// rangeShift); each record is four 32-bit values: tag, checksum, offset, length.
constexpr std::size_t kDirectoryHeader = 12;
constexpr std::size_t kTableRecordSize = 16;
// A real font has a few dozen tables; more is a corrupt count.
constexpr std::uint16_t kMaxTables = 1024;
// Formats 12 groups beyond the Unicode range are corrupt; this also bounds the work.
constexpr char32_t kMaxChar = 0x10FFFF;

using GlyphByChar = CharGlyphMap;

// Mappings to glyph 0 and characters above kMaxChar are dropped, so neither ever appears in a map.
void Keep(GlyphByChar& out, char32_t ch, std::uint16_t glyph) {
    if (ch <= kMaxChar && glyph != 0)
        out.emplace_back(ch, glyph);
}

// The 256 one-byte glyph ids start 6 bytes in, after three 16-bit fields; character c takes byte
// c.
bool ReadFormat0(const Reader& r, std::size_t at, GlyphByChar& out) {
    if (!r.Has(at + 6, 256))
        return false;
    for (std::size_t c = 0; c < 256; ++c)
        Keep(out, char32_t(c), r.data[at + 6 + c]);
    return true;
}

// The first code is at +6 and the count at +8, then count 16-bit ids from +10 for first, first+1
// and so on; a count of 0 gives an empty map and true. Characters are summed in size_t, so first
// 0xFFF0 with 32 ids runs to 0x1000F, which Keep still takes.
bool ReadFormat6(const Reader& r, std::size_t at, GlyphByChar& out) {
    auto first = r.U16(at + 6);
    auto count = r.U16(at + 8);
    if (!first || !count || !r.Has(at + 10, std::size_t(*count) * 2))
        return false;
    for (std::size_t i = 0; i < *count; ++i)
        Keep(out, char32_t(*first + i), *r.U16(at + 10 + 2 * i));
    return true;
}

// With rangeOffset 0 the glyph is ch + delta modulo 65536: ch 0x41 and delta 0xFFE3 give 0x24.
// Otherwise rangeOffset counts from the segment's own slot in the range-offset array (rangeAt),
// and the id read there gets delta added unless it is 0; a read past the end gives 0.
std::uint16_t Format4Glyph(const Reader& r, std::size_t rangeAt, std::uint32_t ch,
                           std::uint16_t start, std::uint16_t delta, std::uint16_t rangeOffset) {
    if (rangeOffset == 0)
        return std::uint16_t(ch + delta);
    std::size_t glyphAt = rangeAt + rangeOffset + 2 * std::size_t(ch - start);
    auto glyph = r.U16(glyphAt);
    if (!glyph || *glyph == 0)
        return 0;
    return std::uint16_t(*glyph + delta);
}

bool ReadFormat4(const Reader& r, std::size_t at, GlyphByChar& out) {
    auto segX2 = r.U16(at + 6);
    // The field holds twice the segment count, so it must be even and nonzero.
    if (!segX2 || *segX2 == 0 || *segX2 % 2 != 0)
        return false;
    std::size_t segs = *segX2 / 2;
    // Four parallel arrays of segs 16-bit values: end codes from +14, a 2-byte pad, then start
    // codes, deltas and range offsets. With segs 2 they sit at +14, +20, +24 and +28, and Has
    // covers +14 through +31.
    std::size_t ends = at + 14, starts = ends + 2 * segs + 2;
    std::size_t deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
    if (!r.Has(ends, ranges + 2 * segs - ends))
        return false;
    std::uint32_t next = 0; // segments ascend without overlap, which bounds the work
    for (std::size_t s = 0; s < segs; ++s) {
        std::uint16_t end = *r.U16(ends + 2 * s), start = *r.U16(starts + 2 * s);
        std::uint16_t delta = *r.U16(deltas + 2 * s), offset = *r.U16(ranges + 2 * s);
        // A segment out of order ends the read but keeps the pairs so far and still returns true;
        // as each code is visited at most once, the work stays under 65536 steps.
        if (start < next || start > end)
            break;
        next = std::uint32_t(end) + 1;
        // Code 0xFFFF is never mapped.
        for (std::uint32_t ch = start; ch <= end && ch != 0xFFFF; ++ch)
            Keep(out, ch, Format4Glyph(r, ranges + 2 * s, ch, start, delta, offset));
    }
    return true;
}

// The group count sits at +12, after format, a reserved field, length and language; each 12-byte
// group from +16 holds first code, last code and first glyph id.
bool ReadFormat12(const Reader& r, std::size_t at, GlyphByChar& out) {
    auto groups = r.U32(at + 12);
    if (!groups || !r.Has(at + 16, std::size_t(*groups) * 12))
        return false;
    std::uint64_t next = 0; // groups ascend without overlap, which bounds the work
    for (std::size_t g = 0; g < *groups; ++g) {
        std::size_t rec = at + 16 + 12 * g;
        std::uint32_t first = *r.U32(rec), last = *r.U32(rec + 4), glyph = *r.U32(rec + 8);
        // Unlike format 4, one bad group rejects the whole subtable, so ReadCmap returns nothing
        // though out holds earlier pairs. Ascending groups capped at kMaxChar bound the inner
        // loops to 0x110000 steps in all.
        if (first < next || first > last || last > kMaxChar)
            return false;
        next = std::uint64_t(last) + 1;
        for (std::uint32_t ch = first; ch <= last; ++ch) {
            std::uint32_t id = glyph + (ch - first);
            // Ids past 0xFFFF end only this group; the first step tests glyph itself and each
            // later one adds 1, so the sum cannot wrap before the break.
            if (id > 0xFFFF)
                break;
            Keep(out, ch, std::uint16_t(id));
        }
    }
    return true;
}

// A missing format field or any format besides 0, 4, 6 and 12 gives false, and ReadCmap then
// returns nothing.
bool ReadSubtable(const Reader& r, std::size_t at, GlyphByChar& out) {
    auto format = r.U16(at);
    if (!format)
        return false;
    switch (*format) {
    case 0:
        return ReadFormat0(r, at, out);
    case 4:
        return ReadFormat4(r, at, out);
    case 6:
        return ReadFormat6(r, at, out);
    case 12:
        return ReadFormat12(r, at, out);
    default:
        return false;
    }
}

// The record count is at 2; 8-byte records from 4 give platform, encoding and a subtable offset
// from the start of cmap. The first matching record wins, and a record past the end ends the
// search with nothing.
std::optional<std::size_t> FindSubtable(const Reader& cmap, std::uint16_t platformId,
                                        std::uint16_t encodingId) {
    auto count = cmap.U16(2);
    if (!count)
        return std::nullopt;
    for (std::size_t i = 0; i < *count; ++i) {
        std::size_t rec = 4 + 8 * i;
        auto platform = cmap.U16(rec);
        auto encoding = cmap.U16(rec + 2);
        auto offset = cmap.U32(rec + 4);
        if (!platform || !encoding || !offset)
            return std::nullopt;
        // Platform 0 takes any encoding.
        if (*platform == platformId && (platformId == 0 || *encoding == encodingId))
            return std::size_t(*offset);
    }
    return std::nullopt;
}

// Rounds up to a multiple of four: 13 gives 16, 16 stays 16.
std::uint32_t Align4(std::uint32_t n) {
    return (n + 3) & ~std::uint32_t(3);
}

} // namespace

// The version is copied, not checked; a count of 0 gives a directory with no tables.
std::optional<TableDirectory> ReadTableDirectory(std::span<const std::uint8_t> data,
                                                 std::size_t at) {
    Reader r{data};
    auto version = r.U32(at);
    auto count = r.U16(at + 4);
    if (!version || !count || *count > kMaxTables ||
        !r.Has(at + kDirectoryHeader, std::size_t(*count) * kTableRecordSize))
        return std::nullopt;
    TableDirectory dir{*version, {}};
    dir.tables.reserve(*count);
    for (std::size_t i = 0; i < *count; ++i) {
        std::size_t rec = at + kDirectoryHeader + kTableRecordSize * i;
        dir.tables.push_back({*r.U32(rec), *r.U32(rec + 4), *r.U32(rec + 8), *r.U32(rec + 12)});
    }
    return dir;
}

bool IsFontCollection(std::span<const std::uint8_t> data) {
    // An empty optional compares unequal, so data shorter than four bytes is not a collection.
    return Reader{data}.U32(0) == TableTag('t', 't', 'c', 'f');
}

// The face count is at 8, then one 32-bit directory offset per face from 12, each counting from
// the collection's start. A count of 0 gives an empty list, not nothing.
std::optional<std::vector<std::uint32_t>>
ReadCollectionOffsets(std::span<const std::uint8_t> data) {
    Reader r{data};
    auto count = r.U32(8);
    if (!IsFontCollection(data) || !count || !r.Has(12, std::size_t(*count) * 4))
        return std::nullopt;
    std::vector<std::uint32_t> offsets(*count);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = *r.U32(12 + 4 * i);
    return offsets;
}

std::optional<std::span<const std::uint8_t>>
FindTable(std::span<const std::uint8_t> data, const TableDirectory& directory, std::uint32_t tag) {
    // Only the first record with the tag is tried: if it runs past the data, nothing is returned
    // even when a later one would fit.
    for (const auto& t : directory.tables) {
        if (t.tag != tag)
            continue;
        if (!Reader{data}.Has(t.offset, t.length))
            return std::nullopt;
        return data.subspan(t.offset, t.length);
    }
    return std::nullopt;
}

std::optional<CharGlyphMap> ReadCmap(std::span<const std::uint8_t> font, std::uint16_t platformId,
                                     std::uint16_t encodingId) {
    // The directory is read at byte 0, and the cmap Reader wraps only the table because subtable
    // offsets count from the start of cmap.
    auto dir = ReadTableDirectory(font);
    if (!dir)
        return std::nullopt;
    auto table = FindTable(font, *dir, TableTag('c', 'm', 'a', 'p'));
    if (!table)
        return std::nullopt;
    Reader cmap{*table};
    auto at = FindSubtable(cmap, platformId, encodingId);
    CharGlyphMap glyphs;
    if (!at || !ReadSubtable(cmap, *at, glyphs))
        return std::nullopt;
    // Already ascending for the formats read; the first mapping of a character wins.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 glyphs.end());
    return glyphs;
}

// Takes only a version-0 header with a subtable count at 2. Each subtable has version, length and
// coverage, then in format 0 the pair count at +6 and three search fields, so 6-byte pairs of
// left, right and value start at +14.
std::vector<GlyphKernPair> ReadKernTable(std::span<const std::uint8_t> kern) {
    Reader r{kern};
    std::vector<GlyphKernPair> pairs;
    auto version = r.U16(0);
    auto count = r.U16(2);
    if (!version || *version != 0 || !count)
        return pairs;
    std::size_t at = 4;
    for (std::size_t s = 0; s < *count; ++s) {
        auto length = r.U16(at + 2);
        auto coverage = r.U16(at + 4);
        auto nPairs = r.U16(at + 6);
        // An unreadable header or a length under 6 ends the walk, keeping the pairs read; the
        // minimum also makes at always advance.
        if (!length || !coverage || *length < 6)
            break;
        // Format 0, horizontal, kerning values (not minimums), not cross-stream.
        bool usable = (*coverage >> 8) == 0 && (*coverage & 0x0F) == 0x01;
        // A subtable whose pairs run past the data is skipped, but the walk goes on by its length.
        if (usable && nPairs && r.Has(at + 14, std::size_t(*nPairs) * 6)) {
            for (std::size_t i = 0; i < *nPairs; ++i) {
                std::size_t p = at + 14 + 6 * i;
                // The value's bits are taken as signed: 0xFFF6 becomes -10.
                pairs.push_back({*r.U16(p), *r.U16(p + 2), std::int16_t(*r.U16(p + 4))});
            }
        }
        at += *length;
    }
    return pairs;
}

// The offset field of record i sits at 12 + 16i + 8. Every offset is checked before any is
// written, which keeps the bytes unchanged on failure; offset 5000 with delta 4096 becomes 904.
bool ShiftTableOffsets(std::span<std::uint8_t> font, std::uint32_t delta) {
    auto dir = ReadTableDirectory(font);
    if (!dir)
        return false;
    for (const auto& t : dir->tables)
        if (t.offset < delta)
            return false;
    for (std::size_t i = 0; i < dir->tables.size(); ++i)
        PutU32(font, kDirectoryHeader + kTableRecordSize * i + 8, dir->tables[i].offset - delta);
    return true;
}

std::optional<std::vector<std::uint8_t>> ExtractCollectionFont(std::span<const std::uint8_t> ttc,
                                                               std::size_t index) {
    auto offsets = ReadCollectionOffsets(ttc);
    if (!offsets || index >= offsets->size())
        return std::nullopt;
    auto dir = ReadTableDirectory(ttc, (*offsets)[index]);
    if (!dir)
        return std::nullopt;
    if (dir->tables.empty())
        return std::nullopt;
    std::vector<std::uint8_t> out;
    // ReadTableDirectory caps the count at kMaxTables, so it fits 16 bits and count * 16 stays
    // under 65536.
    std::uint16_t count = std::uint16_t(dir->tables.size());
    // The first table goes right after header and records: 10 tables put it at 12 + 160 = 172.
    std::uint32_t at = std::uint32_t(kDirectoryHeader + kTableRecordSize * count);
    // Summed in 64 bits so a total past 32-bit offsets is caught below instead of wrapping.
    std::uint64_t total = at;
    for (const auto& t : dir->tables) {
        if (!Reader{ttc}.Has(t.offset, t.length))
            return std::nullopt;
        total += Align4(t.length);
    }
    if (total > 0xFFFFFFFFu)
        return std::nullopt;
    out.reserve(std::size_t(total));
    PutU16(out, std::uint16_t(dir->sfntVersion >> 16));
    PutU16(out, std::uint16_t(dir->sfntVersion));
    // entrySelector ends as the largest exponent whose power of two is not above count,
    // searchRange is 16 times that power, rangeShift the rest: 10 tables give 3, 128 and 32; one
    // table gives 0, 16 and 0.
    std::uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    std::uint16_t searchRange = std::uint16_t(16u << entrySelector);
    PutU16(out, count);
    PutU16(out, searchRange);
    PutU16(out, entrySelector);
    PutU16(out, std::uint16_t(count * 16 - searchRange));
    for (const auto& t : dir->tables) {
        out.resize(out.size() + kTableRecordSize);
        std::span<std::uint8_t> rec(out.data() + out.size() - kTableRecordSize, kTableRecordSize);
        PutU32(rec, 0, t.tag);
        PutU32(rec, 4, t.checksum);
        // Each table starts where the padded one before it ends, so every offset is a multiple of
        // four; the checksum is copied unchanged.
        PutU32(rec, 8, at);
        PutU32(rec, 12, t.length);
        at += Align4(t.length);
    }
    // Tables are copied in the order their offsets were assigned, so each record points at its own
    // bytes, followed by zero padding.
    for (const auto& t : dir->tables) {
        auto bytes = ttc.subspan(t.offset, t.length);
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.resize(out.size() + (Align4(t.length) - t.length), 0);
    }
    return out;
}

} // namespace zembrask::codecs
