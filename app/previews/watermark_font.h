#pragma once
// The watermark font as Qt sees it, and back.

#include "conversion/settings.h"

#include <QColor>
#include <QFont>

namespace zembrask::app {

// Family, point size and style; the colour is apart.
QFont QtFontOf(const conversion::TWatermarkFont& font);
// The font's pixel size on a 96-dpi page, as the preview draws it.
QFont QtFontAt96Dpi(const conversion::TWatermarkFont& font);
QColor QtColorOf(const conversion::TWatermarkFont& font);

// `font` and `color` as a watermark font; the charset is kept from `previous`.
conversion::TWatermarkFont WatermarkFontOf(const QFont& font, const QColor& color,
                                           const conversion::TWatermarkFont& previous);

} // namespace zembrask::app
