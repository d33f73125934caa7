#pragma once
// Drawing shared by the three previews: the page outline and the dimension marks.

#include <QRect>

class QPainter;

namespace zembrask::app {

// A black shadow 3 pixels right and down, the white page over it and its black border.
void DrawPageOutline(QPainter& painter, const QRect& outline);

// The width value centred above the outline between "|<" and ">|", and the height value
// likewise, reading upwards, on a strip left of it.
void DrawDimensionMarks(QPainter& painter, const QRect& outline, double width, double height);

} // namespace zembrask::app
