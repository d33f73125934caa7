/*
 * Converts the watermark font kept in the settings to a Qt font and colour for the dialogs and the
 * preview, and turns a chosen Qt font and colour back into the settings form, keeping every field
 * the Qt side does not carry.
 */
#include "app/previews/watermark_font.h"

#include <algorithm>
#include <cmath>

namespace zembrask::app {

using conversion::TWatermarkFont;

QFont QtFontOf(const TWatermarkFont& f) {
    QFont font(QString::fromStdString(f.name));
    font.setPointSize(std::max(f.size, 1));
    font.setBold(f.style & conversion::fsBold);
    font.setItalic(f.style & conversion::fsItalic);
    font.setUnderline(f.style & conversion::fsUnderline);
    font.setStrikeOut(f.style & conversion::fsStrikeOut);
    return font;
}

QFont QtFontAt96Dpi(const TWatermarkFont& f) {
    QFont font = QtFontOf(f);
    // The pixel size replaces the point size set above: 12 points give 12 * 96 / 72 = 16 pixels,
    // and a size of 0 or less is taken as 1 point, which rounds to 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(f.size, 1) * 96.0 / 72))));
    return font;
}

QColor QtColorOf(const TWatermarkFont& f) {
    // Stored as the window system writes colours: 0x00BBGGRR.
    return QColor(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF);
}

TWatermarkFont WatermarkFontOf(const QFont& font, const QColor& color,
                               const TWatermarkFont& previous) {
    TWatermarkFont f = previous;
    f.name = font.family().toStdString();
    // Qt reports -1 for a font set in pixels, and the previous size then stays.
    if (font.pointSize() > 0)
        f.size = font.pointSize();
    f.style = (font.bold() ? conversion::fsBold : 0) | (font.italic() ? conversion::fsItalic : 0) |
              (font.underline() ? conversion::fsUnderline : 0) |
              (font.strikeOut() ? conversion::fsStrikeOut : 0);
    // Packed back into the low three bytes with red lowest, so pure blue gives 0xFF0000.
    f.color = color.red() | (color.green() << 8) | (color.blue() << 16);
    return f;
}

} // namespace zembrask::app
