#pragma once
// Drawing shared by the previews: the page outline and the dimension marks.

#include "app/previews/preview_geometry.h"

#include <QRect>

class QPainter;

namespace zembrask::app {

// A black shadow 3 pixels right and down, the white page over it and its black border.
void DrawPageOutline(QPainter& painter, const QRect& outline);

// The width value centred above the outline between "|<" and ">|", and the height value
// likewise, reading upwards, on a strip left of it.
void DrawDimensionMarks(QPainter& painter, const QRect& outline, double width, double height);

// A white preview of kind with the page's outline and dimension marks; gives the outline.
QRect DrawBlankPage(QPainter& painter, const QRect& area, TPreviewKind kind,
                    const conversion::TPageSettings& page);

} // namespace zembrask::app
