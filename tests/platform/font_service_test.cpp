/*
 * Tests the font service and subsetter on fonts installed on the machine, with FreeType as an
 * independent reader of the bytes they produce. Faces are opened by family and style or by file
 * and collection index, then checked for metrics, widths in thousandths of the em, kern pairs and
 * font data; code page tables and subsets are checked on their own. Find and GlyphCountOf are the
 * helpers the tests share.
 */
#include "codecs/truetype_tables.h"
#include "platform/code_page.h"
#include "platform/font_service.h"
#include "platform/font_subsetter.h"
#include "support/test_support.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

namespace zembrask::platform {
namespace {

// Fonts the install script provides.
constexpr const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

std::unique_ptr<FontFace> Find(const std::string& name, bool bold = false, bool italic = false) {
    auto face = FontFace::Open({name, bold, italic, kDefaultCharset});
    // A missing face is recorded as a failure but still returned as null, so the caller's
    // ASSERT_TRUE ends that test.
    EXPECT_TRUE(face) << name;
    return face;
}

// FreeType's own view of font bytes: number of glyphs, or -1 when it cannot read them.
long GlyphCountOf(const std::vector<std::uint8_t>& bytes) {
    // A FreeType library is made and freed on each call, the face released before it; bytes
    // FreeType rejects leave the count at -1.
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    long glyphs = -1;
    if (FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face) == 0) {
        glyphs = face->num_glyphs;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return glyphs;
}

TEST(FontService, FindsInstalledFacesAndStyles) {
    auto regular = Find("DejaVu Sans");
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->FamilyName(), "DejaVu Sans");
    auto bold = Find("DejaVu Sans", true);
    ASSERT_TRUE(bold);
    // The bold style resolves to a different file, and IsFontInstalled matches family names
    // regardless of case.
    EXPECT_NE(bold->File(), regular->File());
    EXPECT_TRUE(bold->Metrics().bold);
    EXPECT_FALSE(regular->Metrics().bold);
    EXPECT_TRUE(IsFontInstalled("Liberation Sans"));
    EXPECT_TRUE(IsFontInstalled("liberation sans"));
    EXPECT_FALSE(IsFontInstalled("Zembrask No Such Face"));
}

TEST(FontService, UnknownNameGetsTheSubstitute) {
    auto face = Find("Zembrask No Such Face");
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->FamilyName().empty());
    // The substitute is a usable face: a glyph for 'A', a positive width and font bytes.
    EXPECT_NE(face->GlyphIndex(U'A'), 0u);
    EXPECT_GT(face->AdvanceWidth(U'A'), 0);
    EXPECT_FALSE(face->FontData().empty());
}

TEST(FontService, MetricsAndWidthsInThousandthsOfTheEm) {
    // Liberation Sans keeps Arial's widths: space 278, 'A' 667, 'W' 944; em square 2048.
    auto face = Find("Liberation Sans");
    ASSERT_TRUE(face);
    // Widths are scaled from font units to 1000 per em, so 667 corresponds to about 1366 of the
    // face's 2048 units.
    EXPECT_EQ(face->AdvanceWidth(U' '), 278);
    EXPECT_EQ(face->AdvanceWidth(U'A'), 667);
    EXPECT_EQ(face->AdvanceWidth(U'W'), 944);
    const auto& m = face->Metrics();
    EXPECT_GT(m.ascent, 600);
    EXPECT_LT(m.ascent, 1100);
    EXPECT_LT(m.descent, -100);
    EXPECT_GT(m.descent, -400);
    EXPECT_LT(m.bbox.left, 0);
    EXPECT_GT(m.bbox.top, m.ascent - 1);
    EXPECT_LT(m.bbox.bottom, 0);
    EXPECT_GT(m.aveCharWidth, 300);
    EXPECT_GE(m.maxCharWidth, 944);
    EXPECT_LE(m.firstChar, 32);
    EXPECT_EQ(m.lastChar, 255);
    EXPECT_FALSE(m.fixedPitch);
    EXPECT_TRUE(m.trueTypeOutlines);
    EXPECT_EQ(m.charset, kAnsiCharset);
    EXPECT_TRUE(Find("Liberation Mono")->Metrics().fixedPitch);
    EXPECT_LT(Find("Liberation Sans", false, true)->Metrics().italicAngle, -5);
    // Noto Sans CJK SC is the one face here expected to report no TrueType outlines.
    EXPECT_FALSE(Find("Noto Sans CJK SC")->Metrics().trueTypeOutlines);
}

TEST(FontService, EmbeddingLicenceFlags) {
    struct Case {
        std::uint16_t fsType;
        bool restricted;
    } cases[] = {{0x0000, false}, {0x0002, true}, {0x0004, false}, {0x0008, false},
                 {0x0006, false}, {0x0102, true}, {0x0200, false}};
    // In these cases only values with 0x0002 set and neither 0x0004 nor 0x0008 count as
    // restricted; 0x0200 alone does not.
    for (const auto& c : cases)
        EXPECT_EQ(EmbeddingRestricted(c.fsType), c.restricted) << c.fsType;
}

TEST(FontService, KernPairsByCharacter) {
    // DejaVu Sans carries a kern table; "AV" is among its pairs and moves V closer.
    auto face = Find("DejaVu Sans");
    ASSERT_TRUE(face);
    auto pairs = face->KernPairs();
    // Pairs are keyed by characters, not glyph indices; a build without a kern table skips rather
    // than fails.
    if (pairs.empty())
        GTEST_SKIP() << "this DejaVu Sans has no kern table";
    bool found = false;
    for (const auto& p : pairs)
        found = found || (p.first == U'A' && p.second == U'V' && p.amount < 0);
    EXPECT_TRUE(found);
}

TEST(FontService, CollectionMemberIsAFontOfItsOwn) {
    for (int index : {0, 1}) {
        // Members 0 and 1 of the collection file must each come back as a standalone font: no
        // collection header, every directory table found again, and over 20000 glyphs as FreeType
        // counts them.
        auto face = FontFace::OpenFile(kZenHei, index);
        ASSERT_TRUE(face) << index;
        auto data = face->FontData();
        ASSERT_FALSE(codecs::IsFontCollection(data));
        auto dir = codecs::ReadTableDirectory(data);
        ASSERT_TRUE(dir);
        for (const auto& t : dir->tables)
            EXPECT_TRUE(codecs::FindTable(data, *dir, t.tag)) << index << " table " << t.tag;
        EXPECT_NE(face->GlyphIndex(U'中'), 0u);
        EXPECT_GT(GlyphCountOf(data), 20000);
    }
}

TEST(FontService, CodePageBytes) {
    struct Case {
        int codePage;
        std::uint8_t byte;
        std::optional<char16_t> want;
    } cases[] = {
        {1252, 0x41, u'A'},      {1252, 0x80, u'\u20AC'},     {1252, 0x81, std::nullopt},
        {1250, 0x8A, u'\u0160'}, {1251, 0xC0, u'\u0410'},     {437, 0x80, u'\u00C7'},
        {850, 0xD5, u'\u0131'},  {874, 0xA1, u'\u0E01'},      {1253, 0xC1, u'\u0391'},
        {1258, 0xC3, u'\u0102'}, {932, 0x41, u'A'},           {932, 0x82, std::nullopt},
        {0, 0x41, std::nullopt}, {99999, 0x41, std::nullopt},
    };
    // The result is nullopt for 1252's 0x81, for 932's 0x82 and for the unknown pages 0 and 99999,
    // while 932 still maps 0x41 to 'A'.
    for (const auto& c : cases)
        EXPECT_EQ(CodePageByteToUnicode(c.codePage, c.byte), c.want)
            << c.codePage << " byte " << int(c.byte);
}

TEST(FontService, SymbolCodePageBytes) {
    const std::pair<std::uint8_t, std::optional<char16_t>> cases[] = {
        {0x20, u' '},         {0x2D, u'\u2212'},    {0x61, u'\u03B1'},    {0x6E, u'\u03BD'},
        {0xA3, u'\u2264'},    {0xB4, u'\u00D7'},    {0xB9, u'\u2260'},    {0xFE, u'\uF8FE'},
        {0x1F, std::nullopt}, {0x7F, std::nullopt}, {0x80, std::nullopt}, {0xFF, std::nullopt},
    };
    // Printable bytes map to Greek letters and mathematical signs, 0xFE to a private use code
    // point, and 0x1F, 0x7F, 0x80 and 0xFF to nullopt.
    for (const auto& [byte, want] : cases)
        EXPECT_EQ(SymbolByteToUnicode(byte), want) << "byte " << int(byte);
}

TEST(FontSubsetter, KeepsTheCharactersInItsWindowsMap) {
    auto face = Find("DejaVu Sans");
    ASSERT_TRUE(face);
    auto whole = face->FontData();
    std::vector<char32_t> chars{U'A', U'B', U'\u00E9', U'\u0416'};
    auto subset = SubsetFont(whole, chars);
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), whole.size() / 10);
    auto map = codecs::ReadCmap(*subset, 3, 1);
    ASSERT_TRUE(map);
    std::vector<char32_t> kept;
    // The subset's Windows Unicode cmap (platform 3, encoding 1) must list exactly the four
    // requested characters, in the ascending order given, each on a non-zero glyph.
    for (auto [ch, glyph] : *map) {
        kept.push_back(ch);
        EXPECT_NE(glyph, 0);
    }
    EXPECT_EQ(kept, chars);
    // The four kept glyphs plus at least glyph 0, and far fewer than the whole face.
    EXPECT_GE(GlyphCountOf(*subset), 5);
    EXPECT_LT(GlyphCountOf(*subset), 20);
}

TEST(FontSubsetter, CollectionMemberWithAsianCharacters) {
    auto face = FontFace::OpenFile(kZenHei, 0);
    ASSERT_TRUE(face);
    std::vector<char32_t> chars{U'中', U'あ', U'한'};
    auto subset = SubsetFont(face->FontData(), chars);
    ASSERT_TRUE(subset);
    auto map = codecs::ReadCmap(*subset, 3, 1);
    ASSERT_TRUE(map);
    // Chinese, kana and Hangul characters from member 0 all survive into the subset's map.
    EXPECT_EQ(map->size(), 3u);
}

TEST(FontSubsetter, RefusesWhatIsNoFont) {
    std::vector<std::uint8_t> junk(1000, 0x41);
    std::vector<char32_t> chars{U'A'};
    // Bytes that are no font and an empty buffer both give an empty result.
    EXPECT_FALSE(SubsetFont(junk, chars));
    EXPECT_FALSE(SubsetFont({}, chars));
}

} // namespace
} // namespace zembrask::platform
