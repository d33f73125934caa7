/*
 * Checks that the TPDFLibrary facade hands its settings to the engine: the default document and
 * selection, page sizes in centimetres, image resolution limits, information strings, rotated
 * image placement and a failed load. Content reads the raw content stream of the selected
 * document's page tree, so a test can inspect the operators a drawing call wrote.
 */
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdflib/pdf_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace zembrask::pdflib;
using zembrask::test::DataPath;
using zembrask::test::TempDir;
using zembrask::test::WriteText;

namespace {

std::string Content(TPDFLibrary& lib) {
    return lib.Engine().SelectedDoc().PageTree().ContentStream()->Data();
}

TEST(PDFLibrary, HoldsItsDefaultDocumentBesideTheEngines) {
    TPDFLibrary lib;
    EXPECT_NE(lib.DefaultDocumentID(), 0);
    EXPECT_EQ(lib.DocumentCount(), 2);
    EXPECT_EQ(lib.SelectedDocument(), lib.DefaultDocumentID());
}

TEST(PDFLibrary, CentimetresReachTheEngineAsMillimetres) {
    TPDFLibrary lib;
    lib.SetPageMeasurementUnits(TPDFMeasurementUnits::pmuCentimeters);
    EXPECT_EQ(lib.PageMeasurementUnits(), TPDFMeasurementUnits::pmuCentimeters);
    lib.SetPageDimensions({210, 297});
    EXPECT_NEAR(lib.Engine().PageWidth(), 210, 1e-9);
    // The engine keeps the width as 210 while its page tree holds points: 210 / 25.4 * 72 ≈
    // 595.28.
    EXPECT_NEAR(lib.Engine().SelectedDoc().PageTree().PageWidth(), 210 / 25.4 * 72, 1e-6);
    EXPECT_EQ(lib.PageDimensions().height, 297);
}

TEST(PDFLibrary, ImageResolutionOnlyFrom72To300) {
    TPDFLibrary lib;
    ASSERT_NE(lib.AddImageFromFile(DataPath("jpeg/pillow__hopper.jpg")), 0);
    lib.SetImageResolutionOfDPI(150);
    EXPECT_EQ(lib.ImageResolutionOfDPI(), 150);
    EXPECT_EQ(lib.ImageHorizontalResolution(), 150);
    // Values above 300 or below 72, zero and negatives included, are ignored, and both resolutions
    // keep the last accepted 150.
    for (int ignored : {301, 71, 0, -5}) {
        lib.SetImageResolutionOfDPI(ignored);
        EXPECT_EQ(lib.ImageResolutionOfDPI(), 150);
        EXPECT_EQ(lib.ImageVerticalResolution(), 150);
    }
}

TEST(PDFLibrary, InformationProperties) {
    TPDFLibrary lib;
    lib.SetTitle(u"Title \u00e9");
    lib.SetAuthor(u"Author");
    lib.SetKeywords(u"k1, k2");
    lib.SetSubject(u"\u65e5\u672c");
    EXPECT_EQ(lib.Title(), u"Title \u00e9");
    EXPECT_EQ(lib.Author(), u"Author");
    EXPECT_EQ(lib.Keywords(), u"k1, k2");
    EXPECT_EQ(lib.Subject(), u"\u65e5\u672c");
}

TEST(PDFLibrary, RotatedImage2TurnsAboutTheOrigin) {
    TPDFLibrary lib;
    ASSERT_NE(lib.AddImageFromFile(DataPath("jpeg/pillow__hopper.jpg")), 0);
    ASSERT_EQ(lib.DrawRotatedImage2(100, 100, 90), 1);
    const std::string content = Content(lib);
    // Only the text before the first " cm" is compared: a q, then a matrix with a 0 0 translation,
    // so the turn is about the origin rather than the 100, 100 position.
    EXPECT_EQ(content.substr(0, content.find(" cm\n")), "q\n0 -1 1 0 0 0");
}

TEST(PDFLibrary, FailedLoadGivesTheErrorAndKeepsTheOpenDocuments) {
    TempDir dir;
    WriteText(dir / "broken.pdf", "%PDF-1.4\nnot really a document\n");
    TPDFLibrary lib;
    const auto before = lib.DocumentCount();
    // A file with a PDF header but no readable body makes the load return 401, and neither the
    // document count nor the selection changes.
    EXPECT_EQ(lib.LoadDocumentFile(dir / "broken.pdf", ""), 401);
    EXPECT_EQ(lib.DocumentCount(), before);
    EXPECT_EQ(lib.SelectedDocument(), lib.DefaultDocumentID());
}

} // namespace
