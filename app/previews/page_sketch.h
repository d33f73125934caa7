#pragma once
// The page preview's sketch of a page: a title, lines of text and a picture, upright or on
// its side, drawn at any size.

#include <QRect>

class QPainter;

namespace zembrask::app {

// Fills `outline` (135 x 175 upright, 175 x 135 on its side at the preview's own size); the
// sheet's edge is the outline's outermost ring of pixels.
void DrawPageSketch(QPainter& painter, const QRect& outline, bool portrait);

} // namespace zembrask::app
