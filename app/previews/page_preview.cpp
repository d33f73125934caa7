/*
 * Paints the Page Settings preview from the model: the page sketch in the outline for the chosen
 * orientation, with the page's width and height marked, the margin area dotted when it takes
 * pixels, and, for automatic orientation, a dashed landscape outline over the upright one. The
 * outline's size is fixed for each orientation, so the page's numbers reach the drawing only
 * through the dimension marks and the margin proportions.
 */
#include "app/previews/page_preview.h"

#include "app/previews/page_sketch.h"
#include "app/previews/preview_geometry.h"
#include "app/previews/preview_painting.h"

#include <QPainter>

namespace zembrask::app {

using namespace conversion;

TPagePreview::TPagePreview(const TSettingsModel& model, QWidget* parent)
    : TGrowingPreview(TPreviewKind::pkPage, parent), model_(model) {
    setObjectName("ImagePage");
}

void TPagePreview::paintEvent(QPaintEvent*) {
    const TPageSettings& p = model_.Settings().page;
    QPainter painter(this);
    BeginPreview(painter, size(), TPreviewKind::pkPage, palette());
    const QRect outline = OutlineRect(TPreviewKind::pkPage, p.orientation);
    // Automatic orientation is drawn upright, in the same way that OutlineSize treats it as
    // portrait.
    DrawPageSketch(painter, outline, p.orientation != TOrientation::orLandscape);
    DrawDimensionMarks(painter, outline, p.width, p.height, palette().color(QPalette::Text));
    const QRect inner = MarginRect(outline, p);
    if (inner != outline) {
        painter.setPen(QPen(QColor(200, 120, 0), 1, Qt::DotLine));
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    if (p.orientation == TOrientation::orAutomatic) {
        // The same page turned, as pages for landscape images are.
        const QRect turned = OutlineRect(TPreviewKind::pkPage, TOrientation::orLandscape);
        painter.setPen(QPen(QColor(127, 127, 127), 1, Qt::DashLine));
        painter.drawRect(turned.adjusted(0, 0, -1, -1));
    }
}

} // namespace zembrask::app
