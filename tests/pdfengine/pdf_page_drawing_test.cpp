/*
 * Tests the page drawing helpers on a blank document, reading back the selected page's content
 * stream and its resource dictionaries: image placement, boxes, a transparency state shared across
 * pages, one resource for an image drawn twice, and drawing after reselecting the page. The
 * fixture gives each test a fresh document and makes images from sample files.
 */
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_painter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace zembrask::pdf;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;

namespace {

struct DocumentFixture : ::testing::Test {
    TPDFDocument doc;
    void SetUp() override { doc.CreateBlank(); }
    std::string Content() { return doc.PageTree().ContentStream()->Data(); }
    std::unique_ptr<TPDFImage> Image(const char* file) {
        return CreateImage(*doc.FStructure, ReadBytes(DataPath(file)), 0, false,
                           "OrvenPDFIm" + MakeUniqueSuffix());
    }
    TPDFDictionary* Resources(const char* group) {
        return doc.PageTree().PageResources()->Find<TPDFDictionary>(group);
    }
};

TEST_F(DocumentFixture, ImageGroupAndResourceEntry) {
    auto image = Image("jpeg/pillow__hopper.jpg");
    DrawImageOnPage(doc, *image, 72, 720, 216, 144);
    // The y argument is the top edge: y 720 with height 144 puts the image's bottom at 720 - 144 =
    // 576, and the matrix scales the unit image to 216 by 144.
    EXPECT_EQ(Content(), "q\n216 0 0 144 72 576 cm\n/" + image->FName + " Do\nQ\n");
    EXPECT_EQ(Resources("XObject")->FindValueByKeyName(image->FName), image->FIndRef);
}

TEST_F(DocumentFixture, BoxWithTheBottomLeftOrigin) {
    // The box's top is at y 100 with height 20, so its rectangle starts at 80; with the last
    // argument 0 the box is only stroked, after white is set as fill.
    DrawBoxOnPage(doc, 0, 100, 50, 20, 0);
    EXPECT_EQ(Content(), "0 0 0 RG\n1 1 1 rg\n1 w\n[] 0 d\n0 80 50 20 re\nS\n");
}

TEST_F(DocumentFixture, TransparencyStateSharedAcrossPagesAndPublishedLater) {
    auto image = Image("jpeg/pillow__hopper.jpg");
    ASSERT_TRUE(SetPageTransparency(doc, 30));
    // The state's "gs" operator is written only with the next drawing, ahead of its q.
    EXPECT_EQ(Content(), ""); // not published yet
    DrawImageOnPage(doc, *image, 0, 144, 144, 144);
    const auto& states = DocumentPainter(doc).FTransparencyList;
    ASSERT_EQ(states.size(), 1u);
    const std::string name = states[0].Name;
    EXPECT_EQ(Content(), "/" + name + " gs\nq\n144 0 0 144 0 0 cm\n/" + image->FName + " Do\nQ\n");
    auto* gs = dynamic_cast<TPDFDictionary*>(states[0].Ref->Obj());
    ASSERT_TRUE(gs);
    // A transparency of 30 gives opacity 1 - 30 / 100 = 0.7 for both fill and stroke.
    EXPECT_EQ(gs->Output(), "<<\n/Type /ExtGState\n/SMask /None\n/ca 0.7\n/CA 0.7\n>>\n");

    doc.PageTree().AppendPages(1, 612, 792);
    ASSERT_TRUE(SetPageTransparency(doc, 30));
    // Setting the same value on the new page reuses the one state and puts the same reference in
    // that page's ExtGState.
    EXPECT_EQ(DocumentPainter(doc).FTransparencyList.size(), 1u);
    EXPECT_EQ(Resources("ExtGState")->FindValueByKeyName(name), states[0].Ref);

    // Values outside 0 to 100 return false and add no state.
    EXPECT_FALSE(SetPageTransparency(doc, 101));
    EXPECT_FALSE(SetPageTransparency(doc, -1));
    EXPECT_EQ(DocumentPainter(doc).FTransparencyList.size(), 1u);
}

TEST_F(DocumentFixture, SameImageTwiceIsOneResource) {
    auto image = Image("png/pngsuite__basn0g02.png");
    DrawImageOnPage(doc, *image, 0, 100, 10, 10);
    DrawImageOnPage(doc, *image, 50, 100, 10, 10);
    EXPECT_EQ(Resources("XObject")->GetCount(), 1u);
    const std::string content = Content();
    EXPECT_EQ(std::count(content.begin(), content.end(), 'q'), 2);
}

TEST_F(DocumentFixture, DrawingContinuesAfterReselectingThePage) {
    DrawLineOnPage(doc, 0, 0, 10, 10);
    doc.PageTree().SelectPage(1);
    DrawLineOnPage(doc, 1, 1, 2, 2);
    // The second drawing is appended after the first, separated by a blank.
    EXPECT_EQ(Content(), "0 0 0 RG\n1 w\n[] 0 d\n0 0 m 10 10 l S\n 0 0 0 RG\n1 w\n[] 0 d\n"
                         "1 1 m 2 2 l S\n");
}

} // namespace
