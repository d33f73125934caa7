/*
 * Draws the wait window's fixed-size animation: a stack of sheets on the left, a PDF page on the
 * right, and a coloured photo that hops between them. A QTimer owned by the widget advances frame_
 * every 80 ms through 15 frames and requests a repaint; paintEvent redraws the whole picture from
 * frame_ alone, so no other drawing state is kept. The rectangle helpers take inclusive pixel
 * corners.
 */
#include "app/wait_animation.h"

#include <QPainter>
#include <QPolygonF>
#include <array>

namespace zembrask::app {

namespace {

// 15 frames of 80 ms give a 1.2 second loop; the width matches the wait dialog's fixed width.
constexpr int kFrames = 15, kFrameMs = 80, kWidth = 553, kHeight = 76;

// Outlined rectangles take the pixels from (x0, y0) to (x1, y1), both included.
void Box(QPainter& p, int x0, int y0, int x1, int y1) {
    // With a one-pixel pen, drawRect covers width plus one pixels, so the plain difference reaches
    // x1 and y1.
    p.drawRect(x0, y0, x1 - x0, y1 - y0);
}

void Filled(QPainter& p, int x0, int y0, int x1, int y1, const QColor& color) {
    // fillRect has no pen, hence the plus one: Filled(476, 52, 526, 64) fills 51 by 13 pixels.
    p.fillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, color);
}

// Pixel centres, as in the outlines.
QPolygonF Shape(std::initializer_list<QPointF> points) {
    QPolygonF shape;
    for (const QPointF& at : points)
        shape << at + QPointF(0.5, 0.5);
    return shape;
}

void DrawStackAndPage(QPainter& p, int frame) {
    p.setPen(QColor(0x80, 0x90, 0xa8));
    const std::array<QColor, 3> sheets{QColor(0xd0, 0xd8, 0xe4), QColor(0xdf, 0xe6, 0xef),
                                       QColor(0xee, 0xf2, 0xf7)};
    // Each sheet is 4 pixels further left and down than the last: i = 0 spans (20, 18) to (62,
    // 52), i = 2 spans (12, 26) to (54, 60), drawn last and so on top.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(sheets[std::size_t(i)]);
        Box(p, 20 - 4 * i, 18 + 4 * i, 62 - 4 * i, 52 + 4 * i);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x5a, 0x6a, 0x80));
    p.setBrush(Qt::white);
    p.drawPolygon(Shape({{470, 8}, {518, 8}, {532, 22}, {532, 68}, {470, 68}}));
    p.setBrush(QColor(0xc0, 0xc8, 0xd4));
    p.drawPolygon(Shape({{518, 8}, {518, 22}, {532, 22}}));
    // Antialiasing is turned off again so the filled bars and the photo's outline keep sharp pixel
    // edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    Filled(p, 476, 52, 526, 64, QColor(0xc6, 0x28, 0x28));
    QFont bold("DejaVu Sans");
    bold.setPixelSize(10);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(QPointF(490, 62), "PDF");
    // The page's lines fill as the photos arrive.
    const int filled = frame * 3;
    Filled(p, 478, 16, 478 + filled, 20, QColor(0x99, 0xaa, 0xbb));
    Filled(p, 478, 26, 478 + filled / 2 + 10, 30, QColor(0x99, 0xaa, 0xbb));
}

void DrawPhoto(QPainter& p, int frame) {
    const std::array<QColor, 5> colors{QColor(0xe8, 0x73, 0x4a), QColor(0x4a, 0x9b, 0xe8),
                                       QColor(0x5c, 0xbf, 0x6a), QColor(0xe8, 0xc4, 0x4a),
                                       QColor(0x9a, 0x6a, 0xe8)};
    // 27 pixels per frame: frame 0 starts at 70, frame 14 at 448, so its right edge at 478
    // overlaps the page's left edge at 470.
    const int x = 70 + frame * 27;
    // Zero at frames 0 and 14 and highest at frame 7, where 7 * 7 / 4 rounds down to 12, giving y
    // = 26.
    const int y = 38 - frame * (14 - frame) / 4; // up and down again
    p.setPen(QColor(0x40, 0x40, 0x40));
    // The colour changes every frame; 15 frames make three full rounds of 5 colours, so frame 14
    // to frame 0 continues the sequence.
    p.setBrush(colors[std::size_t(frame % 5)]);
    Box(p, x, y - 12, x + 30, y + 10);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + 9.5, y - 4.5), 3, 3);
    p.setBrush(QColor(0x30, 0x60, 0x30));
    p.drawPolygon(Shape({{x + 2.0, y + 8.0}, {x + 14.0, y - 2.0}, {x + 28.0, y + 8.0}}));
}

} // namespace

TWaitAnimation::TWaitAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName("ImageAnimate");
    setFixedSize(kWidth, kHeight);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The remainder wraps frame 14 back to 0; timer_ is a member, so the connection cannot
        // outlive the widget.
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
    timer_.start(kFrameMs);
}

void TWaitAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole area is repainted each time, so nothing from the previous frame stays visible.
    p.fillRect(rect(), Qt::white);
    DrawStackAndPage(p, frame_);
    DrawPhoto(p, frame_);
}

} // namespace zembrask::app
