/*
 * Checks the page arithmetic used to place images. A page's settings become a page setup and a
 * size in pixels at 96 per inch. That page is cut into grid cells inset by the around space.
 * SquarePixelSize stretches images whose pixels are not square, and FitImage sizes an image for
 * one cell, either by Auto Fit or by a fixed scale. The tests chain these calls in that order and
 * compare against hand-worked figures.
 */
#include "conversion/page_geometry.h"
#include "conversion/settings_model.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

// Only rows, columns and around space are set; every other layout field keeps its TLayoutSettings
// default.
TLayoutSettings Grid(int rows, int columns, int space) {
    TLayoutSettings l;
    l.rows = rows;
    l.columns = columns;
    l.aroundSpace = space;
    return l;
}

// A4 portrait in inches, 1 x 1, Around Space 10, a 2000 x 1000 photograph.
TEST(PageGeometry, A4PhotoExample) {
    TSettingsModel m;
    const TPageSettings& page = m.Settings().page;
    TPageSetup setup = PageSetupFor(page);
    EXPECT_FALSE(setup.millimetres);
    EXPECT_DOUBLE_EQ(setup.width, 8.27);

    // At 96 pixels per inch: 8.27 × 96 = 793.92 and 11.69 × 96 = 1122.24.
    TSizeF px = PageSizeInPixels(page);
    EXPECT_NEAR(px.width, 793.92, 1e-9);
    EXPECT_NEAR(px.height, 1122.24, 1e-9);

    // The around space comes off every side of the cell: 793.92 − 2 × 10 = 773.92 and 1122.24 − 20
    // = 1102.24, with the cell starting at 10, 10.
    auto cells = LayoutCells(page, Grid(1, 1, 10));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_DOUBLE_EQ(cells[0].x, 10);
    EXPECT_DOUBLE_EQ(cells[0].y, 10);
    EXPECT_NEAR(cells[0].w, 773.92, 1e-9);
    EXPECT_NEAR(cells[0].h, 1102.24, 1e-9);

    // With Auto Fit the width is the limit and is truncated to 773; the height follows from that
    // width, 773 × 1000 / 2000 = 386.5, truncated to 386. Auto Fit keeps JPEG quality 100.
    TPlacedSize placed = FitImage(2000, 1000, cells[0], true, 100);
    EXPECT_EQ(placed.width, 773);
    EXPECT_EQ(placed.height, 386);
    EXPECT_EQ(placed.jpegQuality, 100);
    // Back to inches at 96 per inch: 773 / 96 ≈ 8.052 and 386 / 96 ≈ 4.021.
    EXPECT_NEAR(PixelsToPageUnits(placed.width, TUnit::unInches), 8.052, 5e-4);
    EXPECT_NEAR(PixelsToPageUnits(placed.height, TUnit::unInches), 4.021, 5e-4);
}

// The same page in centimetres and millimetres is set in millimetres and lays out alike.
TEST(PageGeometry, MetricPagesGiveTheSameLayout) {
    TSettingsModel m;
    TSizeF inches = PageSizeInPixels(m.Settings().page);
    m.SetPageUnit(TUnit::unCentimeters);
    TPageSetup cm = PageSetupFor(m.Settings().page);
    EXPECT_TRUE(cm.millimetres);
    EXPECT_NEAR(cm.width, 210, 1e-9);
    // These are not the raw products 8.27 × 25.39 ≈ 209.975 and 11.69 × 25.39 ≈ 296.809, so the
    // pixel size below is only compared within half a pixel of the inch page.
    EXPECT_NEAR(cm.height, 296.8, 1e-9);
    TSizeF px = PageSizeInPixels(m.Settings().page);
    EXPECT_NEAR(px.width, inches.width, 0.5);
    EXPECT_NEAR(px.height, inches.height, 0.5);

    m.SetPageUnit(TUnit::unMillimeters);
    TPageSetup mm = PageSetupFor(m.Settings().page);
    EXPECT_NEAR(mm.width, 210, 1e-9);
    // One inch of 96 pixels is taken as 25.39 mm here; a centimetre page also gives millimetres,
    // since such pages are set in millimetres.
    EXPECT_NEAR(PixelsToPageUnits(96, TUnit::unMillimeters), 25.39, 1e-12);
    EXPECT_NEAR(PixelsToPageUnits(96, TUnit::unCentimeters), 25.39, 1e-12);
}

TEST(PageGeometry, CellsFillRowsLeftToRight) {
    TSettingsModel m;
    auto cells = LayoutCells(m.Settings().page, Grid(2, 3, 5));
    ASSERT_EQ(cells.size(), 6u);
    // Before the space, each grid cell is a third of the page wide and half of it high; an around
    // space of 5 on each side takes 10 off each dimension.
    const double cellW = 793.92 / 3, cellH = 1122.24 / 2;
    for (int i = 0; i < 6; ++i) {
        // Cells run along a row first: index 4 is row 1, column 1, at x = 264.64 + 5 = 269.64 and
        // y = 561.12 + 5 = 566.12.
        int r = i / 3, c = i % 3;
        EXPECT_NEAR(cells[i].x, c * cellW + 5, 1e-9) << i;
        EXPECT_NEAR(cells[i].y, r * cellH + 5, 1e-9) << i;
        EXPECT_NEAR(cells[i].w, cellW - 10, 1e-9);
        EXPECT_NEAR(cells[i].h, cellH - 10, 1e-9);
    }
}

// Every image ends inside its cell's inner rectangle, aspect kept; what already fitted keeps
// its old size; no side drops below a pixel; pixels of another shape are made square first.
TEST(PageGeometry, FitThinAndFaxTable) {
    struct Case {
        const char* what;
        int w, h, dpiX, dpiY;
        TCellRect cell;
        bool autoFit;
        double scale;
        TPlacedSize want;
    };
    const TCellRect wide{0, 0, 500, 200};
    const TCellRect a4{10, 10, 773.92, 1102.24};       // 1 x 1, Around Space 10
    const TCellRect halfA4{0, 0, 793.92 / 2, 1122.24}; // 1 x 2, no space
    const TCellRect letter{0, 0, 816, 1056};           // 8.5 x 11 in, 1 x 1
    // In the wide cell, 600 × 400 is limited by height, and 200 / 400 halves it to 300 × 200. For
    // 3000 × 4000 in a cell 396.96 wide, the width is truncated to 396 and the height is derived
    // as 396 × 4000 / 3000 = 528, not 529.28. Thin images are raised to one pixel, but a cell
    // under a pixel high, or Scale 0, gives nothing. Scale mode ignores the cell and gives quality
    // 90 in every case here.
    const Case cases[] = {
        {"wider than high, too high", 600, 400, 96, 96, wide, true, 100, {300, 200, 100}},
        {"fits: kept", 300, 150, 96, 96, wide, true, 100, {300, 150, 100}},
        {"narrow enough, too high", 300, 250, 96, 96, wide, true, 100, {240, 200, 100}},
        {"square, limited by height", 400, 400, 96, 96, wide, true, 100, {200, 200, 100}},
        {"high, limited by height", 100, 900, 96, 96, wide, true, 100, {22, 200, 100}},
        {"A4 example kept", 2000, 1000, 300, 300, a4, true, 100, {773, 386, 100}},
        {"portrait photo, half page", 3000, 4000, 72, 72, halfA4, true, 100, {396, 528, 100}},
        {"landscape photo, half page", 4000, 3000, 72, 72, halfA4, true, 100, {396, 297, 100}},
        {"thin, Auto Fit", 2000, 2, 96, 96, a4, true, 100, {773, 1, 100}},
        {"thin and high, Auto Fit", 3, 5000, 96, 96, a4, true, 100, {1, 1102, 100}},
        {"thin, Scale 50", 600, 1, 96, 96, wide, false, 50, {300, 1, 90}},
        {"tiny, Scale 10", 5, 5, 96, 96, wide, false, 10, {1, 1, 90}},
        {"Scale ignores the cell", 600, 400, 96, 96, wide, false, 100, {600, 400, 90}},
        {"Scale 50 truncates", 601, 401, 96, 96, wide, false, 50, {300, 200, 90}},
        {"Scale 0: nothing", 600, 400, 96, 96, wide, false, 0, {0, 0, 90}},
        {"no room in the cell", 600, 400, 96, 96, {0, 0, -20, -20}, true, 100, {0, 0, 100}},
        {"under a pixel of room", 2000, 2, 96, 96, {0, 0, 500, 0.5}, true, 100, {0, 0, 100}},
        {"fax, Scale 100", 1728, 1146, 204, 98, wide, false, 100, {1728, 2386, 90}},
        {"fax on a Letter page", 1728, 1146, 204, 98, letter, true, 100, {764, 1056, 100}},
        {"fax, finer vertically", 1146, 1728, 98, 204, wide, false, 100, {2386, 1728, 90}},
        {"square pixels untouched", 1728, 1146, 204, 204, wide, false, 100, {1728, 1146, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pixels are stretched along the coarser axis, with rounding: 1146 × 204 / 98 ≈ 2385.55
        // becomes 2386.
        TPixelSize square = SquarePixelSize(c.w, c.h, c.dpiX, c.dpiY);
        TPlacedSize got = FitImage(square.width, square.height, c.cell, c.autoFit, c.scale);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.jpegQuality, c.want.jpegQuality);
        EXPECT_EQ(got.Empty(), c.want.width == 0);
        // Only Auto Fit must stay inside the cell; Scale results may exceed it.
        if (c.autoFit && !got.Empty()) {
            EXPECT_LE(got.width, c.cell.w);
            EXPECT_LE(got.height, c.cell.h);
        }
    }
}

// Resolutions that say nothing usable, or would make an image too large, leave it as it is.
TEST(PageGeometry, SquarePixelsOnlyForUsableResolutions) {
    EXPECT_EQ(SquarePixelSize(100, 50, 0, 98), (TPixelSize{100, 50}));
    EXPECT_EQ(SquarePixelSize(100, 50, 200, -1), (TPixelSize{100, 50}));
    // Stretching 50 by 2'000'000'000 would give 1e11 pixels, so the size is left as it is.
    EXPECT_EQ(SquarePixelSize(100, 50, 2'000'000'000, 1), (TPixelSize{100, 50}));
    EXPECT_EQ(SquarePixelSize(0, 50, 200, 100), (TPixelSize{0, 50}));
    EXPECT_EQ(SquarePixelSize(100, 50, 200, 100), (TPixelSize{100, 100}));
    EXPECT_EQ(SquarePixelSize(100, 50, 100, 300), (TPixelSize{300, 50}));
}

} // namespace
} // namespace zembrask::conversion
