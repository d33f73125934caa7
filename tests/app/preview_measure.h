#pragma once
// Measuring what a preview drew, on its widget grabbed into an image.

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

namespace zembrask::app::test {

QImage Grab(QWidget* widget);

// The page outline: its left and top border and the first border right of and below them
// (the shadow lies beyond), found as dark runs of at least 100 pixels.
QRect MeasureOutline(const QImage& image);

// The bounding box of the pixels that `match` within `area`; null when none do.
QRect BoundsOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match);

// Lengths of the runs of matching pixels along row `y` (or column `x`) within `area`.
std::vector<int> RowRuns(const QImage& image, int y, const QRect& area,
                         const std::function<bool(QRgb)>& match);
std::vector<int> ColumnRuns(const QImage& image, int x, const QRect& area,
                            const std::function<bool(QRgb)>& match);

bool Near(QRgb pixel, QColor colour, int tolerance);
bool Dark(QRgb pixel);

} // namespace zembrask::app::test
