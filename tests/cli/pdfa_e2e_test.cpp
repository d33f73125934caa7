// PDF/A-2b: one document made with --pdfa from a CMYK JPEG kept as it is, a photograph and a
// page of text recognised by Tesseract, with a text watermark, captions, page numbers,
// bookmarks and document information full of XML's special characters (and one it cannot
// hold); each clause is read
// back by pikepdf and fontTools (pdfa_check.py) and the whole by qpdf --check.
#include "support/shared_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

const std::string kPython = "/usr/bin/python3";
const fs::path kCheck = DataPath("..") / "cli" / "pdfa_check.py";
const fs::path kSrgb = DataPath("..") / ".." / "resources" / "sRGB.icc";

std::string ConvertCommand(const std::vector<std::string>& args) {
    std::string cmd = Quote(std::string(ZEMBRASK_CONVERT));
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    return cmd + " 2>&1";
}

class PdfA : public ::testing::Test {
protected:
    // The document is made once for every test process.
    static void SetUpTestSuite() {
        for (const char* tool : {"qpdf", "convert"})
            if (!test::HaveTool(tool))
                return;
        if (test::Run(kPython + " -c 'import pikepdf, fontTools' 2>/dev/null").exitCode != 0)
            return;
        dir_ = new test::TempDir;
        const fs::path program(ZEMBRASK_CONVERT);
        const fs::path folder = test::SharedFixture(
            "pdfa-document",
            {program, kSrgb,
             program.parent_path().parent_path() / "lib" / "zembrask" / "ocr-tesseract.so"},
            MakeDocument);
        pdf_ = folder.empty() ? fs::path() : folder / "archive.pdf";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static bool MakeDocument(const fs::path& folder) {
        const fs::path text = folder / "text.png";
        converted_ =
            test::Run("convert -size 1500x260 xc:white -font DejaVu-Sans -pointsize 60 -fill black "
                      "-annotate +60+150 'Archived receipts stay searchable' -units PixelsPerInch "
                      "-density 300 -type Grayscale " +
                      Quote(text));
        if (converted_.exitCode != 0)
            return false;
        const std::vector<std::string> args = {
            "--pdfa",
            "--full-resolution",
            "--ocr",
            "eng",
            "--watermark-text",
            "Copy <kept> & signed",
            "--opacity",
            "40",
            "--caption",
            "stem",
            "--page-numbers",
            "{n} / {N}",
            "--bookmarks",
            "--title",
            "Receipts <2026> & \"taxes\"\x01 'filed'", // a control XML cannot hold
            "--author",
            "Rémy Ødegård",
            "--subject",
            "Straße & Co",
            "--keywords",
            "a<b, c>d",
            "-o",
            (folder / "archive.pdf").string(),
            (DataPath("jpeg") / "pillow__pil_sample_cmyk.jpg").string(),
            (DataPath("jpeg") / "pillow__hopper.jpg").string(),
            text.string()};
        converted_ = test::Run(ConvertCommand(args));
        return converted_.exitCode == 0;
    }

    void SetUp() override {
        if (!dir_)
            GTEST_SKIP() << "qpdf, ImageMagick, pikepdf or fontTools missing";
        ASSERT_FALSE(pdf_.empty()) << converted_.output;
    }

    // The clause holds; what the checker found is shown either way.
    static void ExpectClause(const std::string& clause, const std::string& extra = "") {
        test::CommandResult r = test::Run(kPython + " " + Quote(kCheck) + " " + clause + " " +
                                          Quote(pdf_) + extra + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::cout << r.output;
    }

    static test::TempDir* dir_;
    static fs::path pdf_;
    static test::CommandResult converted_;
};

test::TempDir* PdfA::dir_ = nullptr;
fs::path PdfA::pdf_;
test::CommandResult PdfA::converted_;

TEST_F(PdfA, QpdfFindsNothingToReport) {
    test::CommandResult r = test::Run("qpdf --check " + Quote(pdf_) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
}

TEST_F(PdfA, HeaderIsPdf17WithBinaryComment) {
    ExpectClause("header");
}

TEST_F(PdfA, MetadataStreamIdentifiesPdfA2b) {
    ExpectClause("metadata");
}

TEST_F(PdfA, MetadataMatchesDocumentInformation) {
    ExpectClause("info-matches-xmp");
}

TEST_F(PdfA, OutputIntentEmbedsTheShippedSrgbProfile) {
    ExpectClause("output-intent", " " + Quote(kSrgb));
}

// The watermark's and the labels' fonts and the text layer's glyphless font.
TEST_F(PdfA, EveryFontEmbeddedWithWidthsOfItsProgram) {
    ExpectClause("fonts");
    const std::string fonts = test::Run("pdffonts " + Quote(pdf_) + " 2>&1").output;
    EXPECT_NE(fonts.find("ZembraskGlyphless"), std::string::npos) << fonts;
}

TEST_F(PdfA, NotEncryptedAndIdentified) {
    ExpectClause("trailer");
}

// The CMYK JPEG, kept as it is, is described by the CMYK profile.
TEST_F(PdfA, CmykImagesCarryAnIccProfile) {
    ExpectClause("colour");
}

TEST_F(PdfA, NoLzwActionsOrForbiddenTransparency) {
    ExpectClause("forbidden");
}

// Asked together with encryption, from the command line or from a profile: refused before
// anything is written.
TEST_F(PdfA, EncryptionIsRefused) {
    const fs::path out = *dir_ / "locked.pdf";
    const fs::path profile = *dir_ / "protected.xml";
    ASSERT_EQ(
        test::Run("ZEMBRASK_USER_PASSWORD=secret " +
                  ConvertCommand({"--encrypt", "aes-256", "--save-profile", profile.string()}))
            .exitCode,
        0);
    const std::string image = (DataPath("jpeg") / "pillow__hopper.jpg").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--pdfa", "--encrypt", "aes-256", "-o", out.string(), image},
          std::vector<std::string>{"-p", profile.string(), "--pdfa", "-o", out.string(), image}}) {
        test::CommandResult r = test::Run("ZEMBRASK_USER_PASSWORD=secret " + ConvertCommand(args));
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("PDF/A-2b cannot be encrypted"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

// Without --pdfa the document is what it was: no output intent, no PDF/A identification.
TEST_F(PdfA, OnlyAskedForWhenAsked) {
    const fs::path plain = *dir_ / "plain.pdf";
    ASSERT_EQ(test::Run(ConvertCommand({"-o", plain.string(),
                                        (DataPath("jpeg") / "pillow__hopper.jpg").string()}))
                  .exitCode,
              0);
    const std::string bytes = test::ReadText(plain);
    EXPECT_EQ(bytes.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_EQ(bytes.find("OutputIntents"), std::string::npos);
    EXPECT_EQ(bytes.find("pdfaid"), std::string::npos);
}

} // namespace
} // namespace zembrask::cli
