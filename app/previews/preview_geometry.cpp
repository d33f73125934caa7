/*
 * Computes the previews' geometry in pixels of a preview's own size. This covers the control sizes
 * and centred page outlines for each preview kind, the layout grid with its image boxes, margin
 * insets, aligned boxes, watermark offsets, picture scale and opacity alpha. The functions keep no
 * state: the paint code gets an outline from OutlineRect and passes it to MarginRect and
 * LayoutGrid.
 */
#include "app/previews/preview_geometry.h"

#include "conversion/units.h"

#include <algorithm>
#include <cmath>

namespace zembrask::app {

using conversion::TOrientation;

QSize PreviewSize(TPreviewKind kind) {
    switch (kind) {
    case TPreviewKind::pkPage:
        return {234, 280};
    case TPreviewKind::pkLayout:
        return {327, 407};
    case TPreviewKind::pkWatermark:
        return {254, 319};
    }
    // Reached only for a value outside the enum, and then gives an empty size.
    return {};
}

QSize OutlineSize(TPreviewKind kind, TOrientation orientation) {
    // Automatic shows the page upright, as its size is shown.
    const bool portrait = orientation != TOrientation::orLandscape;
    switch (kind) {
    case TPreviewKind::pkPage:
        return portrait ? QSize(135, 175) : QSize(175, 135);
    case TPreviewKind::pkLayout:
        return portrait ? QSize(260, 347) : QSize(276, 205);
    case TPreviewKind::pkWatermark:
        return portrait ? QSize(199, 268) : QSize(199, 142);
    }
    return {};
}

QRect OutlineRect(TPreviewKind kind, TOrientation orientation) {
    const QSize control = PreviewSize(kind);
    const QSize outline = OutlineSize(kind, orientation);
    // For example, the upright page outline in its 234 x 280 control starts at ((234 - 135) / 2,
    // (280 - 175) / 2) = (49, 52), with both halves truncated.
    return {(control.width() - outline.width()) / 2, (control.height() - outline.height()) / 2,
            outline.width(), outline.height()};
}

TLayoutGrid LayoutGrid(const QRect& outline, int rows, int columns, int space) {
    TLayoutGrid grid;
    if (rows < 1 || columns < 1)
        return grid;
    const int x = outline.x();
    const int y = outline.y();
    // Integer division can leave pixels over: a height of 347 in 3 rows gives cells of 115, lines
    // at y + 115, 230 and 345, and 2 pixels below the last line.
    const int ch = rows >= 2 ? outline.height() / rows : outline.height();
    const int cw = columns >= 2 ? outline.width() / columns : outline.width();
    grid.cell = {cw, ch};
    for (int r = 1; r <= rows; ++r)
        grid.rowLines.push_back(y + r * ch);
    for (int c = 1; c <= columns; ++c)
        grid.columnLines.push_back(x + c * cw);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each box starts `space` pixels inside its cell and is 2 * space smaller: with space
            // 5 and cell width 100, column 1 starts at x + 10 + 95 = x + 105.
            const int left = x + space * (c + 1) + c * (cw - space);
            const int top = y + space * (r + 1) + r * (ch - space);
            const int width = cw - 2 * space;
            const int height = ch - 2 * space;
            // When space is more than half a cell, the box is left out, so `boxes` can hold fewer
            // than rows * columns entries.
            if (width >= 0 && height >= 0)
                grid.boxes.emplace_back(left, top, width, height);
        }
    }
    return grid;
}

QRect MarginRect(const QRect& outline, const conversion::TPageSettings& page) {
    // The negated tests also return the outline unchanged for NaN page sizes, not only for zero or
    // negative ones.
    if (!(page.widthOfInch > 0) || !(page.heightOfInch > 0))
        return outline;
    auto part = [](double margin, double side, int pixels) {
        // Each margin is its share of the page side, clamped to 0..0.5 and scaled to the outline,
        // then truncated: a 1 inch margin on an 8.5 inch width over 199 pixels gives int(0.1176 *
        // 199) = 23.
        return static_cast<int>(std::clamp(margin / side, 0.0, 0.5) * pixels);
    };
    const int w = outline.width(), h = outline.height();
    return outline.adjusted(part(page.marginLeft, page.widthOfInch, w),
                            part(page.marginTop, page.heightOfInch, h),
                            -part(page.marginRight, page.widthOfInch, w),
                            -part(page.marginBottom, page.heightOfInch, h));
}

QRect AlignedBox(const QRect& cell, conversion::TCellAlign align) {
    const int i = static_cast<int>(align);
    // The alignment's integer value is read as a 3 x 3 position: i % 3 is the column and i / 3 the
    // row, each moving the box by 0, half or all of the spare space. For example, i = 4 in a 90 x
    // 60 cell gives a 60 x 40 box at (+15, +10).
    const int w = cell.width() * 2 / 3, h = cell.height() * 2 / 3;
    return {cell.x() + (cell.width() - w) * (i % 3) / 2,
            cell.y() + (cell.height() - h) * (i / 3) / 2, w, h};
}

QPoint PreviewWatermarkOffset(const conversion::TConversionSettings& s, QSize outline,
                              int defaultTop) {
    const auto& w = s.watermark;
    const auto& p = s.page;
    // The inch fields follow the shown offsets; a page is never narrower than its minimum.
    const int x = p.widthOfInch > 0
                      ? static_cast<int>(w.offsetLeftOfInch / p.widthOfInch * outline.width())
                      : 0;
    const int y = p.heightOfInch > 0
                      ? static_cast<int>(w.offsetTopOfInch / p.heightOfInch * outline.height())
                      : 0;
    // A top that truncates to 0, including one on a page with no height, is replaced by
    // `defaultTop`; a zero x is kept.
    return {x, y == 0 ? defaultTop : y};
}

double PreviewImageScale(const conversion::TConversionSettings& s, QSize outline) {
    const auto& p = s.page;
    const double px = conversion::kLayoutPixelsPerInch;
    // A wider-than-tall outline scales by width, any other by height: an outline 268 pixels high
    // on an 11 inch page at 96 pixels per inch gives 268 / 1056, about 0.254.
    if (outline.height() < outline.width())
        return p.widthOfInch > 0 ? outline.width() / (p.widthOfInch * px) : 0;
    return p.heightOfInch > 0 ? outline.height() / (p.heightOfInch * px) : 0;
}

int OpacityAlpha(double opacity) {
    // NaN, both infinities and non-positive values give 0; a value in between is truncated, so 50
    // gives 127.
    if (!std::isfinite(opacity) || opacity <= 0)
        return 0;
    if (opacity >= 100)
        return 255;
    return static_cast<int>(opacity / 100 * 255);
}

} // namespace zembrask::app
