/*
 * Paints what every preview shares: the base-coloured background and the painter's scale, the page
 * with its shadow and border, and the page's width and height written along the outline's top and
 * left sides. DrawBlankPage keeps the needed order: BeginPreview comes first, since the outline
 * and marks are drawn in the coordinates it sets up, then the page, then the marks beside it. The
 * painter keeps that transform after DrawBlankPage returns, so callers draw into the outline in
 * the same coordinates.
 */
#include "app/previews/preview_painting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace zembrask::app {

namespace {

// Gaps in the painter's units between the outline and the width strip above it, and between the
// outline and the height strip to its left.
constexpr int kWidthMarkGap = 5;
constexpr int kHeightMarkGap = 8;

// "|<", the value and ">|" along a strip of `length` whose bottom edge is at y = 0.
void DrawMarkStrip(QPainter& painter, int length, double value) {
    const int h = painter.fontMetrics().height();
    const QRect strip(0, -h, length, h);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignBottom, "|<");
    painter.drawText(strip, Qt::AlignHCenter | Qt::AlignBottom, QString::number(value, 'f', 2));
    painter.drawText(strip, Qt::AlignRight | Qt::AlignBottom, ">|");
}

} // namespace

void BeginPreview(QPainter& painter, QSize area, TPreviewKind kind, const QPalette& palette) {
    painter.fillRect(QRect(QPoint(0, 0), area), palette.base());
    const QSize own = PreviewSize(kind);
    // The smaller ratio keeps the aspect: an area of 400x300 for an own size of 200x100 gives
    // min(2, 3) = 2, and the 100 pixels of height left over are split to centre it. At 1 or below
    // the painter stays unscaled and unmoved.
    const double scale =
        std::min(double(area.width()) / own.width(), double(area.height()) / own.height());
    if (scale <= 1)
        return;
    painter.translate((area.width() - own.width() * scale) / 2,
                      (area.height() - own.height() * scale) / 2);
    painter.scale(scale, scale);
}

void DrawPageOutline(QPainter& painter, const QRect& outline) {
    painter.fillRect(outline.translated(3, 3), Qt::black);
    painter.fillRect(outline, Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // QPainter's outline of a rectangle covers one pixel more on the right and bottom.
    painter.drawRect(outline.adjusted(0, 0, -1, -1));
}

void DrawDimensionMarks(QPainter& painter, const QRect& outline, double width, double height,
                        const QColor& color) {
    painter.save();
    painter.setPen(color);
    painter.translate(outline.left(), outline.top() - kWidthMarkGap);
    DrawMarkStrip(painter, outline.width(), width);
    painter.restore();

    painter.save();
    painter.setPen(color);
    painter.translate(outline.left() - kHeightMarkGap, outline.top() + outline.height());
    painter.rotate(-90);
    DrawMarkStrip(painter, outline.height(), height);
    painter.restore();
}

QRect DrawBlankPage(QPainter& painter, QSize area, TPreviewKind kind,
                    const conversion::TPageSettings& page, const QPalette& palette) {
    BeginPreview(painter, area, kind, palette);
    const QRect outline = OutlineRect(kind, page.orientation);
    DrawPageOutline(painter, outline);
    DrawDimensionMarks(painter, outline, page.width, page.height, palette.color(QPalette::Text));
    return outline;
}

} // namespace zembrask::app
