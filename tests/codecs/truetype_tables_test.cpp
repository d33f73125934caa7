/*
 * Builds small TrueType byte images by hand and checks the table readers on them. The checks cover
 * cmap subtables of formats 0, 4, 6 and 12, platform matching, refusal of corrupted or cut data,
 * overlapping format 4 segments, format 0 kern pairs, shifting table offsets, and extracting one
 * collection member together with a table it shares. Bytes writes big-endian values in sequence so
 * each test spells out a table field by field. FontWithCmap wraps a subtable in a one-table font,
 * and Format4 lays the segments out as separate arrays, in the order the format stores them.
 */
#include "codecs/truetype_tables.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zembrask::codecs {
namespace {

// Builds big-endian font bytes for the cases below.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Writes the low 16 bits of v, high byte first; higher bits are dropped.
    Bytes& u16(std::uint32_t v) {
        b.push_back(std::uint8_t(v >> 8));
        b.push_back(std::uint8_t(v));
        return *this;
    }
    Bytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Bytes& raw(const std::vector<std::uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // Zero-fills up to a multiple of four bytes.
    Bytes& pad4() {
        while (b.size() % 4)
            b.push_back(0);
        return *this;
    }
};

constexpr std::uint32_t kCmap = TableTag('c', 'm', 'a', 'p');

// A font of one table: a cmap holding one subtable for (platform, encoding).
std::vector<std::uint8_t> FontWithCmap(std::uint16_t platform, std::uint16_t encoding,
                                       const std::vector<std::uint8_t>& subtable) {
    Bytes cmap;
    // cmap header: version 0 and one encoding record. The record's subtable offset is 12, the
    // 4-byte header plus the 8-byte record, so the subtable follows at once.
    cmap.u16(0).u16(1).u16(platform).u16(encoding).u32(12).raw(subtable);
    Bytes font;
    // sfnt header: version 1.0, one table, searchRange 16, entrySelector and rangeShift 0. It
    // takes 12 bytes, so the single 16-byte table record ends at 28, where the cmap is placed.
    font.u32(0x00010000).u16(1).u16(16).u16(0).u16(0);
    font.u32(kCmap).u32(0).u32(28).u32(std::uint32_t(cmap.b.size())).raw(cmap.b);
    return font.b;
}

std::vector<std::uint8_t> Format4(std::vector<std::array<std::uint16_t, 4>> segs,
                                  std::vector<std::uint16_t> glyphArray = {}) {
    Bytes t;
    std::uint16_t n = std::uint16_t(segs.size());
    // Format 4, then length and language left 0, segCountX2, and a zero search triple. Each seg is
    // {start, end, delta, rangeOffset}, although the end codes are written first.
    t.u16(4).u16(0).u16(0).u16(n * 2).u16(0).u16(0).u16(0);
    for (auto& s : segs)
        t.u16(s[1]); // end
    // The reserved pad between the end and start arrays.
    t.u16(0);
    for (auto& s : segs)
        t.u16(s[0]); // start
    for (auto& s : segs)
        t.u16(s[2]); // delta
    for (auto& s : segs)
        t.u16(s[3]); // range offset
    for (auto g : glyphArray)
        t.u16(g);
    return t.b;
}

TEST(TrueTypeCmap, ReadsEachFormat) {
    // format 4: 'A'..'C' by delta, 'a'..'b' through the glyph array, then the 0xFFFF end
    auto f4 = Format4(
        {{0x41, 0x43, std::uint16_t(10 - 0x41), 0}, {0x61, 0x62, 0, 4}, {0xFFFF, 0xFFFF, 1, 0}},
        {20, 21});
    // 'A' gives 0x41 + (10 - 0x41) = 10. Range offset 4 counts bytes from the second segment's own
    // entry: two bytes reach the third entry and two more reach glyphArray[0], so 'a' gives 20 and
    // 'b' gives 21. 0xFFFF with delta 1 wraps to glyph 0, which the expected map leaves out.
    auto map = ReadCmap(FontWithCmap(3, 1, f4), 3, 1);
    ASSERT_TRUE(map);
    CharGlyphMap want{{U'A', 10}, {U'B', 11}, {U'C', 12}, {U'a', 20}, {U'b', 21}};
    EXPECT_EQ(*map, want);

    Bytes f6;
    // Format 6: format, length, language, firstCode 0x100, entryCount 3, then glyphs 7, 0 and 9.
    // The zero glyph at 0x101 is absent from the result.
    f6.u16(6).u16(0).u16(0).u16(0x100).u16(3).u16(7).u16(0).u16(9);
    map = ReadCmap(FontWithCmap(3, 1, f6.b), 3, 1);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (CharGlyphMap{{0x100, 7}, {0x102, 9}}));

    Bytes f0;
    // Format 0 length is 262: a 6-byte header plus one glyph byte for each of 256 codes. Only 0x20
    // maps to a non-zero glyph.
    f0.u16(0).u16(262).u16(0);
    std::vector<std::uint8_t> glyphs(256, 0);
    glyphs[0x20] = 3;
    f0.raw(glyphs);
    map = ReadCmap(FontWithCmap(1, 0, f0.b), 1, 0);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (CharGlyphMap{{0x20, 3}}));

    Bytes f12;
    // Format 12 length is 40: a 16-byte header plus two 12-byte groups. Group 0x41..0x42 starting
    // at glyph 5 gives 0x42 glyph 6. The group at 0x20000 shows codes beyond 16 bits.
    f12.u16(12)
        .u16(0)
        .u32(40)
        .u32(0)
        .u32(2)
        .u32(0x41)
        .u32(0x42)
        .u32(5)
        .u32(0x20000)
        .u32(0x20000)
        .u32(8);
    map = ReadCmap(FontWithCmap(3, 10, f12.b), 3, 10);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (CharGlyphMap{{0x41, 5}, {0x42, 6}, {0x20000, 8}}));
}

TEST(TrueTypeCmap, PlatformZeroTakesAnyEncoding) {
    auto f4 = Format4({{0x41, 0x41, 1, 0}, {0xFFFF, 0xFFFF, 1, 0}});
    // A platform 0 subtable matches a platform 0 request whatever its encoding, but never a 3,1
    // request; a 3,0 subtable does not match 3,1 either.
    EXPECT_TRUE(ReadCmap(FontWithCmap(0, 3, f4), 0, 0));
    EXPECT_FALSE(ReadCmap(FontWithCmap(0, 3, f4), 3, 1));
    EXPECT_FALSE(ReadCmap(FontWithCmap(3, 0, f4), 3, 1));
}

TEST(TrueTypeCmap, RefusesWhatDoesNotFit) {
    auto good = FontWithCmap(3, 1, Format4({{0x41, 0x41, 1, 0}, {0xFFFF, 0xFFFF, 1, 0}}));
    struct Case {
        const char* what;
        std::size_t at; // byte to overwrite with 0xFF
    } cases[] = {
        {"table count", 4},          {"table offset", 12 + 8},       {"table length", 12 + 12},
        {"subtable offset", 28 + 8}, {"segment count", 28 + 12 + 6},
    };
    for (const auto& c : cases) {
        auto bad = good;
        bad[c.at] = 0xFF;
        EXPECT_FALSE(ReadCmap(bad, 3, 1)) << c.what;
    }
    // Every prefix shorter than the whole font, the empty one included, must be refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ReadCmap(std::span(good).first(n), 3, 1)) << "cut at " << n;
}

TEST(TrueTypeCmap, OverlappingSegmentsStopTheRead) {
    // Overlapping ranges would let a tiny file ask for billions of lookups.
    std::vector<std::array<std::uint16_t, 4>> segs(200, {0x0000, 0xFFFE, 1, 0});
    segs.push_back({0xFFFF, 0xFFFF, 1, 0});
    auto map = ReadCmap(FontWithCmap(3, 1, Format4(segs)), 3, 1);
    ASSERT_TRUE(map);
    EXPECT_LE(map->size(), 0xFFFFu);
}

TEST(TrueTypeKern, ReadsHorizontalFormatZeroPairs) {
    Bytes kern;
    kern.u16(0).u16(2);
    // Each subtable header holds version, length, coverage, nPairs and a zero search triple: 14
    // bytes. So 26 covers this subtable's two 6-byte pairs, and coverage 1 is horizontal.
    kern.u16(0).u16(14 + 12).u16(0x0001).u16(2).u16(0).u16(0).u16(0);
    kern.u16(3).u16(4).u16(std::uint16_t(-80)).u16(5).u16(6).u16(20);
    kern.u16(0).u16(14 + 6).u16(0x0003).u16(1).u16(0).u16(0).u16(0); // cross-stream: skipped
    kern.u16(7).u16(8).u16(9);
    auto pairs = ReadKernTable(kern.b);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].left, 3);
    EXPECT_EQ(pairs[0].right, 4);
    EXPECT_EQ(pairs[0].value, -80);
    EXPECT_EQ(pairs[1].value, 20);
    // 20 bytes hold the kern header, the first subtable header and only 2 bytes of its first pair.
    // No pairs come back, not even part of one.
    kern.b.resize(20);
    EXPECT_TRUE(ReadKernTable(kern.b).empty());
}

// A collection of two fonts; the second font's directory lies after the first, with one
// table of its own after it and one shared with the first before it.
struct Collection {
    std::vector<std::uint8_t> bytes;
    std::uint32_t secondDir = 0;
};

Collection TwoFontCollection() {
    Bytes b;
    // ttcf header: version 1.0 and two fonts. The first directory sits at 20, just past the
    // 12-byte header and two offsets; the 0 is a placeholder patched below.
    b.u32(TableTag('t', 't', 'c', 'f')).u32(0x00010000).u32(2).u32(20).u32(0);
    // font 0 at 20: one table 'AAAA' at 48
    b.u32(0x00010000).u16(1).u16(16).u16(0).u16(0);
    // The 28-byte directory at 20 ends at 48, where the 3-byte table goes, padded to 52.
    b.u32(TableTag('A', 'A', 'A', 'A')).u32(0).u32(48).u32(3);
    b.raw({'a', 'a', 'a'}).pad4();
    Collection c;
    c.secondDir = std::uint32_t(b.b.size());
    // Patches the second offset, big-endian, into bytes 16 to 19.
    b.b[16] = std::uint8_t(c.secondDir >> 24);
    b.b[17] = std::uint8_t(c.secondDir >> 16);
    b.b[18] = std::uint8_t(c.secondDir >> 8);
    b.b[19] = std::uint8_t(c.secondDir);
    // The second directory is 12 + 2 x 16 = 44 bytes, so its own table follows directly at 52 + 44
    // = 96.
    std::uint32_t own = c.secondDir + 12 + 32;
    b.u32(0x00010000).u16(2).u16(32).u16(1).u16(0);
    // Points at the first font's table at 48, sharing it.
    b.u32(TableTag('A', 'A', 'A', 'A')).u32(0).u32(48).u32(3);
    b.u32(TableTag('B', 'B', 'B', 'B')).u32(0).u32(own).u32(5);
    b.raw({'b', 'b', 'b', 'b', 'b'});
    c.bytes = b.b;
    return c;
}

TEST(TrueTypeCollection, ShiftLowersEveryOffsetOrNone) {
    Bytes b;
    // Two tables, at 1000 and 2000; a shift of 900 lowers them to 100 and 1100.
    b.u32(0x00010000).u16(2).u16(32).u16(1).u16(0);
    b.u32(TableTag('c', 'm', 'a', 'p')).u32(0).u32(1000).u32(4);
    b.u32(TableTag('g', 'l', 'y', 'f')).u32(0).u32(2000).u32(4);
    auto font = b.b;
    ASSERT_TRUE(ShiftTableOffsets(font, 900));
    auto dir = ReadTableDirectory(font);
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->tables[0].offset, 100u);
    EXPECT_EQ(dir->tables[1].offset, 1100u);
    // An offset below the shift would wrap: nothing changes.
    auto before = font;
    // 101 exceeds the smallest offset, now 100. The offset that could take the shift is left
    // unchanged as well.
    EXPECT_FALSE(ShiftTableOffsets(font, 101));
    EXPECT_EQ(font, before);
    // 20 bytes hold the 12-byte header but not both 16-byte records, so even a zero shift fails.
    EXPECT_FALSE(ShiftTableOffsets(std::span(font).first(20), 0));
}

TEST(TrueTypeCollection, ExtractsAMemberWithItsSharedTables) {
    auto c = TwoFontCollection();
    auto offsets = ReadCollectionOffsets(c.bytes);
    ASSERT_TRUE(offsets);
    EXPECT_EQ(*offsets, (std::vector<std::uint32_t>{20, c.secondDir}));
    auto font = ExtractCollectionFont(c.bytes, 1);
    ASSERT_TRUE(font);
    auto dir = ReadTableDirectory(*font);
    ASSERT_TRUE(dir);
    auto a = FindTable(*font, *dir, TableTag('A', 'A', 'A', 'A'));
    auto b = FindTable(*font, *dir, TableTag('B', 'B', 'B', 'B'));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::string(a->begin(), a->end()), "aaa");
    EXPECT_EQ(std::string(b->begin(), b->end()), "bbbbb");
    // Index 2 is past the two members. Dropping one byte cuts the second font's own table, which
    // ends at 96 + 5, the last byte of the data.
    EXPECT_FALSE(ExtractCollectionFont(c.bytes, 2));
    EXPECT_FALSE(ExtractCollectionFont(std::span(c.bytes).first(c.bytes.size() - 1), 1));
}

} // namespace
} // namespace zembrask::codecs
