#pragma once
// The arithmetic of page layout, in layout pixels of 1/96 inch: page size, grid cells and
// the size each image is given. Pure functions of the settings.

#include "conversion/settings.h"

#include <vector>

namespace zembrask::conversion {

// What a page is set to on the PDF side: inches as shown, centimetres as millimetres.
struct TPageSetup {
    bool millimetres = false; // else inches
    double width = 0;
    double height = 0;
};
TPageSetup PageSetupFor(const TPageSettings& page);

struct TSizeF {
    double width = 0;
    double height = 0;
};
TSizeF PageSizeInPixels(const TPageSettings& page);

// Layout pixels in the PDF page unit (inches, or millimetres for both metric units).
double PixelsToPageUnits(double pixels, TUnit unit);

// The inner rectangle of a cell: the cell less the Around Space on every side.
struct TCellRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// Rows x columns inner rectangles inside the page margins, row by row, left to right.
std::vector<TCellRect> LayoutCells(const TPageSettings& page, const TLayoutSettings& layout);

struct TPointF {
    double x = 0;
    double y = 0;
};
// The top-left corner of a w x h rectangle placed in the cell; on a side where it is larger
// than the cell it starts at the cell's edge.
TPointF AlignInCell(const TCellRect& cell, double w, double h, TCellAlign align);

// The pixel size an image of width x height gets in a cell, and its JPEG quality.
struct TPlacedSize {
    int width = 0;
    int height = 0;
    int jpegQuality = 100;
    bool Empty() const { return width <= 0 || height <= 0; }
};
// Auto Fit keeps the image inside the cell on both sides, aspect kept; no side ever drops
// below 1 pixel while the cell has room.
TPlacedSize FitImage(int width, int height, const TCellRect& cell, bool autoFit, double scale);

// The pixels and JPEG quality an image of width x height is encoded with when placed at
// `placed`: one pixel per layout pixel, or with the resolution applied to images that many
// per inch of the placed size, never more than the image's own; the quality setting
// replaces the placed one when set.
TPlacedSize EncodedSize(const TPlacedSize& placed, int width, int height,
                        const TConversionSettings& settings);

struct TPixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const TPixelSize&) const = default;
};
// Past this many pixels an image keeps its pixels as they are rather than be made square.
inline constexpr double kMaxSquaredPixels = 500'000'000;
// The size of an image of width x height at dpiX x dpiY once its pixels are made square
// (a fax at 204 x 98 dpi stretched in height), so that it keeps its proportions.
TPixelSize SquarePixelSize(int width, int height, int dpiX, int dpiY);

} // namespace zembrask::conversion
