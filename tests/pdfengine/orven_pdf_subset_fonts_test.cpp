/*
 * Exercises font embedding through the TOrvenPDF API and checks the saved file with external
 * tools. The first test adds a subsetted TrueType font that covers the characters of both strings
 * and draws with it. It then adds a CJK font and draws with that one, and relies on qpdf,
 * pdftotext and pdffonts to confirm the file structure, the extracted text and the font kinds. It
 * skips when any of those tools is absent. The second test passes arguments that are refused and
 * requires that no font gets registered.
 */
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace zembrask::pdf;
using namespace zembrask::test;

namespace {

// Text drawn through the API in a subset font and an Asian font comes back out of poppler,
// and both fonts are listed with their kind.
TEST(OrvenPDFSubsetFonts, DrawnTextReadsBack) {
    if (!HaveTool("qpdf") || !HaveTool("pdftotext") || !HaveTool("pdffonts"))
        GTEST_SKIP() << "qpdf or poppler missing";
    TempDir dir;
    TOrvenPDF api;
    const std::u16string chinese = u"水印文字", mixed = u"Zembrask 日本語 한국어";
    // The second argument lists every character the subset must cover, so both strings drawn below
    // are passed in together.
    const std::int32_t subset =
        api.AddTrueTypeSubsettedFont(u"WenQuanYi Zen Hei", chinese + mixed, 0);
    ASSERT_NE(subset, 0);
    EXPECT_EQ(api.FontType(), 10); // ftTrueTypeCID + 1
    EXPECT_EQ(api.DrawText(72, 72, chinese), 1);
    EXPECT_EQ(api.DrawText(72, 144, mixed), 1);
    const std::int32_t asian = api.AddCJKFont(1);
    ASSERT_NE(asian, 0);
    EXPECT_NE(asian, subset);
    EXPECT_EQ(api.FontType(), 11); // ftCJK + 1
    EXPECT_EQ(api.DrawText(72, 216, u"日本語"), 1);
    EXPECT_EQ(api.FontCount(), 2);
    const auto pdf = dir / "fonts.pdf";
    ASSERT_EQ(api.SaveToFile(pdf), 1);

    auto check = zembrask::test::Run("qpdf --check " + Quote(pdf));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto text = zembrask::test::Run("pdftotext -enc UTF-8 " + Quote(pdf) + " -").output;
    // Each drawn string must be found whole in pdftotext's UTF-8 output, compared after converting
    // the UTF-16 source text.
    for (const auto& t : {chinese, mixed, std::u16string(u"日本語")})
        EXPECT_NE(text.find(Utf16ToUtf8(t)), std::string::npos) << text;
    auto fonts = zembrask::test::Run("pdffonts " + Quote(pdf)).output;
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID Type 0"), std::string::npos) << fonts;
}

TEST(OrvenPDFSubsetFonts, RefusedArgumentsAddNothing) {
    TOrvenPDF api;
    // The option values -1, 6 and 100 are each refused with 0, while 0 is accepted in the test
    // above.
    for (int options : {-1, 6, 100})
        EXPECT_EQ(api.AddTrueTypeSubsettedFont(u"DejaVu Sans", u"A", options), 0) << options;
    for (int id : {0, 9})
        EXPECT_EQ(api.AddCJKFont(id), 0) << id;
    EXPECT_EQ(api.FontCount(), 0);
}

} // namespace
