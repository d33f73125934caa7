/*
 * Grabs a widget into an RGB32 image and measures what it drew there. MeasureOutline finds the
 * page outline from border lines: each is a column or row holding a dark run of at least
 * kBorderRun pixels, with Dark deciding which pixels count. BoundsOf and the row and column run
 * functions scan a caller's area with a pixel predicate, such as Dark, Near or one of the test's
 * own. Everything reads the image with pixel(), so areas are expected to lie inside it.
 */
#include "preview_measure.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zembrask::app::test {

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each channel must be strictly below 100, so mid-grey pixels do not count as dark.
bool Dark(QRgb p) {
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

// The tolerance is inclusive and checked per channel, so a pixel off by exactly `tolerance` in
// every channel still matches.
bool Near(QRgb p, QColor c, int tolerance) {
    return std::abs(qRed(p) - c.red()) <= tolerance &&
           std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

namespace {

constexpr int kBorderRun = 100;

// Scans column `line` when `vertical`, otherwise row `line`, and returns the longest unbroken
// stretch of dark pixels in it.
int LongestRun(const QImage& image, bool vertical, int line) {
    int longest = 0, run = 0;
    const int length = vertical ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
        const QRgb p = vertical ? image.pixel(line, i) : image.pixel(i, line);
        run = Dark(p) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The first and second line (column or row) holding a long dark run, the second at least
// `gap` past the first.
std::pair<int, int> BorderLines(const QImage& image, bool vertical) {
    const int count = vertical ? image.width() : image.height();
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (LongestRun(image, vertical, i) < kBorderRun)
            continue;
        // The line right after the first is skipped, so a two-pixel border counts once. Any later
        // qualifying line ends the search.
        if (first < 0)
            first = i;
        else if (i > first + 1)
            return {first, i};
    }
    // A second value of -1 means no second line was found, and a first value of -1 means none was.
    return {first, -1};
}

} // namespace

QRect MeasureOutline(const QImage& image) {
    const auto [left, right] = BorderLines(image, true);
    const auto [top, bottom] = BorderLines(image, false);
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        return {};
    // The rectangle includes both border lines: left 10 and right 20 give a width of 11.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect BoundsOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    QRect bounds;
    // `bounds` starts null, and uniting a null rectangle with a pixel yields that pixel, so the
    // result grows from the first match. Both edges of `area` are scanned.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

namespace {

std::vector<int> Runs(const QImage& image, const QRect& area, bool vertical, int line,
                      const std::function<bool(QRgb)>& match) {
    std::vector<int> runs;
    int run = 0;
    const int from = vertical ? area.top() : area.left();
    const int to = vertical ? area.bottom() : area.right();
    // Going one step past `to` flushes a run that reaches the end. At that step `in` is false
    // without reading a pixel, so a match pattern XX.XXX yields {2, 3}.
    for (int i = from; i <= to + 1; ++i) {
        const bool in = i <= to && match(vertical ? image.pixel(line, i) : image.pixel(i, line));
        if (in) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

} // namespace

std::vector<int> RowRuns(const QImage& image, int y, const QRect& area,
                         const std::function<bool(QRgb)>& match) {
    return Runs(image, area, false, y, match);
}

std::vector<int> ColumnRuns(const QImage& image, int x, const QRect& area,
                            const std::function<bool(QRgb)>& match) {
    return Runs(image, area, true, x, match);
}

} // namespace zembrask::app::test
