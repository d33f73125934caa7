#include "conversion/page_geometry.h"

#include "conversion/units.h"

#include <cmath>
#include <limits>

namespace zembrask::conversion {

TPageSetup PageSetupFor(const TPageSettings& page) {
    switch (page.unit) {
    case TUnit::unCentimeters:
        return {true, page.width * 10, page.height * 10};
    case TUnit::unMillimeters:
        return {true, page.width, page.height};
    case TUnit::unInchs:
        break;
    }
    return {false, page.width, page.height};
}

namespace {

double InchesForLayout(double value, TUnit unit) {
    // Division first, as the page was shown.
    switch (unit) {
    case TUnit::unCentimeters:
        return value / kMillimetresPerInch * 10;
    case TUnit::unMillimeters:
        return value / kMillimetresPerInch;
    case TUnit::unInchs:
        break;
    }
    return value;
}

// Trunc into an int, with sizes no image can have kept out.
int TruncPixels(double v) {
    if (!(v > 0))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}

} // namespace

TSizeF PageSizeInPixels(const TPageSettings& page) {
    return {InchesForLayout(page.width, page.unit) * kLayoutPixelsPerInch,
            InchesForLayout(page.height, page.unit) * kLayoutPixelsPerInch};
}

double PixelsToPageUnits(double pixels, TUnit unit) {
    if (unit == TUnit::unInchs)
        return pixels / kLayoutPixelsPerInch;
    return pixels / kLayoutPixelsPerInch * kMillimetresPerInch;
}

std::vector<TCellRect> LayoutCells(const TPageSettings& page, const TLayoutSettings& layout) {
    const int rows = layout.rows, columns = layout.columns, s = layout.aroundSpace;
    TSizeF px = PageSizeInPixels(page);
    double cellH = rows >= 2 ? px.height / rows : px.height;
    double cellW = columns >= 2 ? px.width / columns : px.width;
    std::vector<TCellRect> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back({(cellW - s) * c + (c + 1) * s, (cellH - s) * r + (r + 1) * s,
                             cellW - 2 * s, cellH - 2 * s});
    return cells;
}

TPlacedSize FitImage(int width, int height, const TCellRect& cell, bool autoFit, double scale) {
    if (width <= 0 || height <= 0)
        return {0, 0, 100};
    const double W = width, H = height;
    if (!autoFit) {
        double f = scale / 100;
        return {TruncPixels(W * f), TruncPixels(H * f), 90};
    }
    // Only the longer side is limited; the other follows the aspect ratio.
    if (W > cell.w || H > cell.h) {
        if (W > H) {
            int newW = W > cell.w ? TruncPixels(cell.w) : width;
            return {newW, TruncPixels(H / W * newW), 100};
        }
        int newH = H > cell.h ? TruncPixels(cell.h) : height;
        return {TruncPixels(W / H * newH), newH, 100};
    }
    return {width, height, 100};
}

} // namespace zembrask::conversion
