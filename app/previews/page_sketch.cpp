#include "app/previews/page_sketch.h"

#include <QPainter>
#include <QPolygonF>

namespace zembrask::app {

namespace {

constexpr int kWidth = 135, kHeight = 175; // the upright sheet

// Grey lines of text from `top`, 8 pixels apart; the last one is `lastWidth` long.
void DrawTextLines(QPainter& painter, int top, int count, int lastWidth) {
    for (int i = 0; i < count; ++i)
        painter.drawRect(14, top + 8 * i, i + 1 == count ? lastWidth : 107, 4);
}

void DrawUpright(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
    painter.setBrush(QColor(0x3f, 0x5f, 0x8a));
    painter.drawRect(14, 14, 77, 7);
    painter.setBrush(QColor(0x9a, 0xab, 0xbb));
    DrawTextLines(painter, 30, 3, 91);
    DrawTextLines(painter, 128, 4, 67);

    painter.setPen(QColor(0x5a, 0x73, 0x94));
    painter.setBrush(QColor(0xdd, 0xe7, 0xf2));
    painter.drawRect(14, 60, 106, 56);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawEllipse(QPointF(36.5, 76.5), 6, 6);
    painter.setBrush(QColor(0x4c, 0x8c, 0x4a));
    // Pixel centres, as the sheet was first drawn.
    painter.drawPolygon(QPolygonF({{16.5, 114.5}, {50.5, 86.5}, {76.5, 114.5}}));
    painter.drawPolygon(QPolygonF({{56.5, 114.5}, {88.5, 80.5}, {118.5, 114.5}}));
}

} // namespace

void DrawPageSketch(QPainter& painter, const QRect& outline, bool portrait) {
    painter.save();
    painter.translate(outline.topLeft());
    // The sheet is drawn upright at its own size and fitted to the outline.
    if (portrait) {
        painter.scale(double(outline.width()) / kWidth, double(outline.height()) / kHeight);
    } else {
        // Turned a quarter to the left: the sheet's top edge is the outline's left one.
        painter.scale(double(outline.width()) / kHeight, double(outline.height()) / kWidth);
        painter.translate(0, kWidth);
        painter.rotate(-90);
    }
    DrawUpright(painter);
    painter.restore();
    // The edge unturned, so it falls on the outline's pixels whichever way the sheet lies.
    painter.save();
    painter.setPen(QColor(0x30, 0x3a, 0x48));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace zembrask::app
