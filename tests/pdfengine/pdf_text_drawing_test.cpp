// Text drawing as written into the content stream, byte for byte.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_painter.h"

#include <gtest/gtest.h>
#include <string>

using namespace zembrask::pdf;

namespace {

// Tests drive TOrvenPDF and read the selected document's painter buffer. FontResource is the
// selected font's resource name, or empty when no font is selected.
struct TextFixture : ::testing::Test {
    TOrvenPDF pdf;
    std::string Content() { return DocumentPainter(pdf.SelectedDoc()).Buffer(); }
    std::string FontResource() {
        return pdf.SelectedFont() ? pdf.SelectedFont()->FName : std::string();
    }
    TPDFPainter& Painter() { return DocumentPainter(pdf.SelectedDoc()); }
};

TEST_F(TextFixture, WatermarkLineAtFortyFiveDegrees) {
    ASSERT_GT(pdf.AddStandardFont(4), 0);
    pdf.SetTextUnderline(1);
    pdf.SetTextSize(36);
    pdf.SetTextColor(1, 0, 0);
    // Transparency creates a graphics state named in FTransparencyList, and its gs line comes
    // first.
    ASSERT_EQ(pdf.SetTransparency(50), 1);
    // The text is drawn under a rotation about 100, 200. The inverse rotation and a translation
    // back then undo it, as the last two cm lines show.
    ASSERT_EQ(pdf.DrawRotatedText(100, 200, 45, u"Zembrask"), 1);
    const std::string content = Content();
    const std::string gs = "/" + Painter().FTransparencyList.at(0).Name + " gs\n";
    ASSERT_TRUE(content.starts_with(gs)) << content;
    // Helvetica: Z e m b r a s k = 4445 thousandths, at 36 points 160.02 wide.
    EXPECT_EQ(content.substr(gs.size()),
              "0.70710678 0.70710678 -0.70710678 0.70710678  100 200 cm\n"
              "0 Tr\n/" +
                  FontResource() +
                  " 36 Tf\n"
                  "1 0 0 rg\n100 Tz\n0 Ts\n0 Tw 0 Tc\n"
                  "BT\n1 0 0 1 0 0 Tm\n(Zembrask)Tj\nET\n"
                  "1 0 0 RG\n10 M 2.25 w 0 J 0 j\n[] 0 d\n0 -4.5 m 160.02 -4.5 l S\n"
                  "0.70710678 -0.70710678 0.70710678 0.70710678  0 0 cm\n"
                  "1 0 0 1 -100 -200 cm\n");
}

TEST_F(TextFixture, RotationMatrixAtThirtyDegrees) {
    pdf.DrawRotatedText(100, 200, 30, u"x");
    // Matrix values use eight decimals with trailing zeros dropped, so the cosine of 30 degrees
    // prints as 0.8660254.
    EXPECT_TRUE(Content().starts_with("0.8660254 0.5 -0.5 0.8660254  100 200 cm\n")) << Content();
}

TEST_F(TextFixture, TwoTextsShareOneTextObject) {
    pdf.AddStandardFont(0);
    pdf.DrawText(10, 20, u"a");
    pdf.DrawText(10, 40, u"b");
    // Default size 12 and black fill. The second DrawText only sets a new Tm inside the same BT
    // and ET.
    EXPECT_EQ(Content(), "0 Tr\n/" + FontResource() +
                             " 12 Tf\n0 0 0 rg\n100 Tz\n0 Ts\n0 Tw 0 Tc\n"
                             "BT\n1 0 0 1 10 20 Tm\n(a)Tj\n1 0 0 1 10 40 Tm\n(b)Tj\nET\n");
}

TEST_F(TextFixture, SomethingDrawnBetweenTextsEndsTheTextObject) {
    pdf.DrawText(10, 20, u"a");
    // The line closes the open text object, so a second BT follows.
    pdf.DrawLine(0, 0, 1, 1);
    pdf.DrawText(10, 40, u"b");
    const std::string c = Content();
    EXPECT_NE(c.find("BT\n"), c.rfind("BT\n")) << c;
    EXPECT_NE(c.find("(a)Tj\nET\n"), std::string::npos) << c;
}

TEST_F(TextFixture, StringEscapes) {
    pdf.AddStandardFont(4);
    // Parentheses and the backslash are escaped inside the literal string.
    pdf.DrawText(0, 0, u"a(b\\c)");
    EXPECT_NE(Content().find("(a\\(b\\\\c\\))Tj\n"), std::string::npos) << Content();
}

TEST_F(TextFixture, ControlBytesAreEscapedOthersWrittenAsTheyAre) {
    // A font whose CMap maps each code 0 to 255 to the same single byte, so the escaping of each
    // byte can be seen directly.
    TPDFFont font(pdf.SelectedDoc().FStructure.get(), "F1", false);
    for (std::uint32_t c = 0; c < 256; ++c)
        font.FEncodingCMap.AddMapping(2, c, std::string(1, static_cast<char>(c)));
    Painter().SelectFont(&font, 10);
    Painter().DrawWideText(std::u16string_view(u"\b\t\n\f\r\u0000\u00FF", 7), 0, 0);
    // Backspace, tab, newline, form feed and carriage return become backslash escapes, while NUL
    // and 0xFF are written raw. The explicit length keeps the NUL inside the search string.
    EXPECT_NE(Content().find(std::string("(\\b\\t\\n\\f\\r\0\xFF)Tj\n", 17)), std::string::npos);
}

TEST_F(TextFixture, TwoByteCodeWithParenthesisLowByte) {
    TPDFFont font(pdf.SelectedDoc().FStructure.get(), "F1", false);
    font.FFontType = TPDFFontType::ftTrueTypeCID;
    // Two-byte codespace: each character becomes two bytes, and a ')' low byte still needs
    // escaping.
    font.FEncodingCMap.AddCodespaceRange(0, 0xFFFF, 2);
    font.FEncodingCMap.AddMapping(2, u')', std::string("\0)", 2));
    font.FEncodingCMap.AddMapping(2, u' ', std::string("\0 ", 2));
    Painter().SelectFont(&font, 10);
    Painter().DrawWideText(u")", 0, 0);
    EXPECT_NE(Content().find(std::string("(\0\\))Tj\n", 7)), std::string::npos);
    // Word spacing on a two-byte font: a gap after each two-byte blank.
    Painter().SetTextSpacing(2, 0);
    Painter().DrawWideText(u") )", 0, 0);
    // Word spacing 2 at size 10 appears as -200 in the TJ array, that is 2 / 10 * 1000
    // thousandths, made negative to widen the gap.
    EXPECT_NE(Content().find(std::string("[(\0\\)\0 )-200(\0\\))]TJ\n", 20)), std::string::npos);
}

TEST_F(TextFixture, SizeRules) {
    pdf.AddStandardFont(4);
    pdf.SetTextSize(20);
    EXPECT_EQ(pdf.GetTextSize(), 20);
    pdf.SelectFont(pdf.GetFontID(1));
    // Selecting another font resets the size to 12, and zero or negative sizes are raised to 1.
    EXPECT_EQ(pdf.GetTextSize(), 12);
    for (double size : {0.0, -5.0}) {
        pdf.SetTextSize(size);
        EXPECT_EQ(pdf.GetTextSize(), 1) << size;
    }
}

TEST_F(TextFixture, ResultsAndNothingWrittenForRefusedCalls) {
    struct Case {
        double angle;
        const char16_t* text;
        int drawText, drawRotated;
    } cases[] = {{-10, u"x", 1, 0}, {360.5, u"x", 1, 0}, {10, u"", 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(pdf.DrawRotatedText(1, 1, c.angle, c.text), c.drawRotated) << c.angle;
        if (std::u16string_view(c.text).empty()) {
            EXPECT_EQ(pdf.DrawText(1, 1, c.text), c.drawText);
        }
    }
    // None of these calls writes anything, and an angle of exactly 360 is accepted.
    EXPECT_EQ(Content(), "");
    EXPECT_EQ(pdf.DrawRotatedText(1, 1, 360, u"x"), 1);
}

TEST_F(TextFixture, TopLeftOriginMeasuresFromTheTop) {
    pdf.SetOrigin(1);
    pdf.DrawText(10, 10, u"x");
    // With origin 1, y is measured from the top: 792 - 10 = 782.
    EXPECT_NE(Content().find("1 0 0 1 10 782 Tm\n"), std::string::npos) << Content();
}

TEST_F(TextFixture, ColourComponentsClamped) {
    // Components are clamped to the range 0 to 1. In the hex form, 0.5 becomes 80.
    pdf.SetTextColor(1.5, -0.2, 0.5);
    pdf.DrawText(0, 0, u"x");
    EXPECT_NE(Content().find("\n1 0 0.5 rg\n"), std::string::npos) << Content();
    EXPECT_EQ(Painter().HexColorLine, "#FF0080");
}

TEST_F(TextFixture, UnderlineStylesLieWhereTheyShould) {
    // Helvetica at 20: ascent 718 -> 14.36; "x" is 500 -> 10 wide.
    struct Case {
        int style;
        const char* lines;
    } cases[] = {
        {1, "0 97.5 m 10 97.5 l S\n"},
        {2, "0 97.5 m 10 97.5 l S\n0 95 m 10 95 l S\n"},
        {3, "0 106 m 10 106 l S\n"},
        {4, "0 116.86 m 10 116.86 l S\n"},
    };
    for (const auto& c : cases) {
        TOrvenPDF fresh;
        fresh.AddStandardFont(4);
        fresh.SetTextSize(20);
        fresh.SetTextUnderline(c.style);
        fresh.DrawText(0, 100, u"x");
        const std::string content = DocumentPainter(fresh.SelectedDoc()).Buffer();
        EXPECT_TRUE(content.ends_with(c.lines)) << c.style << "\n" << content;
    }
}

TEST_F(TextFixture, FallbackFontIsHelvetica) {
    pdf.DrawText(1, 1, u"x");
    // With no font added, drawing picks a fallback and registers it in the page's Font resources.
    ASSERT_EQ(pdf.FontCount(), 1);
    EXPECT_EQ(pdf.FontName(), "Helvetica");
    EXPECT_EQ(pdf.FontType(), 2);
    auto* fonts = pdf.SelectedDoc().PageTree().PageResources()->Find<TPDFDictionary>("Font");
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(fonts->FindValueByKeyName(FontResource()), nullptr);
}

TEST_F(TextFixture, CharactersTheFontCannotShowAreDropped) {
    pdf.AddStandardFont(4);
    pdf.SetTextUnderline(1);
    // The character the font cannot show is dropped, so the text is "xx" and the underline is 2 ×
    // 500 × 12 / 1000 = 12 wide, at 1.5 below the baseline.
    pdf.DrawText(0, 100, u"x\u4E2Dx");
    const std::string c = Content();
    EXPECT_NE(c.find("(xx)Tj\n"), std::string::npos) << c;
    EXPECT_NE(c.find("0 98.5 m 12 98.5 l S\n"), std::string::npos) << c;
}

TEST_F(TextFixture, NoBreakSpaceIsWrittenAsABlank) {
    pdf.AddStandardFont(4);
    // U+00A0 is written as a plain space.
    pdf.DrawText(0, 0, u"a\u00A0b");
    EXPECT_NE(Content().find("(a b)Tj\n"), std::string::npos) << Content();
}

TEST_F(TextFixture, NewPageReselectsTheFontAtTwelve) {
    pdf.AddStandardFont(4);
    pdf.SetTextSize(30);
    // NewPage returns the new page number and selects the font again at 12. After 30 is set once
    // more, selecting page 1 reports 30 and the font is still in that page's resources.
    ASSERT_EQ(pdf.NewPage(), 2);
    EXPECT_EQ(pdf.GetTextSize(), 12);
    pdf.SetTextSize(30);
    ASSERT_EQ(pdf.SelectPage(1), 1);
    EXPECT_EQ(pdf.GetTextSize(), 30);
    auto* fonts = pdf.SelectedDoc().PageTree().PageResources()->Find<TPDFDictionary>("Font");
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(fonts->FindValueByKeyName(FontResource()), nullptr);
}

TEST_F(TextFixture, KerningWritesTheTJForm) {
    pdf.AddStandardFont(4);
    // A kerning pair needs two characters, so a single character is refused.
    ASSERT_EQ(pdf.SetKerning(u"AV", 80), 1);
    EXPECT_EQ(pdf.SetKerning(u"A", 80), 0);
    pdf.SetUseKerning(1);
    pdf.DrawText(0, 0, u"WAVE");
    // With kerning on, WAVE splits at the A-V pair, with 80 between the two pieces in a TJ array.
    EXPECT_NE(Content().find("[\n(WA)\n80 (VE)\n] TJ\n"), std::string::npos) << Content();
}

TEST_F(TextFixture, SpacingLinesAndWidth) {
    pdf.AddStandardFont(0); // Courier: every character 600
    pdf.SetTextCharSpacing(1);
    pdf.SetTextWordSpacing(2);
    // At size 12 each character is 7.2 wide. Three characters add 1 each for character spacing,
    // and the one blank adds 2 for word spacing.
    EXPECT_DOUBLE_EQ(pdf.GetTextWidth(u"a b"), 3 * 7.2 + 3 * 1 + 2);
    pdf.DrawText(0, 0, u"a b");
    EXPECT_NE(Content().find("\n1 Tc 2 Tw\n"), std::string::npos) << Content();
    // With spacing set, the text is written in the TJ form.
    EXPECT_NE(Content().find("[(a b)]TJ\n"), std::string::npos) << Content();
}

} // namespace
