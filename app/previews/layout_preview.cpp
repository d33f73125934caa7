#include "app/previews/layout_preview.h"

#include "app/previews/preview_geometry.h"
#include "app/previews/preview_painting.h"

#include <QPainter>

namespace zembrask::app {

using namespace conversion;

namespace {

void DrawGridLines(QPainter& painter, const QRect& outline, const TLayoutGrid& grid) {
    QPen dashed(QColor(127, 127, 127), 1, Qt::CustomDashLine);
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    for (int y : grid.rowLines)
        painter.drawLine(outline.left(), y, outline.right(), y);
    for (int x : grid.columnLines)
        painter.drawLine(x, outline.top(), x, outline.bottom());
}

void DrawImageBoxes(QPainter& painter, const TLayoutGrid& grid) {
    const QString label = "Image";
    const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
    painter.setPen(Qt::black);
    for (const QRect& box : grid.boxes) {
        painter.fillRect(box, QColor(0, 0, 255, 30));
        if (labelWidth < box.width())
            painter.drawText(box, Qt::AlignCenter, label);
    }
}

} // namespace

TLayoutPreview::TLayoutPreview(const TSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("ImageLayout");
    setFixedSize(PreviewSize(TPreviewKind::pkLayout));
}

void TLayoutPreview::paintEvent(QPaintEvent*) {
    const TConversionSettings& s = model_.Settings();
    QPainter painter(this);
    const QRect outline = DrawBlankPage(painter, rect(), TPreviewKind::pkLayout, s.page);
    const TLayoutGrid grid =
        LayoutGrid(outline, s.layout.rows, s.layout.columns, s.layout.aroundSpace);
    DrawGridLines(painter, outline, grid);
    DrawImageBoxes(painter, grid);
}

} // namespace zembrask::app
