/*
 * Converts page settings into layout pixels and sizes images for them. LayoutCells divides the
 * area inside the margins into grid cells, FitImage sizes an image for one cell, AlignInCell
 * positions it, and EncodedSize picks the pixels and JPEG quality to encode. Pixel counts pass
 * through TruncPixels, so NaN, negative or huge values become 0 or the int maximum instead of an
 * undefined conversion.
 */
#include "conversion/page_geometry.h"

#include "conversion/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zembrask::conversion {

TPageSetup PageSetupFor(const TPageSettings& page) {
    switch (page.unit) {
    case TUnit::unCentimeters:
        // Centimetres become millimetres: 21 cm is set as 210 mm.
        return {true, page.width * 10, page.height * 10};
    case TUnit::unMillimeters:
        return {true, page.width, page.height};
    case TUnit::unInches:
        break;
    }
    return {false, page.width, page.height};
}

namespace {

double InchesForLayout(double value, TUnit unit) {
    // Division first, as the page was shown.
    switch (unit) {
    case TUnit::unCentimeters:
        // Centimetres are divided as millimetres and then multiplied by ten, and that order can
        // change the last bits of the result.
        return value / kMillimetresPerInch * 10;
    case TUnit::unMillimeters:
        return value / kMillimetresPerInch;
    case TUnit::unInches:
        break;
    }
    return value;
}

// Trunc into an int, with sizes no image can have kept out.
int TruncPixels(double v) {
    // The negated test also sends NaN to 0.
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
    if (unit == TUnit::unInches)
        return pixels / kLayoutPixelsPerInch;
    // Both metric units come back in millimetres, matching PageSetupFor.
    return pixels / kLayoutPixelsPerInch * kMillimetresPerInch;
}

std::vector<TCellRect> LayoutCells(const TPageSettings& page, const TLayoutSettings& layout) {
    const int rows = layout.rows, columns = layout.columns, s = layout.aroundSpace;
    TSizeF px = PageSizeInPixels(page);
    const double k = kLayoutPixelsPerInch;
    // Margins are multiplied by the pixels per inch directly, so they count as inches whatever the
    // page unit.
    const double left = page.marginLeft * k, top = page.marginTop * k;
    px.width -= left + page.marginRight * k;
    px.height -= top + page.marginBottom * k;
    double cellH = rows >= 2 ? px.height / rows : px.height;
    double cellW = columns >= 2 ? px.width / columns : px.width;
    std::vector<TCellRect> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back({(cellW - s) * c + (c + 1) * s + left,
                             (cellH - s) * r + (r + 1) * s + top, cellW - 2 * s, cellH - 2 * s});
    return cells;
}

TPointF AlignInCell(const TCellRect& cell, double w, double h, TCellAlign align) {
    const int i = int(align);
    // align is read as an index into a 3x3 grid, row by row. i%3 gives horizontal 0, ½ or 1, and
    // i/3 gives vertical; i=5 places the image right and vertically centred.
    const double fx = (i % 3) / 2.0, fy = (i / 3) / 2.0;
    return {cell.x + std::max(0.0, cell.w - w) * fx, cell.y + std::max(0.0, cell.h - h) * fy};
}

namespace {

// Never below 1 pixel: a thin image keeps a visible line instead of vanishing.
int AtLeastOnePixel(double v) {
    return std::max(1, TruncPixels(v));
}

// The longer side limited as the image was always placed; when that runs over the other
// side, that side is the limit instead.
TPlacedSize FitInside(int width, int height, const TCellRect& cell) {
    const double W = width, H = height;
    if (W > H) {
        // A 400x200 image in a 100x100 cell becomes 100x50. In a 100x30 cell, 50 exceeds 30, so
        // the height becomes 30 and the width 60.
        int newW = W > cell.w ? TruncPixels(cell.w) : width;
        int newH = AtLeastOnePixel(H / W * newW);
        if (newH <= cell.h)
            return {newW, newH, 100};
        newH = TruncPixels(cell.h);
        return {AtLeastOnePixel(W / H * newH), newH, 100};
    }
    // Squares and tall images are limited by height first.
    int newH = H > cell.h ? TruncPixels(cell.h) : height;
    int newW = AtLeastOnePixel(W / H * newH);
    if (newW <= cell.w)
        return {newW, newH, 100};
    newW = TruncPixels(cell.w);
    return {newW, AtLeastOnePixel(H / W * newW), 100};
}

} // namespace

TPlacedSize FitImage(int width, int height, const TCellRect& cell, bool autoFit, double scale) {
    if (width <= 0 || height <= 0)
        return {0, 0, 100};
    if (!autoFit) {
        // Scale 0 asks for no image at all; any other scale keeps at least a pixel.
        double f = scale / 100;
        if (!(f > 0))
            return {0, 0, 90};
        // A scaled image gets JPEG quality 90, a fitted one 100.
        return {AtLeastOnePixel(width * f), AtLeastOnePixel(height * f), 90};
    }
    // An image that already fits is never enlarged.
    if (width <= cell.w && height <= cell.h)
        return {width, height, 100};
    // A cell less than a pixel wide or high has no room at all.
    if (TruncPixels(cell.w) < 1 || TruncPixels(cell.h) < 1)
        return {0, 0, 100};
    return FitInside(width, height, cell);
}

TPlacedSize EncodedSize(const TPlacedSize& placed, int width, int height,
                        const TConversionSettings& settings) {
    TPlacedSize size = placed;
    if (settings.layout.jpegQuality > 0)
        size.jpegQuality = settings.layout.jpegQuality;
    // Without a resolution for images, the placed size is encoded, one pixel per layout pixel.
    if (!settings.page.resolutionForImages || placed.Empty())
        return size;
    const double f = settings.page.resolution / kLayoutPixelsPerInch;
    const double w = std::round(placed.width * f), h = std::round(placed.height * f);
    // At resolution 300, f is 300 / kLayoutPixelsPerInch. If either rounded side reaches the
    // image's own size, both sides take the original size, so neither is upscaled and proportions
    // hold.
    if (w >= width || h >= height) {
        size.width = width;
        size.height = height;
    } else {
        size.width = AtLeastOnePixel(w);
        size.height = AtLeastOnePixel(h);
    }
    return size;
}

TPixelSize SquarePixelSize(int width, int height, int dpiX, int dpiY) {
    if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0 || dpiX == dpiY)
        return {width, height};
    // The coarser axis is stretched to the finer one's resolution.
    double w = width, h = height;
    if (dpiX > dpiY)
        h = std::round(h * dpiX / dpiY);
    else
        w = std::round(w * dpiY / dpiX);
    // The product is checked in double, so it cannot overflow. Under the limit, each side is below
    // the int maximum, which makes the casts below well defined.
    if (w * h > double(kMaxSquaredPixels))
        return {width, height};
    return {int(w), int(h)};
}

} // namespace zembrask::conversion
