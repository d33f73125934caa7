/*
 * Paints the Layout Settings preview from the model's current settings at each paint event: a
 * blank page outline, the margin area as a dotted orange rectangle when the margins take any
 * pixels, the dashed grid lines, and a shaded box for each cell's image. All positions come from
 * the preview geometry functions, which work in preview pixels.
 */
#include "app/previews/layout_preview.h"

#include "app/previews/preview_geometry.h"
#include "app/previews/preview_painting.h"

#include <QPainter>

namespace zembrask::app {

using namespace conversion;

namespace {

void DrawGridLines(QPainter& painter, const QRect& outline, const TLayoutGrid& grid) {
    QPen dashed(QColor(127, 127, 127), 1, Qt::CustomDashLine);
    // The pattern is in pen widths, so at width 1 the lines are 3 pixels on and 3 pixels off.
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    for (int y : grid.rowLines)
        painter.drawLine(outline.left(), y, outline.right(), y);
    for (int x : grid.columnLines)
        painter.drawLine(x, outline.top(), x, outline.bottom());
}

void DrawImageBoxes(QPainter& painter, const TLayoutGrid& grid, TCellAlign align) {
    const QString label = TLayoutPreview::tr("Image");
    const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
    painter.setPen(Qt::black);
    for (QRect box : grid.boxes) {
        // Top left shows the image filling its cell; the other places show it smaller.
        if (align != TCellAlign::caTopLeft)
            box = AlignedBox(box, align);
        painter.fillRect(box, QColor(0, 0, 255, 30));
        // The label is drawn only when it fits inside the box's width, so narrow boxes stay
        // unlabelled.
        if (labelWidth < box.width())
            painter.drawText(box, Qt::AlignCenter, label);
    }
}

} // namespace

TLayoutPreview::TLayoutPreview(const TSettingsModel& model, QWidget* parent)
    : TGrowingPreview(TPreviewKind::pkLayout, parent), model_(model) {
    setObjectName("ImageLayout");
}

void TLayoutPreview::paintEvent(QPaintEvent*) {
    const TConversionSettings& s = model_.Settings();
    QPainter painter(this);
    const QRect outline = DrawBlankPage(painter, size(), TPreviewKind::pkLayout, s.page, palette());
    const QRect inner = MarginRect(outline, s.page);
    if (inner != outline) {
        painter.setPen(QPen(QColor(200, 120, 0), 1, Qt::DotLine));
        // Shrinking by one pixel keeps the one-pixel outline on the rectangle's own pixels instead
        // of one pixel past its right and bottom edges.
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    const TLayoutGrid grid =
        LayoutGrid(inner, s.layout.rows, s.layout.columns, s.layout.aroundSpace);
    DrawGridLines(painter, inner, grid);
    DrawImageBoxes(painter, grid, s.layout.align);
}

} // namespace zembrask::app
