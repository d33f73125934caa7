// Documents with text in each kind of single-byte font, checked by qpdf and poppler.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_font.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace zembrask;
using namespace zembrask::pdf;

namespace {

// One font to try: how it is added, the text drawn with it, and what pdftotext and pdffonts must
// report for the saved file.
struct FontCase {
    const char16_t* fontName; // nullptr: the standard font Helvetica
    // Second argument of AddTrueTypeFont; the cases use 0 where pdffonts must show "no" in the emb
    // column and 1 where it must show "yes".
    int embed;
    const char16_t* text;
    const char* utf8; // what pdftotext must give back
    // Both the name whose pdffonts row is looked up and the label of the trace for the case.
    const char* baseFont;
    const char* type; // as pdffonts names it
    const char* emb;
};

// The pdffonts row of a font: its columns after the name.
std::string PdffontsRow(const std::string& listing, const std::string& name) {
    // The row must start with the name followed by a space, so a search for "DejaVuSans" does not
    // take the row of "DejaVuSans,Bold".
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(name + " "))
            return line.substr(name.size());
    // An empty row makes the later starts_with and find checks fail instead of reading past a
    // missing line.
    return {};
}

// Collapses each run of spaces to one and drops leading spaces, so pdffonts' column padding does
// not matter: "   TrueType    yes" becomes "TrueType yes".
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!(c == ' ' && (out.empty() || out.back() == ' ')))
            out += c;
    return out;
}

TEST(FontReaders, TextInEachFontKindReadsBack) {
    for (const char* tool : {"qpdf", "pdftotext", "pdffonts"})
        if (!test::HaveTool(tool))
            GTEST_SKIP() << tool << " missing";
    const FontCase cases[] = {
        {nullptr, 0, u"Standard Helvetica text", "Standard Helvetica text", "Helvetica", "Type 1",
         "no"},
        {u"Liberation Sans", 0, u"Referred TrueType", "Referred TrueType", "LiberationSans",
         "TrueType", "no"},
        {u"DejaVu Sans [Bold]", 1, u"Embedded \u20AC 5", "Embedded \u20AC 5", "DejaVuSans,Bold",
         "TrueType", "yes"},
        {u"DejaVu Sans {1250}", 1, u"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148",
         "\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148", "DejaVuSans", "TrueType", "yes"},
        {u"Liberation Serif [Italic] {1251}", 1,
         u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440",
         "\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", "LiberationSerif,Italic",
         "TrueType", "yes"},
    };
    // One directory for all cases; each case overwrites the same font.pdf before the tools read
    // it.
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseFont);
        // A fresh document for each case, so the saved file holds only the text of this case.
        TOrvenPDF pdf;
        const std::int32_t font =
            c.fontName ? pdf.AddTrueTypeFont(c.fontName, c.embed) : pdf.AddStandardFont(4);
        ASSERT_GT(font, 0);
        pdf.SetTextSize(24);
        ASSERT_EQ(pdf.DrawText(72, 600, c.text), 1);
        const auto file = dir / "font.pdf";
        ASSERT_EQ(pdf.SaveToFile(file), 1);

        // A zero exit code from qpdf's check means the file parsed without structural errors.
        const auto check = test::Run("qpdf --check " + test::Quote(file));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const auto text = test::Run("pdftotext -layout " + test::Quote(file) + " -");
        // A substring search, since -layout pads the line with spaces and the output ends with a
        // page break.
        EXPECT_NE(text.output.find(c.utf8), std::string::npos) << text.output;
        const auto fonts = test::Run("pdffonts " + test::Quote(file));
        const std::string row = Squeezed(PdffontsRow(fonts.output, c.baseFont));
        // The type column can hold a space ("Type 1"), so the prefix is checked with a trailing
        // space.
        EXPECT_TRUE(row.starts_with(std::string(c.type) + " ")) << fonts.output;
        // The encoding column sits between type and emb; the " no " after emb is the sub column,
        // so no font here may be written as a subset.
        EXPECT_NE(row.find(std::string(" ") + c.emb + " no "), std::string::npos) << fonts.output;
    }
}

TEST(FontReaders, CompressedFontFileStillReads) {
    if (!test::HaveTool("qpdf") || !test::HaveTool("pdftotext"))
        GTEST_SKIP() << "qpdf or pdftotext missing";
    test::TempDir dir;
    TOrvenPDF pdf;
    ASSERT_EQ(pdf.CompressFonts(1), 1);
    // 1 is accepted and 2 is refused with 0.
    EXPECT_EQ(pdf.CompressFonts(2), 0);
    ASSERT_GT(pdf.AddTrueTypeFont(u"DejaVu Sans", 1), 0);
    pdf.DrawText(72, 600, u"Compressed");
    const auto file = dir / "compressed.pdf";
    ASSERT_EQ(pdf.SaveToFile(file), 1);
    // The raw file bytes must name the Flate filter somewhere.
    EXPECT_NE(test::ReadText(file).find("/FlateDecode"), std::string::npos);
    EXPECT_EQ(test::Run("qpdf --check " + test::Quote(file)).exitCode, 0);
    EXPECT_NE(test::Run("pdftotext " + test::Quote(file) + " -").output.find("Compressed"),
              std::string::npos);
}

TEST(FontReaders, FontFromAFileIsEmbedded) {
    if (!test::HaveTool("pdffonts") || !test::HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler missing";
    const std::filesystem::path ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(ttf))
        GTEST_SKIP() << ttf << " missing";
    test::TempDir dir;
    TOrvenPDF pdf;
    ASSERT_GT(pdf.AddTrueTypeFontFromFile(ttf), 0);
    // FontType reports the font type enum value plus one.
    EXPECT_EQ(pdf.FontType(), static_cast<int>(TPDFFontType::ftTrueTypeEmbed) + 1);
    pdf.DrawText(72, 600, u"From file");
    const auto file = dir / "file.pdf";
    ASSERT_EQ(pdf.SaveToFile(file), 1);
    EXPECT_NE(test::Run("pdftotext " + test::Quote(file) + " -").output.find("From file"),
              std::string::npos);
    EXPECT_NE(Squeezed(PdffontsRow(test::Run("pdffonts " + test::Quote(file)).output, "DejaVuSans"))
                  .find("TrueType WinAnsi yes no"),
              std::string::npos);
    // The temporary directory holds no such file, so loading fails and 0 comes back.
    EXPECT_EQ(pdf.AddTrueTypeFontFromFile(dir / "missing.ttf"), 0);
}

} // namespace
