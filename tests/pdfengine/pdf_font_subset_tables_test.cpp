/*
 * Checks the helpers behind subset fonts, which turn shown characters into the ToUnicode CMap
 * text, the /W widths array and the CIDToGIDMap bytes. The characters go through SortedSubsetChars
 * (sorted, duplicates removed), then ToUnicodeRanges and ToUnicodeCMapText. Some cases compare the
 * bfrange sections of the CMap text exactly; one hands the text to poppler with the characters'
 * two-byte codes and compares what comes back. Widths and glyph map are checked on their own with
 * exact expected output.
 */
#include "pdfengine/pdf_font_subset_tables.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_structure.h"
#include "pdfengine/pdf_text.h"
#include "poppler_text.h"
#include "support/test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string_view>

namespace zembrask::pdf {
namespace {

// The lines between the codespace range and the closing of the ToUnicode text.
std::string Sections(const std::string& text) {
    // Missing markers are reported as failures, but the substring is still taken; rfind picks the
    // last closing.
    const std::string from = "endcodespacerange\n";
    const std::string to = "\nendcmap\n";
    const auto a = text.find(from);
    const auto b = text.rfind(to);
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    return text.substr(a + from.size(), b - a - from.size());
}

// Identity-H codes of the characters, as a subset font shows them.
std::string HexCodes(std::u16string_view text) {
    // Each UTF-16 unit becomes four uppercase hex digits, e.g. u"AB" gives "00410042"; unit holds
    // the four digits and the terminator.
    std::string hex;
    char unit[5];
    for (char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

// Judged by poppler, which reads the text of a font with no glyph program through the map
// alone: every character shown comes back, across runs, gaps and sections of one hundred.
TEST(SubsetToUnicode, PopplerReadsTheCharactersBack) {
    // Duplicates collapse and the result is sorted, "ABBA" giving A then B.
    EXPECT_EQ(SortedSubsetChars(u"ABBA"), (std::vector<char16_t>{u'A', u'B'}));
    if (!zembrask::test::HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler missing";
    std::u16string many;
    // Codes 3 apart are never adjacent, so each of the 250 characters is its own range and the
    // sections split 100, 100 and 50.
    for (int i = 0; i < 250; ++i)
        many += char16_t(0x4E00 + 3 * i);
    const struct {
        const char* what;
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {"one run", u"ABBA", "ABBA"},
        {"high byte changes", u"\u0100\u00FF", "\u0100\u00FF"},
        {"runs and gaps", u"CBAEG\u4E2D\u4E2E", "CBAEG\u4E2D\u4E2E"},
        {"three sections", many, Utf16ToUtf8(many)},
    };
    for (const auto& c : cases) {
        const std::string map = ToUnicodeCMapText(ToUnicodeRanges(SortedSubsetChars(c.text)));
        EXPECT_EQ(test_text::PopplerTextOfType0(map, HexCodes(c.text)), c.utf8) << c.what;
    }
}

// Adjacent codes join into one range "<low> <high> <first>": "CBAEG" sorts to A B C E G, giving
// A–C as one range and E and G alone, since D and F are absent.
TEST(SubsetToUnicode, RangesAndSections) {
    struct Case {
        const char* what;
        std::u16string chars;
        std::string sections;
    } cases[] = {
        {"high byte changes", u"\u0100\u00FF",
         "2 beginbfrange\n<00FF> <00FF> <00FF>\n<0100> <0100> <0100>\nendbfrange\n"},
        {"runs and gaps", u"CBAEG\u4E2D\u4E2E",
         "4 beginbfrange\n<0041> <0043> <0041>\n<0045> <0045> <0045>\n<0047> <0047> <0047>\n"
         "<4E2D> <4E2E> <4E2D>\nendbfrange\n"},
        {"nothing", u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sections(ToUnicodeCMapText(ToUnicodeRanges(SortedSubsetChars(c.chars)))),
                  c.sections)
            << c.what;
}

TEST(SubsetToUnicode, SectionsOfAtMostOneHundred) {
    std::u16string chars;
    for (int i = 0; i < 250; ++i)
        chars += char16_t(0x4E00 + 3 * i);
    auto ranges = ToUnicodeRanges(SortedSubsetChars(chars));
    ASSERT_EQ(ranges.size(), 250u);
    const std::string text = ToUnicodeCMapText(ranges);
    std::vector<std::string> heads;
    for (std::size_t at = text.find("beginbfrange"); at != std::string::npos;
         at = text.find("beginbfrange", at + 1))
        heads.push_back(text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1));
    EXPECT_EQ(heads, (std::vector<std::string>{"100 ", "100 ", "50 "}));
    EXPECT_NE(text.find("<4E00> <4E00> <4E00>\n"), std::string::npos);
    // The last character is 0x4E00 + 3 × 249 = 0x50EB; its range ends the last section right
    // before the closing.
    EXPECT_NE(text.find("<50EB> <50EB> <50EB>\nendbfrange\n\nendcmap"), std::string::npos);
}

// Equal widths on consecutive codes use "first last width"; differing ones use "first [ w ... ]".
// In "mixed", 65 and 66 share 667 and form a run, while 67 and 68 differ and form a list. A lone
// code always takes the list form, and a gap starts a new entry, with codes printed in decimal
// (0x4E2D as 20013).
TEST(SubsetWidths, WArrayForms) {
    struct Case {
        const char* what;
        std::vector<TCodeWidth> widths;
        std::string want;
    } cases[] = {
        {"one code", {{65, 667}}, "[ 65 [ 667 ] ]"},
        {"equal run", {{65, 600}, {66, 600}, {67, 600}}, "[ 65 67 600 ]"},
        {"mixed", {{65, 667}, {66, 667}, {67, 722}, {68, 611}}, "[ 65 66 667 67 [ 722 611 ] ]"},
        {"list then run",
         {{32, 278}, {33, 333}, {34, 500}, {35, 500}},
         "[ 32 [ 278 333 ] 34 35 500 ]"},
        {"gaps",
         {{65, 667}, {67, 722}, {0x4E2D, 1000}},
         "[ 65 [ 667 ] 67 [ 722 ] 20013 [ 1000 ] ]"},
        {"none", {}, "[ ]"},
    };
    for (const auto& c : cases) {
        TPDFStructure store;
        EXPECT_EQ(MakeWArray(store, c.widths)->Output(), c.want) << c.what;
    }
}

TEST(SubsetGlyphMap, TwoBytesPerCodeUpToTheHighest) {
    // The map runs from code 0 to the highest code that fits, 0x43, giving 0x44 entries; the
    // 0x1F600 entry adds none.
    const std::string data = CIDToGIDMapData({{0x41, 3}, {0x43, 0x0105}, {0x1F600, 9}});
    ASSERT_EQ(data.size(), 2u * 0x44);
    // Offset 0x82 is 2 × 0x41: glyph 3 as 00 03, then 00 00 for the absent code 0x42, then 01 05
    // for code 0x43, high byte first.
    EXPECT_EQ(data.substr(0x82, 6), std::string("\x00\x03\x00\x00\x01\x05", 6));
    // Every byte before the low byte of code 0x41 is zero.
    EXPECT_EQ(data.find_first_not_of('\0'), 0x83u);
    EXPECT_TRUE(CIDToGIDMapData({}).empty());
}

} // namespace
} // namespace zembrask::pdf
