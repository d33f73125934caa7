#pragma once
// Where the previews draw: outlines, layout cells and watermark positions, in preview pixels.
// The previews are schematic: an outline has a fixed size whatever the page size is.

#include "conversion/settings.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace zembrask::app {

enum class TPreviewKind { pkPage, pkLayout, pkWatermark };

// The size of the preview's control.
QSize PreviewSize(TPreviewKind kind);

// The page outline's size (for the page preview, its picture's size).
QSize OutlineSize(TPreviewKind kind, conversion::TOrientation orientation);

// The outline centred in its control; halving truncates.
QRect OutlineRect(TPreviewKind kind, conversion::TOrientation orientation);

struct TLayoutGrid {
    QSize cell;                // one cell of the rows x columns grid
    std::vector<int> rowLines; // y of the dashed lines below each row
    std::vector<int> columnLines;
    std::vector<QRect> boxes; // the image boxes inside the space, row by row; none too small
};

// The grid of `rows` x `columns` cells on `outline` with `space` pixels around each image.
TLayoutGrid LayoutGrid(const QRect& outline, int rows, int columns, int space);

// The part of the outline inside the page margins, in proportion to the page size.
QRect MarginRect(const QRect& outline, const conversion::TPageSettings& page);

// A box of two thirds of the cell placed in it as `align` says.
QRect AlignedBox(const QRect& cell, conversion::TCellAlign align);

// The watermark offsets as a point on an outline of `outline` size, relative to its top left.
// A top that comes out 0 becomes `defaultTop`.
QPoint PreviewWatermarkOffset(const conversion::TConversionSettings& settings, QSize outline,
                              int defaultTop);

// How much a picture shown at 96 pixels per inch on the page is reduced on the outline.
double PreviewImageScale(const conversion::TConversionSettings& settings, QSize outline);

// Opacity in percent as an alpha of 0..255.
int OpacityAlpha(double opacity);

} // namespace zembrask::app
