/*
 * Checks subset TrueType CID fonts and the predefined Asian CID fonts, from the dictionaries a
 * font builds to what poppler and qpdf make of a saved page. FontPage makes a blank document; a
 * TPDFFont is created on its structure under the resource name /F1, built by
 * NewSubsettedTrueTypeFont or NewCJKFont, then registered and shown with Show before Save. Show
 * writes each character as its two-byte code in hex, the same codes GetCharacterCodes gives. Some
 * tests walk the object tree through Deref and NumberOf, others count dark pixels of a rendered
 * page with InkOf.
 */
#include "codecs/truetype_tables.h"
#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"
#include "pdfengine/pdf_structure.h"
#include "pdfengine/pdf_text.h"
#include "support/test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::pdf {
namespace {

using test::HaveTool;
using test::Quote;

// A TrueType collection with Chinese, Japanese and Korean glyphs, from the install script.
constexpr const char* kAsianFace = "WenQuanYi Zen Hei";

// Four hex digits per UTF-16 unit, the two-byte codes these fonts use, e.g. u"BA" gives
// "00420041".
std::string Hex(std::u16string_view text) {
    std::string out;
    char buf[8];
    for (char16_t c : text) {
        std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
        out += buf;
    }
    return out;
}

// One Letter page showing each text on a line of its own in the font, under the resource
// name /F1.
class FontPage {
public:
    FontPage() { doc.CreateBlank(); }

    TPDFStructure& Store() { return *doc.FStructure; }
    // Creating the object does not add the font to the page; one of the New... calls must fill it
    // before Show.
    TPDFFont MakeFont() { return TPDFFont(doc.FStructure.get(), "F1", false); }

    void Show(const TPDFFont& font, const std::vector<std::u16string>& lines) {
        auto& painter = DocumentPainter(doc);
        // The page resource points at the font's object, so Show needs the font built first, or
        // FIndRef is unset.
        RegisterPageResource(doc, "Font", "F1",
                             Store().NewIndirectRef(font.FIndRef->ObjNum, font.FIndRef->GenNum));
        double y = 700;
        for (const auto& line : lines) {
            // 36-point text at x 72, one line every 60 units from 700 down: 700, 640, 580 for
            // three lines.
            painter.AddLine("BT /F1 36 Tf 72 " + std::to_string(int(y)) + " Td <" + Hex(line) +
                            "> Tj ET");
            y -= 60;
        }
        painter.Publish();
    }

    std::filesystem::path Save(const std::string& name) {
        auto path = dir / name;
        // A failed save is recorded but the path is still returned, and the tools then run on
        // whatever is there.
        EXPECT_TRUE(doc.SaveToFile(path));
        return path;
    }

    TPDFDocument doc;
    test::TempDir dir;
};

// The words of pdffonts' line for the font whose name contains needle.
std::vector<std::string> FontLine(const std::string& pdffonts, const std::string& needle) {
    std::istringstream lines(pdffonts);
    for (std::string line; std::getline(lines, line);) {
        // The first line containing the needle wins; none gives an empty vector.
        if (line.find(needle) == std::string::npos)
            continue;
        std::istringstream words(line);
        std::vector<std::string> out;
        for (std::string w; words >> w;)
            out.push_back(w);
        return out;
    }
    return {};
}

// Embedded, subset and ToUnicode flags of a pdffonts line (the three words before the
// object number and generation).
std::string Flags(const std::vector<std::string>& line) {
    // Fewer than five words cannot hold the three flags and the two object numbers, so "?" is
    // returned and the comparison fails.
    if (line.size() < 5)
        return "?";
    const auto n = line.size();
    return line[n - 5] + " " + line[n - 4] + " " + line[n - 3];
}

bool HasSubsetTag(const std::string& name) {
    // A subset tag is six uppercase ASCII letters followed by '+', as in "ABCDEF+Name".
    if (name.size() < 7 || name[6] != '+')
        return false;
    for (int i = 0; i < 6; ++i)
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    return true;
}

TPDFObject* Deref(TPDFObject* obj) {
    auto* ref = dynamic_cast<TPDFIndRef*>(obj);
    // Follows an indirect reference to its object; anything else comes back as is.
    return ref ? ref->Obj() : obj;
}
std::int32_t NumberOf(TPDFDictionary* d, std::string_view key) {
    // The value must be an indirect reference; otherwise the test fails and -1 is returned, which
    // breaks any number order built from it.
    auto* ref = dynamic_cast<TPDFIndRef*>(d->FindValueByKeyName(key, false));
    EXPECT_TRUE(ref) << key;
    return ref ? ref->ObjNum : -1;
}

// Dark pixels of a page rendered at 36 dpi.
int InkOf(const std::filesystem::path& pdf) {
    auto page = test::RenderPage(pdf, 1, 36);
    int ink = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            ink += page.at(x, y)[0] < 128 ? 1 : 0;
    return ink;
}

TEST(SubsetFont, ChineseJapaneseKoreanThroughRealReaders) {
    if (!HaveTool("qpdf") || !HaveTool("pdffonts") || !HaveTool("pdftotext"))
        GTEST_SKIP() << "qpdf or poppler missing";
    const std::vector<std::u16string> lines{u"中文字体测试", u"日本語のテキスト", u"한국어 텍스트"};
    // The font is subset to the characters of all three lines together.
    std::u16string all;
    for (const auto& l : lines)
        all += l;
    FontPage page;
    auto font = page.MakeFont();
    ASSERT_TRUE(font.NewSubsettedTrueTypeFont(kAsianFace, all, 0));
    page.Show(font, lines);
    auto pdf = page.Save("cjk.pdf");

    auto check = test::Run("qpdf --check " + Quote(pdf));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto fonts = test::Run("pdffonts " + Quote(pdf));
    // Only the subset font's name has "+" before the face name.
    const auto line = FontLine(fonts.output, "+WenQuanYi");
    ASSERT_FALSE(line.empty()) << fonts.output;
    EXPECT_TRUE(HasSubsetTag(line[0])) << fonts.output;
    // The run of spaces matches pdffonts' column padding between type and encoding.
    EXPECT_NE(fonts.output.find("CID TrueType      Identity-H"), std::string::npos) << fonts.output;
    // Embedded, subset and ToUnicode must all be yes.
    EXPECT_EQ(Flags(line), "yes yes yes") << fonts.output;
    auto text = test::Run("pdftotext -enc UTF-8 " + Quote(pdf) + " -");
    for (const auto& l : lines)
        EXPECT_NE(text.output.find(Utf16ToUtf8(l)), std::string::npos) << text.output;

    FontPage blank;
    blank.Show(font, {});
    // A page showing no lines is the baseline; the text must add more than 500 dark pixels.
    EXPECT_GT(InkOf(pdf), InkOf(blank.Save("blank.pdf")) + 500);
}

TEST(SubsetFont, GlyphsDifferFromCharacterToCharacter) {
    // A missing glyph renders as the same box whatever the character; real glyphs differ.
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler missing";
    std::vector<int> inks;
    for (std::u16string text : {u"一", u"龍", u"ㅡ"}) {
        // A new page and font for each character, each subset to that one character and shown
        // three times in a row.
        FontPage page;
        auto font = page.MakeFont();
        ASSERT_TRUE(font.NewSubsettedTrueTypeFont(kAsianFace, text, 0));
        page.Show(font, {text + text + text});
        inks.push_back(InkOf(page.Save("one.pdf")));
    }
    EXPECT_GT(inks[1], inks[0] * 2);
    EXPECT_NE(inks[0], inks[2]);
}

TEST(SubsetFont, BaseFontIsTagPlusTheFontNameAsGiven) {
    FontPage page;
    auto font = page.MakeFont();
    ASSERT_TRUE(font.NewSubsettedTrueTypeFont("Arial [Bold]", u"AB", 0));
    // The tag, a '+', and the face name exactly as given, brackets included.
    EXPECT_TRUE(HasSubsetTag(font.FFontName) && font.FFontName.substr(7) == "Arial [Bold]")
        << font.FFontName;
    EXPECT_EQ(font.FFontType, TPDFFontType::ftTrueTypeCID);
    const std::string tag = font.FFontName.substr(0, 6);
    page.Show(font, {u"AB"});
    const std::string bytes = test::ReadText(page.Save("arial.pdf"));
    // In the saved file the name object escapes the space and brackets as #20, #5B and #5D.
    EXPECT_NE(bytes.find("/BaseFont /" + tag + "+Arial#20#5BBold#5D"), std::string::npos);
    // Arial's bold widths, through its metric-compatible substitute.
    EXPECT_EQ(font.CharWidth(u'A'), 722);
    EXPECT_EQ(font.CharWidth(u'B'), 722);
    // Two bytes per character, high byte first, in the order of the text and not sorted.
    EXPECT_EQ(font.GetCharacterCodes(u"BA"), std::string("\x00\x42\x00\x41", 4));
}

TEST(SubsetFont, UnknownFaceUsesTheSubstituteUnderTheRequestedName) {
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler missing";
    FontPage page;
    auto font = page.MakeFont();
    // A face that is not found still succeeds, keeping the requested name with its code page
    // suffix.
    ASSERT_TRUE(font.NewSubsettedTrueTypeFont("Zembrask Unknown Face {1251}", u"Hello", 0));
    EXPECT_TRUE(font.FFontName.ends_with("+Zembrask Unknown Face {1251}"));
    page.Show(font, {u"Hello"});
    auto pdf = page.Save("unknown.pdf");
    EXPECT_NE(test::Run("pdftotext " + Quote(pdf) + " -").output.find("Hello"), std::string::npos);
    // The braces and spaces of the name are written as #7B, #7D and #20.
    EXPECT_NE(test::ReadText(pdf).find("+Zembrask#20Unknown#20Face#20#7B1251#7D"),
              std::string::npos);
}

TEST(SubsetFont, ObjectsInTheirOrderAndTheGlyphMapOfTheSubset) {
    FontPage page;
    auto font = page.MakeFont();
    // The distinct characters are A (65), z (122) and U+0416 (1046); the second A adds nothing.
    ASSERT_TRUE(font.NewSubsettedTrueTypeFont("DejaVu Sans", u"zA\u0416A", 0));
    auto* type0 = font.FFontDict;
    auto* descendants =
        dynamic_cast<TPDFArray*>(type0->FindValueByKeyName("DescendantFonts", false));
    ASSERT_TRUE(descendants);
    auto* cidFont = dynamic_cast<TPDFDictionary*>(Deref(descendants->Items[0]));
    ASSERT_TRUE(cidFont);
    auto* descriptor =
        dynamic_cast<TPDFDictionary*>(Deref(cidFont->FindValueByKeyName("FontDescriptor", false)));
    ASSERT_TRUE(descriptor);
    const std::vector<std::int32_t> order{NumberOf(type0, "ToUnicode"),
                                          NumberOf(cidFont, "CIDToGIDMap"),
                                          NumberOf(cidFont, "FontDescriptor"),
                                          NumberOf(descriptor, "FontFile2"),
                                          dynamic_cast<TPDFIndRef*>(descendants->Items[0])->ObjNum,
                                          font.FIndRef->ObjNum};
    // The six objects must have consecutive numbers in the order listed, ToUnicode first and the
    // Type0 font last.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i], order[i - 1] + 1) << i;
    EXPECT_EQ(cidFont->FindValueByKeyName("W", false)->Output(),
              "[ 65 [ 684 ] 122 [ 525 ] 1046 [ 1077 ] ]");

    auto* file =
        dynamic_cast<TPDFStream*>(Deref(descriptor->FindValueByKeyName("FontFile2", false)));
    auto* gidMap =
        dynamic_cast<TPDFStream*>(Deref(cidFont->FindValueByKeyName("CIDToGIDMap", false)));
    ASSERT_TRUE(file && gidMap);
    const std::string fontData = file->GetDecodedStream();
    // Length1 must equal the decoded size of the font program.
    EXPECT_EQ(file->Dictionary()->FindValueByKeyName("Length1", false)->Output(),
              std::to_string(fontData.size()));
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(fontData.data()), fontData.size());
    // Reads the (3,1) cmap subtable of the embedded font program, which maps Unicode values to
    // glyph indexes.
    auto cmap = codecs::ReadCmap(bytes, 3, 1);
    ASSERT_TRUE(cmap);
    const std::string map = gidMap->GetDecodedStream();
    // Entries run from code 0 to the highest code, 0x416.
    ASSERT_EQ(map.size(), 2u * (0x416 + 1));
    // For each character kept in the subset font, its two bytes in the glyph map give the same
    // glyph, high byte first, and it is never glyph 0.
    for (auto [ch, glyph] : *cmap) {
        EXPECT_EQ(std::uint8_t(map[2 * ch]), glyph >> 8);
        EXPECT_EQ(std::uint8_t(map[2 * ch + 1]), glyph & 0xFF);
        EXPECT_NE(glyph, 0);
    }
    // Only the three distinct characters survive in the subset font's cmap.
    EXPECT_EQ(cmap->size(), 3u);
}

TEST(SubsetFont, RefusalsMakeNoObject) {
    struct Case {
        const char* what;
        const char* face;
        int options;
    } cases[] = {
        {"options below", "DejaVu Sans", -1},
        {"options above", "DejaVu Sans", 6},
        // Its outlines are CFF, which a TrueType font file cannot carry.
        {"CFF outlines", "Noto Sans CJK SC", 0},
    };
    for (const auto& c : cases) {
        FontPage page;
        // A refusal must leave the object count, the highest object number and FIndRef untouched.
        const auto before = page.Store().ObjectCount();
        const auto maxObj = page.doc.MaxObjNum();
        auto font = page.MakeFont();
        EXPECT_FALSE(font.NewSubsettedTrueTypeFont(c.face, u"AB", c.options)) << c.what;
        EXPECT_EQ(page.Store().ObjectCount(), before) << c.what;
        EXPECT_EQ(page.doc.MaxObjNum(), maxObj) << c.what;
        EXPECT_EQ(font.FIndRef, nullptr) << c.what;
    }
}

TEST(SubsetFont, UpdatableOptionsAreRecorded) {
    struct Case {
        int options;
        bool canUpdate, autoUpdate;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false},
                 {3, true, false},  {4, true, true},   {5, true, true}};
    for (const auto& c : cases) {
        FontPage page;
        auto font = page.MakeFont();
        ASSERT_TRUE(font.NewSubsettedTrueTypeFont("DejaVu Sans", u"abca", c.options));
        EXPECT_EQ(font.FCanUpdate, c.canUpdate) << c.options;
        EXPECT_EQ(font.FAutoUpdate, c.autoUpdate) << c.options;
        // The characters are kept sorted without duplicates ("abca" gives "abc"), and only when
        // updates are allowed.
        EXPECT_EQ(font.FCurrentSubsetChars, c.canUpdate ? u"abc" : u"") << c.options;
    }
}

TEST(AsianFont, DictionariesOfEachID) {
    struct Case {
        int id;
        const char* baseFont;
        const char* cidBaseFont;
        int stemV;
    } cases[] = {
        {1, "HeiseiKakuGo-W5-UniJIS-UCS2-H", "HeiseiKakuGo-W5", 80},
        {2, "HeiseiKakuGo-W5-UniJIS-UCS2-H,Bold", "HeiseiKakuGo-W5,Bold", 140},
        {3, "HeiseiKakuGo-W5-UniJIS-UCS2-H,BoldItalic", "HeiseiKakuGo-W5,BoldItalic", 140},
        {4, "HeiseiKakuGo-W5-UniJIS-UCS2-H,Italic", "HeiseiKakuGo-W5,Italic", 80},
        {5, "HYGoThic-Medium-UniKS-UCS2-H", "HYGoThic-Medium", 80},
        {6, "HYGoThic-Medium-UniKS-UCS2-H,Bold", "HYGoThic-Medium,Bold", 140},
        {8, "HYGoThic-Medium-UniKS-UCS2-H,Italic", "HYGoThic-Medium,Italic", 80},
    };
    for (const auto& c : cases) {
        FontPage page;
        auto font = page.MakeFont();
        ASSERT_TRUE(font.NewCJKFont(c.id)) << c.id;
        EXPECT_EQ(font.FFontType, TPDFFontType::ftCJK);
        EXPECT_EQ(font.FFontDict->FindValueByKeyName("BaseFont", false)->Output(),
                  std::string("/") + c.baseFont);
        auto* d =
            dynamic_cast<TPDFArray*>(font.FFontDict->FindValueByKeyName("DescendantFonts", false));
        auto* cid = dynamic_cast<TPDFDictionary*>(Deref(d->Items[0]));
        EXPECT_EQ(cid->FindValueByKeyName("BaseFont", false)->Output(),
                  std::string("/") + c.cidBaseFont);
        auto* desc =
            dynamic_cast<TPDFDictionary*>(Deref(cid->FindValueByKeyName("FontDescriptor", false)));
        EXPECT_EQ(desc->FindValueByKeyName("StemV", false)->Output(), std::to_string(c.stemV));
        // The descendant CID font takes the object number right after the Type0 font.
        EXPECT_EQ(font.FIndRef->ObjNum + 1, dynamic_cast<TPDFIndRef*>(d->Items[0])->ObjNum);
        EXPECT_EQ(font.FAscent, 880);
        EXPECT_EQ(font.FDescent, -120);
        EXPECT_EQ(font.CharWidth(u'A'), 500);
        EXPECT_EQ(font.CharWidth(u'中'), 1000);
        // The codes are the two-byte Unicode values, high byte first: U+4E2D gives 4E 2D and 'A'
        // gives 00 41.
        EXPECT_EQ(font.GetCharacterCodes(u"中A"), std::string("\x4E\x2D\x00\x41", 4));
    }
    // Refused IDs make no object and use up no object number.
    for (int id : {0, 9, -1}) {
        FontPage page;
        const auto maxObj = page.doc.MaxObjNum();
        auto font = page.MakeFont();
        EXPECT_FALSE(font.NewCJKFont(id)) << id;
        EXPECT_EQ(page.doc.MaxObjNum(), maxObj) << id;
    }
}

TEST(AsianFont, JapaneseAndKoreanTextReadBack) {
    if (!HaveTool("qpdf") || !HaveTool("pdffonts") || !HaveTool("pdftotext"))
        GTEST_SKIP() << "qpdf or poppler missing";
    for (auto [id, text] : {std::pair{1, u"日本語のテキスト"}, std::pair{5, u"한국어 텍스트"}}) {
        FontPage page;
        auto font = page.MakeFont();
        ASSERT_TRUE(font.NewCJKFont(id));
        page.Show(font, {text});
        auto pdf = page.Save("asian.pdf");
        auto check = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        auto fonts = test::Run("pdffonts " + Quote(pdf));
        const auto line = FontLine(fonts.output, id == 1 ? "HeiseiKakuGo" : "HYGoThic");
        EXPECT_NE(fonts.output.find("CID Type 0"), std::string::npos) << fonts.output;
        // These fonts are not embedded, not subset and carry no ToUnicode map, yet the text must
        // still come back through pdftotext.
        EXPECT_EQ(Flags(line), "no no no") << fonts.output;
        auto out = test::Run("pdftotext -enc UTF-8 " + Quote(pdf) + " -");
        EXPECT_NE(out.output.find(Utf16ToUtf8(text)), std::string::npos) << out.output;
    }
}

} // namespace
} // namespace zembrask::pdf
