// The facade's fonts: engine names from font descriptions, the default font, text colour and
// the background registration of the default font.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"
#include "pdflib/pdf_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace zembrask;
using namespace zembrask::pdflib;

namespace {

// Each case gives FontNameString's expected result with its second argument false (whole) and true
// (subset): the name, any style in brackets, then a code page tag taken from the charset. Charsets
// 1, 2 and 77 give {1252} in the first form but {1250} in the second, while 0, 204, 255 and 128
// give the same tag in both.
TEST(FacadeFontNames, NameStringFromDescription) {
    struct Case {
        TFontDescription font;
        std::u16string whole, subset;
    } cases[] = {
        {{u"Tahoma", false, false, 1}, u"Tahoma {1252}", u"Tahoma {1250}"},
        {{u"Arial", true, true, 204}, u"Arial [BoldItalic] {1251}", u"Arial [BoldItalic] {1251}"},
        {{u"Arial", true, false, 0}, u"Arial [Bold] {1252}", u"Arial [Bold] {1252}"},
        {{u"Arial", false, true, 255}, u"Arial [Italic] {437}", u"Arial [Italic] {437}"},
        {{u"Symbolic", false, false, 2}, u"Symbolic {1252}", u"Symbolic {1250}"},
        {{u"Georgia", false, false, 77}, u"Georgia {1252}", u"Georgia {1250}"},
        {{u"MS Gothic", false, false, 128}, u"MS Gothic {932}", u"MS Gothic {932}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontNameString(c.font, false), c.whole);
        EXPECT_EQ(FontNameString(c.font, true), c.subset);
    }
    // CharsetToName gives an empty string for a charset it has no name for; CodePageTag ignores
    // case and returns a name it has no code page for unchanged.
    EXPECT_EQ(CharsetToName(238), u"EASTEUROPE_CHARSET");
    EXPECT_EQ(CharsetToName(1), u"");
    EXPECT_EQ(CodePageTag(u"russian_charset"), u"{1251}");
    EXPECT_EQ(CodePageTag(u"MAC_CHARSET"), u"MAC_CHARSET");
}

// The library is given a predicate saying whether a named font is installed. The default font is
// the first of its candidates the predicate accepts: with Arial Unicode MS and Arial both
// installed the former wins, and with none the name is empty and DefaultFontIsValid is false.
TEST(FacadeDefaultFont, FirstInstalledCandidate) {
    struct Case {
        std::set<std::string> installed;
        std::u16string chosen;
    } cases[] = {{{"Arial Unicode MS", "Arial"}, u"Arial Unicode MS"},
                 {{"Verdana", "Georgia"}, u"Verdana"},
                 {{"Comic Snas MS"}, u"Comic Snas MS"},
                 {{}, u""}};
    for (const auto& c : cases) {
        int asked = 0;
        TPDFLibrary lib([&](std::string_view f) {
            ++asked;
            return c.installed.contains(std::string(f));
        });
        EXPECT_EQ(asked, 0); // the font service only when a font is wanted
        EXPECT_EQ(lib.DefaultFontName(), c.chosen);
        EXPECT_EQ(lib.DefaultFont().Name, c.chosen);
        EXPECT_EQ(lib.DefaultFontIsValid(), !c.chosen.empty());
    }
}

// Chinese, Japanese, Korean and Vietnamese locales count, with or without an encoding suffix;
// "zhx" is not accepted merely for beginning with zh.
TEST(FacadeDefaultFont, LocalesThatRegisterInTheBackground) {
    for (const char* cjk : {"zh_CN.UTF-8", "zh_TW", "ja_JP.UTF-8", "ko_KR", "vi_VN"})
        EXPECT_TRUE(IsCJKLocale(cjk)) << cjk;
    for (const char* other : {"en_US.UTF-8", "C", "", "zhx", "de_DE", "POSIX"})
        EXPECT_FALSE(IsCJKLocale(other)) << other;
}

// Red sits in the low byte, so 0x0000FF is pure red and 0x00FF80 gives red 128/255, written as
// 0.502. Values with the top bit set are not read as bytes: 0x80000005 comes out white, not with
// red 5/255.
TEST(FacadeText, ColoursReachTheEngineAsFractions) {
    struct Case {
        std::uint32_t color;
        const char* line;
    } cases[] = {{0x0000FF, "1 0 0 rg"},
                 {0xFF0000, "0 0 1 rg"},
                 {0x00FF80, "0.502 1 0 rg"},
                 {0x80000005, "1 1 1 rg"},
                 {0x80000008, "0 0 0 rg"}};
    for (const auto& c : cases) {
        TPDFLibrary lib;
        ASSERT_EQ(lib.SetTextColor(c.color), 1);
        EXPECT_EQ(pdf::DocumentPainter(lib.Engine().SelectedDoc()).FontColorLine.Line, c.line);
    }
}

TEST(FacadeText, WatermarkThroughTheFacadeReadsBack) {
    if (!test::HaveTool("qpdf") || !test::HaveTool("pdftotext"))
        GTEST_SKIP() << "qpdf or pdftotext missing";
    test::TempDir dir;
    TPDFLibrary lib;
    // Charset 238 gives the {1250} tag in the engine's font name, the same mapping FontNameString
    // applies above; a positive ID means the font was added.
    const auto font = lib.AddTrueTypeFont({u"Liberation Sans", true, false, 238}, 1);
    ASSERT_GT(font, 0);
    EXPECT_EQ(lib.Engine().FontName(), "Liberation Sans [Bold] {1250}");
    ASSERT_EQ(lib.SelectFont(font), 1);
    lib.SetTextUnderline(TPDFTextUnderline::ptuSingle);
    lib.SetTextSize(36);
    lib.SetTextColor(0x0000FF);
    lib.SetTransparency(50);
    // The rotated line is underlined, 36 points, red and half transparent; only its three accented
    // letters are searched for below, while the level line is matched whole.
    ASSERT_EQ(lib.DrawRotatedText(100, 100, 45, u"Koncept \u0159\u00ED\u0161e"), 1);
    lib.SetTextUnderline(TPDFTextUnderline::ptuNone);
    ASSERT_EQ(lib.DrawText(72, 700, u"Vodoznak \u017Elu\u0165ou\u010Dk\u00FD"), 1);
    const auto file = dir / "watermark.pdf";
    ASSERT_EQ(lib.SaveToFile(file), 1);
    EXPECT_EQ(test::Run("qpdf --check " + test::Quote(file)).exitCode, 0);
    const auto text = test::Run("pdftotext " + test::Quote(file) + " -").output;
    EXPECT_NE(text.find("Vodoznak \u017Elu\u0165ou\u010Dk\u00FD"), std::string::npos) << text;
    EXPECT_NE(text.find("\u0159\u00ED\u0161"), std::string::npos) << text;
}

// ThreadRegisterCJKFont returns true when it starts the background registration and false when
// refused; after waiting, exactly one font is registered, with a positive ID.
TEST(FacadeRegistration, SecondStartWhileRunningIsRefused) {
    TPDFLibrary lib([](std::string_view f) { return f == "Times New Roman"; });
    ASSERT_TRUE(lib.DefaultFontIsValid());
    ASSERT_TRUE(lib.ThreadRegisterCJKFont());
    EXPECT_FALSE(lib.ThreadRegisterCJKFont());
    lib.WaitThreadRegisterCJKFont();
    EXPECT_TRUE(lib.CJKFontEnabled());
    EXPECT_GT(lib.DefaultFontID(), 0);
    EXPECT_EQ(lib.GetFontCount(), 1);
}

// The first cancel does not stop the run; the second races the thread, so the outcome is checked
// only when it came before any font was made.
TEST(FacadeRegistration, CancelledThreadEndsWithoutNotifying) {
    TPDFLibrary lib([](std::string_view f) { return f == "Times New Roman"; });
    lib.CancelRegisterCJKFont();
    ASSERT_TRUE(lib.ThreadRegisterCJKFont()); // clears the flag it starts with
    lib.CancelRegisterCJKFont();
    lib.WaitThreadRegisterCJKFont();
    if (lib.GetFontCount() == 0) { // cancelled before the font was made
        EXPECT_FALSE(lib.CJKFontEnabled());
        EXPECT_FALSE(lib.ThreadRegisterCJKFont()); // the handle stays set
    }
}

// Destroyed while its registration runs: the check is that the thread is over before the
// engine it writes into is freed, which AddressSanitizer (a use after free) and
// ThreadSanitizer (a race) report on their own; here only that a thread was started.
TEST(FacadeRegistration, DestructionCancelsARunningThread) {
    // Each pass starts a registration and leaves scope at once, so the destructor runs while the
    // thread may still be working.
    for (int i = 0; i < 3; ++i) {
        TPDFLibrary lib([](std::string_view f) { return f == "Times New Roman"; });
        EXPECT_TRUE(lib.ThreadRegisterCJKFont());
    }
}

} // namespace
