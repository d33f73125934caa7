#include "conversion/page_geometry.h"
#include "conversion/settings_model.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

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

    TSizeF px = PageSizeInPixels(page);
    EXPECT_NEAR(px.width, 793.92, 1e-9);
    EXPECT_NEAR(px.height, 1122.24, 1e-9);

    auto cells = LayoutCells(page, Grid(1, 1, 10));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_DOUBLE_EQ(cells[0].x, 10);
    EXPECT_DOUBLE_EQ(cells[0].y, 10);
    EXPECT_NEAR(cells[0].w, 773.92, 1e-9);
    EXPECT_NEAR(cells[0].h, 1102.24, 1e-9);

    TPlacedSize placed = FitImage(2000, 1000, cells[0], true, 100);
    EXPECT_EQ(placed.width, 773);
    EXPECT_EQ(placed.height, 386);
    EXPECT_EQ(placed.jpegQuality, 100);
    EXPECT_NEAR(PixelsToPageUnits(placed.width, TUnit::unInchs), 8.052, 5e-4);
    EXPECT_NEAR(PixelsToPageUnits(placed.height, TUnit::unInchs), 4.021, 5e-4);
}

// The same page in centimetres and millimetres is set in millimetres and lays out alike.
TEST(PageGeometry, MetricPagesGiveTheSameLayout) {
    TSettingsModel m;
    TSizeF inches = PageSizeInPixels(m.Settings().page);
    m.SetPageUnit(TUnit::unCentimeters);
    TPageSetup cm = PageSetupFor(m.Settings().page);
    EXPECT_TRUE(cm.millimetres);
    EXPECT_NEAR(cm.width, 210, 1e-9);
    EXPECT_NEAR(cm.height, 296.8, 1e-9);
    TSizeF px = PageSizeInPixels(m.Settings().page);
    EXPECT_NEAR(px.width, inches.width, 0.5);
    EXPECT_NEAR(px.height, inches.height, 0.5);

    m.SetPageUnit(TUnit::unMillimeters);
    TPageSetup mm = PageSetupFor(m.Settings().page);
    EXPECT_NEAR(mm.width, 210, 1e-9);
    EXPECT_NEAR(PixelsToPageUnits(96, TUnit::unMillimeters), 25.39, 1e-12);
    EXPECT_NEAR(PixelsToPageUnits(96, TUnit::unCentimeters), 25.39, 1e-12);
}

TEST(PageGeometry, CellsFillRowsLeftToRight) {
    TSettingsModel m;
    auto cells = LayoutCells(m.Settings().page, Grid(2, 3, 5));
    ASSERT_EQ(cells.size(), 6u);
    const double cellW = 793.92 / 3, cellH = 1122.24 / 2;
    for (int i = 0; i < 6; ++i) {
        int r = i / 3, c = i % 3;
        EXPECT_NEAR(cells[i].x, c * cellW + 5, 1e-9) << i;
        EXPECT_NEAR(cells[i].y, r * cellH + 5, 1e-9) << i;
        EXPECT_NEAR(cells[i].w, cellW - 10, 1e-9);
        EXPECT_NEAR(cells[i].h, cellH - 10, 1e-9);
    }
}

TEST(PageGeometry, FitLimitsOnlyTheLongerSide) {
    struct Case {
        int w, h;
        TCellRect cell;
        bool autoFit;
        double scale;
        TPlacedSize want;
    };
    const TCellRect wide{0, 0, 500, 200};
    const Case cases[] = {
        {600, 400, wide, true, 100, {500, 333, 100}}, // wider than high: runs over in height
        {300, 150, wide, true, 100, {300, 150, 100}}, // fits: kept
        {300, 250, wide, true, 100, {300, 250, 100}}, // wider than high, narrow enough: kept
        {400, 400, wide, true, 100, {200, 200, 100}}, // square counts as high
        {100, 900, wide, true, 100, {22, 200, 100}},
        {600, 400, wide, false, 100, {600, 400, 90}}, // scale ignores the cell
        {601, 401, wide, false, 50, {300, 200, 90}},
        {600, 400, wide, false, 0, {0, 0, 90}},               // nothing to draw
        {600, 400, {0, 0, -20, -20}, true, 100, {0, 0, 100}}, // no room in the cell
    };
    for (const Case& c : cases) {
        TPlacedSize got = FitImage(c.w, c.h, c.cell, c.autoFit, c.scale);
        EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_EQ(got.jpegQuality, c.want.jpegQuality);
        EXPECT_EQ(got.Empty(), c.want.width == 0);
    }
}

} // namespace
} // namespace zembrask::conversion
