// Font objects: name strings, encodings, widths and the dictionaries a font makes.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_font_encoding.h"
#include "pdfengine/pdf_font_name.h"
#include "pdfengine/pdf_font_tables.h"
#include "poppler_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>

using namespace zembrask::pdf;

namespace {

// A face name may carry a style in square brackets and a code page in braces. "{abc}" counts as a
// code page whose value is 0; an unclosed brace and a lowercase style stay part of the face. The
// PDF name drops the spaces and appends ",Style".
TEST(FontNameParts, ReadsFaceStyleAndCodePage) {
    struct Case {
        const char* text;
        const char* face;
        bool bold, italic, hasCodePage;
        int codePage, charset;
        const char* pdfName;
    } cases[] = {
        {"Arial [Bold] {1250}", "Arial", true, false, true, 1250, 238, "Arial,Bold"},
        {"Times New Roman [BoldItalic]", "Times New Roman", true, true, false, 0, 1,
         "TimesNewRoman,BoldItalic"},
        {"Times New Roman", "Times New Roman", false, false, false, 0, 1, "TimesNewRoman"},
        {"Courier New [Italic] {1251}", "Courier New", false, true, true, 1251, 204,
         "CourierNew,Italic"},
        {"Arial {abc}", "Arial", false, false, true, 0, 1, "Arial"},
        {"Arial {932}", "Arial", false, false, true, 932, 128, "Arial"},
        {"Arial {437}", "Arial", false, false, true, 437, 255, "Arial"},
        {"Arial {1252", "Arial {1252", false, false, false, 0, 1, "Arial{1252"},
        {"Arial [bold]", "Arial [bold]", false, false, false, 0, 1, "Arial[bold]"},
    };
    for (const auto& c : cases) {
        const TFontNameParts parts = ParseFontName(c.text);
        EXPECT_EQ(parts.FaceName, c.face) << c.text;
        EXPECT_EQ(parts.Bold, c.bold) << c.text;
        EXPECT_EQ(parts.Italic, c.italic) << c.text;
        EXPECT_EQ(parts.HasCodePage, c.hasCodePage) << c.text;
        EXPECT_EQ(parts.CodePage, c.codePage) << c.text;
        EXPECT_EQ(CharsetOfCodePage(parts), c.charset) << c.text;
        EXPECT_EQ(PDFFontName(parts), c.pdfName) << c.text;
    }
}

TEST(CodePageTables, ShortTablesAndTheirSizes) {
    // Each number starts a run and the names after it take the following codes, so "221
    // /Idotaccent /Scedilla" covers 221 and 222.
    EXPECT_EQ(CodePageDifferences(1252),
              "[ 128 /Euro 142 /Zcaron 149 /bullet 153 /trademark 158 /zcaron 160 /space ]");
    EXPECT_EQ(CodePageDifferences(1254),
              "[ 128 /Euro 149 /bullet 153 /trademark 160 /space 208 /Gbreve 221 /Idotaccent "
              "/Scedilla 240 /gbreve 253 /dotlessi /scedilla ]");
    EXPECT_EQ(CodePageDifferences(1258),
              "[ 128 /Euro 149 /bullet 153 /trademark 160 /space 195 /Abreve 204 /gravecomb 208 "
              "/Dcroat 210 /hookabovecomb 213 /Ohorn 221 /Uhorn /tildecomb 227 /abreve 236 "
              "/acutecomb 240 /dcroat 242 /dotbelowcomb 245 /ohorn 253 /uhorn /dong ]");
    // These code pages give no differences at all.
    for (int none : {932, 936, 949, 950, 1361, 0})
        EXPECT_TRUE(CodePageDifferences(none).empty()) << none;
    TPDFStructure store;
    struct Case {
        int codePage;
        std::size_t names;
        int first, last;
    } cases[] = {{437, 128, 128, 255}, {850, 128, 128, 255},  {1250, 128, 128, 255},
                 {874, 87, 161, 247},  {1256, 111, 128, 238}, {1251, 99, 128, 255}};
    for (const auto& c : cases) {
        // The text must decode to an array; ReadDifferences then expands it into one entry per
        // name with its code.
        auto* array = dynamic_cast<TPDFArray*>(store.Decode(CodePageDifferences(c.codePage)));
        ASSERT_NE(array, nullptr) << c.codePage;
        const auto entries = ReadDifferences(array);
        EXPECT_EQ(entries.size(), c.names) << c.codePage;
        EXPECT_EQ(entries.front().Code, c.first) << c.codePage;
        EXPECT_EQ(entries.back().Code, c.last) << c.codePage;
        for (const auto& e : entries)
            EXPECT_NE(GlyphUnicode(e.Name), 0) << c.codePage << " " << e.Name;
    }
}

TEST(CodePageTables, CyrillicAndHebrewUseAfiiNames) {
    // Cyrillic and Hebrew tables are written with afii glyph names and are checked here by
    // substring.
    EXPECT_NE(CodePageDifferences(1251).find("/afii10104 /afii10017 /afii10018"),
              std::string_view::npos);
    EXPECT_NE(CodePageDifferences(1255).find("/afii57664"), std::string_view::npos);
}

TEST(EncodingMap, WinAnsiMacRomanAndDifferences) {
    TTolvanePDFLibraryCMap map;
    // Each call rebuilds the map; the entries of the earlier call are gone afterwards.
    BuildEncodingMap(map, "WinAnsiEncoding", {});
    EXPECT_EQ(map.GetMappingToByteArray(0x20AC), "\x80");
    EXPECT_EQ(map.GetMappingToByteArray(u'A'), "A");
    EXPECT_FALSE(map.ContainsCode(0x0100));
    BuildEncodingMap(map, "MacRomanEncoding", {});
    EXPECT_EQ(map.GetMappingToByteArray(0x00C4), "\x80");
    // The differences override the base encoding: 0x80 now stands for U+0410, so the Euro sign has
    // no code and comes back empty.
    BuildEncodingMap(map, "WinAnsiEncoding", {{0x80, "afii10017"}, {0x81, "C65"}});
    EXPECT_EQ(map.GetMappingToByteArray(0x0410), "\x80");
    EXPECT_EQ(map.GetMappingToByteArray(0x20AC), "");
    EXPECT_EQ(map.GetMappingToByteArray(u'A'), "\x81"); // the later mapping wins
    // One codespace range, 0x20 to 0xFF, whatever encoding was built.
    ASSERT_EQ(map.CodespaceRanges().size(), 1u);
    EXPECT_EQ(map.CodespaceRanges()[0].Low, 0x20u);
    EXPECT_EQ(map.CodespaceRanges()[0].High, 0xFFu);
}

TEST(CodePageToUnicode, OneBfcharEntryPerDifference) {
    const std::string cmap = CodePageToUnicodeCMap({{0x80, "Euro"}, {0xA0, "space"}});
    // One bfchar line per difference, with two hex digits for the code and four for the character,
    // and CRLF line ends.
    EXPECT_NE(cmap.find("endcodespacerange\r\n2 beginbfchar\r\n<80> <20AC>\r\n<A0> <0020>\r\n\r\n"
                        "endbfchar\r\nendcmap\r\n"),
              std::string::npos)
        << cmap;
}

// Judged by poppler: a simple font's codes read through the map give the characters the
// Adobe Glyph List names (Euro U+20AC, Adieresis U+00C4), whatever its base encoding says.
TEST(CodePageToUnicode, PopplerReadsTheNamedCharacters) {
    if (!zembrask::test::HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler missing";
    const std::string cmap =
        CodePageToUnicodeCMap({{0x80, "Euro"}, {0xA0, "space"}, {0xC4, "Adieresis"}});
    // Every code from 0 to 255 gets a width of 600, so the font dictionary is complete.
    std::string widths;
    for (int i = 0; i < 256; ++i)
        widths += " 600";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                             "/FirstChar 0 /LastChar 255 /Widths [" +
                             widths + " ]";
    // The codes 80 A0 C4 80 give Euro, space, Adieresis and Euro again.
    EXPECT_EQ(test_text::PopplerTextOf(font, cmap, "80A0C480"), "\u20AC \u00C4\u20AC");
}

TEST(WidthLookup, SortsOnFirstSearchAndMissesAreZero) {
    TOrvenPDFWidthLookup lookup;
    lookup.AddWidth(0x42, 700);
    lookup.AddWidth(0x41, 600);
    // Entries added in any order are found, and a code that was never added gives 0.
    EXPECT_EQ(lookup.GetWidth(0x41), 600);
    EXPECT_EQ(lookup.GetWidth(0x42), 700);
    EXPECT_EQ(lookup.GetWidth(0x43), 0);
    for (int i = 0; i < 3000; ++i)
        lookup.AddWidth(static_cast<std::uint16_t>(0x5000 - i), i);
    // This 0 is a real entry, not a miss: i = 0 was added at code 0x5000.
    EXPECT_EQ(lookup.GetWidth(0x5000), 0);
    EXPECT_EQ(lookup.GetWidth(0x5000 - 2999), 2999);
    // Entries added after a lookup are found too, and earlier ones survive.
    EXPECT_EQ(lookup.GetWidth(0x41), 600);
}

TEST(StandardFonts, DictionaryAndMetrics) {
    TOrvenPDF pdf;
    // Valid IDs run 0 to 13; out-of-range ones return 0 and add no font.
    EXPECT_EQ(pdf.AddStandardFont(14), 0);
    EXPECT_EQ(pdf.AddStandardFont(-1), 0);
    struct Case {
        int id;
        const char* baseFont;
        bool encoding;
        char16_t ch;
        int width;
    } cases[] = {{4, "Helvetica", true, u'A', 667},        {0, "Courier", true, 0x20AC, 600},
                 {9, "Times-Bold", true, u'W', 1000},      {12, "Symbol", false, 0x03B1, 631},
                 {13, "ZapfDingbats", false, 0x0021, 974}, {4, "Helvetica", true, 0x00A0, 278}};
    for (const auto& c : cases) {
        ASSERT_GT(pdf.AddStandardFont(c.id), 0) << c.id;
        TPDFFont& font = *pdf.SelectedFont();
        EXPECT_EQ(font.FFontName, c.baseFont);
        // Standard fonts carry no /Widths; their widths come from the font's own metric tables.
        EXPECT_EQ(font.FFontDict->Output().find("/Widths"), std::string::npos);
        // Only Symbol and ZapfDingbats lack an Encoding entry.
        EXPECT_EQ(font.FFontDict->FindValueByKeyName("Encoding") != nullptr, c.encoding);
        EXPECT_EQ(font.CharWidth(c.ch), c.width) << c.baseFont;
        EXPECT_EQ(font.FHeight, 1000);
    }
    // Each of the six cases adds a font, including the second use of ID 4; the two refused IDs add
    // none.
    EXPECT_EQ(pdf.FontCount(), 6);
}

TEST(TrueTypeFonts, DictionariesForCodePagesAndPlainNames) {
    TOrvenPDF pdf;
    ASSERT_GT(pdf.AddTrueTypeFont(u"Arial [Bold] {1250}", 0), 0);
    TPDFFont* font = pdf.SelectedFont();
    EXPECT_EQ(font->FFontName, "Arial [Bold] {1250}");
    EXPECT_EQ(font->FFontType, TPDFFontType::ftTrueTypeRef);
    EXPECT_EQ(font->FFontDict->StringValue("BaseFont"), "Arial,Bold");
    auto* encoding = font->FFontDict->Find<TPDFDictionary>("Encoding");
    ASSERT_NE(encoding, nullptr);
    EXPECT_EQ(encoding->StringValue("BaseEncoding"), "WinAnsiEncoding");
    ASSERT_NE(encoding->Find<TPDFArray>("Differences"), nullptr);
    auto* toUnicode = font->FFontDict->Find<TPDFStream>("ToUnicode");
    ASSERT_NE(toUnicode, nullptr);
    // Code page 1250 has 128 differences, one bfchar line for each.
    EXPECT_NE(toUnicode->Data().find("128 beginbfchar"), std::string::npos);
    // Keys in their order, ToUnicode just before Encoding.
    const std::string out = font->FFontDict->Output();
    EXPECT_LT(out.find("/BaseFont"), out.find("/ToUnicode"));
    EXPECT_LT(out.find("/ToUnicode"), out.find("/Encoding"));
    EXPECT_LT(out.find("/Encoding"), out.find("/FirstChar"));
    EXPECT_LT(out.find("/Widths"), out.find("/FontDescriptor"));
    // Ž and ť map to 0x8E and 0x9D through the differences, while 'A' keeps its ASCII byte.
    EXPECT_EQ(font->GetCharacterCodes(u"\u017D\u0165A"), "\x8E\x9D"
                                                         "A");
    EXPECT_GT(font->CharWidth(0x0165), 0);

    ASSERT_GT(pdf.AddTrueTypeFont(u"Times New Roman", 0), 0);
    font = pdf.SelectedFont();
    // Without a code page the encoding is the plain name WinAnsiEncoding, with no differences and
    // no ToUnicode.
    EXPECT_EQ(font->FFontDict->StringValue("BaseFont"), "TimesNewRoman");
    EXPECT_EQ(font->FFontDict->StringValue("Encoding"), "WinAnsiEncoding");
    EXPECT_EQ(font->FFontDict->FindValueByKeyName("ToUnicode"), nullptr);

    ASSERT_GT(pdf.AddTrueTypeFont(u"Arial {932}", 0), 0);
    font = pdf.SelectedFont();
    encoding = font->FFontDict->Find<TPDFDictionary>("Encoding");
    ASSERT_NE(encoding, nullptr);
    // Code page 932 has an empty differences table, so the Encoding dictionary holds two entries
    // and no ToUnicode is made.
    EXPECT_EQ(encoding->GetCount(), 2u);
    EXPECT_EQ(font->FFontDict->FindValueByKeyName("ToUnicode"), nullptr);
}

TEST(TrueTypeFonts, DescriptorEntriesInOrder) {
    TOrvenPDF pdf;
    ASSERT_GT(pdf.AddTrueTypeFont(u"DejaVu Sans Mono", 1), 0);
    TPDFFont* font = pdf.SelectedFont();
    EXPECT_EQ(font->FFontType, TPDFFontType::ftTrueTypeEmbed);
    auto* descriptor = font->FFontDict->Find<TPDFDictionary>("FontDescriptor");
    ASSERT_NE(descriptor, nullptr);
    const char* keys[] = {"Type",     "FontName",    "FontBBox",  "Flags",  "MissingWidth",
                          "StemV",    "ItalicAngle", "CapHeight", "Ascent", "Descent",
                          "MaxWidth", "AvgWidth",    "FontFile2"};
    // Exactly these 13 keys, in this order.
    ASSERT_EQ(descriptor->GetCount(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(descriptor->Entries[i].Key->Value(), keys[i]);
    EXPECT_EQ(descriptor->IntValue("Flags", 0), 33); // nonsymbolic, fixed pitch
    EXPECT_EQ(descriptor->IntValue("MissingWidth", 0), 750);
    // The defaults differ (0 and 1), so a missing key cannot make the two look equal.
    EXPECT_EQ(descriptor->IntValue("CapHeight", 0), descriptor->IntValue("Ascent", 1));
    EXPECT_LT(descriptor->IntValue("Descent", 0), 0);
    auto* file = descriptor->Find<TPDFStream>("FontFile2");
    ASSERT_NE(file, nullptr);
    // Length1 must equal the stored font data size.
    EXPECT_EQ(file->Dictionary()->IntValue("Length1", 0),
              static_cast<std::int64_t>(file->Data().size()));
}

TEST(TrueTypeFonts, EachAddMakesANewFont) {
    TOrvenPDF pdf;
    const auto a = pdf.AddTrueTypeFont(u"Liberation Sans", 0);
    const auto b = pdf.AddTrueTypeFont(u"Liberation Sans", 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(pdf.FontCount(), 2);
    // GetFontID counts from 1; a position past the two fonts gives 0.
    EXPECT_EQ(pdf.GetFontID(1), a);
    EXPECT_EQ(pdf.GetFontID(3), 0);
    // A font of another document cannot be selected here.
    pdf.NewDocument();
    // After NewDocument, an ID from the old document and an ID that never existed are both refused
    // with 0.
    EXPECT_EQ(pdf.SelectFont(a), 0);
    EXPECT_EQ(pdf.SelectFont(12345), 0);
}

TEST(FontEncoding, SetFontEncodingResults) {
    TOrvenPDF pdf;
    EXPECT_EQ(pdf.SetFontEncoding(2), 0); // no font yet
    pdf.AddStandardFont(4);
    TPDFFont* font = pdf.SelectedFont();
    // Encodings 0, 1, 2, 4 and 5 are accepted; 3 and 9 are refused.
    const std::pair<int, int> results[] = {{1, 1}, {2, 1}, {4, 1}, {0, 1}, {5, 1}, {3, 0}, {9, 0}};
    for (auto [encoding, result] : results)
        EXPECT_EQ(pdf.SetFontEncoding(encoding), result) << encoding;
    // The last accepted value in the loop is 5, which leaves the dictionary without an Encoding
    // key.
    EXPECT_EQ(font->FFontDict->FindValueByKeyName("Encoding"), nullptr);
    pdf.SetFontEncoding(1);
    EXPECT_EQ(font->FFontDict->StringValue("Encoding"), "MacRomanEncoding");
    // Setting an encoding again appends the Encoding key as the last entry.
    EXPECT_EQ(font->FFontDict->Entries.back().Key->Value(), "Encoding");
    // With MacRoman, Ä is written as byte 0x80.
    EXPECT_EQ(font->GetCharacterCodes(u"\u00C4"), "\x80");
}

} // namespace
