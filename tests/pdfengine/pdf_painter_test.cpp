/*
 * Checks the content-stream text that TPDFPainter builds and hands to its FOnChange callback. The
 * fixture copies each publish into published and counts the calls, then resets the painter with
 * empty content and four digits of precision. The painter holds state such as stroke colour, fill
 * colour, width and dash as pending lines. It writes each line before the first drawing that needs
 * it, and again only after the line changes or after a state restore. The expected strings are
 * compared whole, so operator order, spacing and number formatting all matter.
 */
#include "pdfengine/pdf_painter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using zembrask::pdf::TPDFPainter;

namespace {

struct PainterFixture : ::testing::Test {
    TPDFPainter painter;
    std::string published;
    int publishCount = 0;
    void SetUp() override {
        // Each publish passes the whole buffer so far, not only the new part, so the expected
        // strings grow from call to call.
        painter.FOnChange = [this](const std::string& text) {
            published = text;
            ++publishCount;
        };
        // Empty starting content and four decimal digits, the precision that later expectations
        // such as 20.1235 rely on.
        painter.Clear("", 4);
    }
};

TEST_F(PainterFixture, ImageGroupWithSixNumbersAndItsName) {
    // 3 x 2 inches at 1 inch from the top-left of a Letter page.
    painter.PaintImage("OrvenPDFIm3fa9c01d", 72, 576, 216, 144, false);
    // cm takes width, 0, 0, height, x, y, so 216 by 144 points sits at 72, 576. The q/Q pair keeps
    // that matrix from applying to later drawing.
    EXPECT_EQ(published, "q\n216 0 0 144 72 576 cm\n/OrvenPDFIm3fa9c01d Do\nQ\n");
    EXPECT_EQ(publishCount, 1);
}

TEST_F(PainterFixture, FirstBoxWritesEveryDefaultStateLineThenOnlyChanges) {
    // The first box writes all four state lines, fill colour included, even though option 0 only
    // strokes.
    painter.PaintBox(0, 80, 50, 20, 0);
    EXPECT_EQ(published, "0 0 0 RG\n1 1 1 rg\n1 w\n[] 0 d\n0 80 50 20 re\nS\n");
    painter.SetFillColor(1, 0, 0.5);
    // Only the fill colour changed, so that rg line alone is repeated before the filled box.
    painter.PaintBox(1, 2, 3, 4, 1);
    EXPECT_EQ(published, "0 0 0 RG\n1 1 1 rg\n1 w\n[] 0 d\n0 80 50 20 re\nS\n"
                         "1 0 0.5 rg\n1 2 3 4 re\nf\n");
}

TEST_F(PainterFixture, BoxPaintingOperators) {
    // Options pick the painting operator: 0 strokes, 1 fills, 2 fills and strokes, and both 3 and
    // an out-of-range -1 end the path with n.
    const std::pair<int, const char*> cases[] = {{0, "S"}, {1, "f"}, {2, "B"}, {3, "n"}, {-1, "n"}};
    for (auto [options, op] : cases) {
        // Clearing between cases makes each buffer end with this case's operator only.
        painter.Clear("", 4);
        painter.PaintBox(0, 0, 1, 1, options);
        EXPECT_EQ(published.substr(published.size() - 2), std::string(op) + "\n") << options;
    }
}

TEST_F(PainterFixture, LineWritesLineStateButNotFill) {
    // A width of -2 comes out as 2 w. In the CMYK colour, 1.5 is clamped to 1 and NaN is written
    // as 0, as the expected K line shows.
    painter.SetLineWidth(-2);
    painter.SetLineDash(3, 2);
    painter.SetLineColorCMYK(0, 1.5, std::nan(""), 0.25);
    painter.PaintLine(10, 20.123456, 30, 40);
    // A line writes stroke colour, width and dash but no fill colour. 20.123456 rounds to 20.1235
    // at four digits.
    EXPECT_EQ(published, "0 1 0 0.25 K\n10 M 2 w 0 J 0 j\n[ 3 2 ] 0 d\n10 20.1235 m 30 40 l S\n");
    painter.PaintLine(1, 2, 3, 4);
    // Nothing changed since the first line, so the second line adds only its path.
    EXPECT_TRUE(published.ends_with("30 40 l S\n1 2 m 3 4 l S\n")) << published;
}

TEST_F(PainterFixture, ShortDashMeansSolid) {
    // A dash of 0.05 is treated as solid, while 0.1 keeps its pattern.
    painter.SetLineDash(0.05, 3);
    EXPECT_EQ(painter.LineDashLine.Line, "[] 0 d");
    painter.SetLineDash(0.1, 3);
    EXPECT_EQ(painter.LineDashLine.Line, "[ 0.1 3 ] 0 d");
}

TEST_F(PainterFixture, GraphicsStateWaitsForTheNextPublish) {
    // The gs operator is only queued. It reaches FOnChange together with the next output, here the
    // q from SaveState.
    painter.ApplyGraphicsState("OrvenPDFGS0a1b2c3d");
    EXPECT_EQ(publishCount, 0);
    painter.SaveState();
    EXPECT_EQ(published, "/OrvenPDFGS0a1b2c3d gs\nq\n");
}

TEST_F(PainterFixture, RestoringStateMarksEveryLineChanged) {
    painter.PaintBox(0, 0, 1, 1, 0);
    painter.SaveState();
    // After LoadState every state line counts as changed, so the next box repeats all four lines
    // although none differs.
    painter.LoadState();
    painter.PaintBox(0, 0, 1, 1, 0);
    EXPECT_EQ(published.substr(published.find("q\nQ\n")),
              "q\nQ\n0 0 0 RG\n1 1 1 rg\n1 w\n[] 0 d\n0 0 1 1 re\nS\n");
}

TEST_F(PainterFixture, StencilImageWritesPendingFillColour) {
    painter.SetFillColor(0, 0, 1);
    // The stencil image is painted in the fill colour, so the pending rg is written inside q/Q,
    // before cm.
    painter.PaintImage("M", 0, 0, 1, 1, true);
    EXPECT_EQ(published, "q\n0 0 1 rg\n1 0 0 1 0 0 cm\n/M Do\nQ\n");
}

TEST_F(PainterFixture, MatrixAndTinyNumbers) {
    // 0.00004 rounds to 0 at four digits.
    const double m[6] = {0.00004, -1, 1, 0.5, 0, 0};
    painter.PaintImageMatrix("Im", m);
    EXPECT_EQ(published, "q\n0 -1 1 0.5 0 0 cm\n/Im Do\nQ\n");
}

TEST_F(PainterFixture, SelectingAPageContinuesItsContent) {
    painter.SetFillColor(1, 0, 0);
    // Clearing with existing content keeps it and appends a space when it does not already end in
    // one. It also resets the state lines to their defaults, dropping the red fill set above, and
    // sets precision 2.
    painter.Clear("q\nQ\n", 2);
    EXPECT_EQ(painter.Buffer(), "q\nQ\n ");
    EXPECT_EQ(painter.FillColorLine.Line, "1 1 1 rg");
    painter.AddNumber(0.125);
    EXPECT_EQ(painter.Buffer(), "q\nQ\n 0.12 "); // the page's precision
    painter.Clear("x ", 4);
    EXPECT_EQ(painter.Buffer(), "x ");
}

TEST_F(PainterFixture, UpdatingSuppressesPublishing) {
    // While FUpdating is set, drawing does not call FOnChange.
    painter.FUpdating = true;
    painter.PaintBox(0, 0, 1, 1, 0);
    EXPECT_EQ(publishCount, 0);
}

} // namespace
