#pragma once
// Drawing shared by the previews: the preview's scale, the page outline and the dimension marks.

#include "app/previews/preview_geometry.h"

#include <QRect>

class QColor;
class QPainter;
class QPalette;

namespace zembrask::app {

// Fills the preview's `area` with the palette's base and scales the painter so that the
// drawing, made for the preview's own size, fills as much of it as keeps the aspect, centred.
void BeginPreview(QPainter& painter, QSize area, TPreviewKind kind, const QPalette& palette);

// A black shadow 3 pixels right and down, the white page over it and its black border.
void DrawPageOutline(QPainter& painter, const QRect& outline);

// The width value centred above the outline between "|<" and ">|", and the height value
// likewise, reading upwards, on a strip left of it, in `color`.
void DrawDimensionMarks(QPainter& painter, const QRect& outline, double width, double height,
                        const QColor& color);

// A preview of kind with the page's outline and dimension marks; gives the outline.
QRect DrawBlankPage(QPainter& painter, QSize area, TPreviewKind kind,
                    const conversion::TPageSettings& page, const QPalette& palette);

} // namespace zembrask::app
