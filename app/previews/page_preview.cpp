#include "app/previews/page_preview.h"

#include "app/previews/preview_geometry.h"
#include "app/previews/preview_painting.h"

#include <QPainter>
#include <QPixmap>

namespace zembrask::app {

using namespace conversion;

TPagePreview::TPagePreview(const TSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("ImagePage");
    setFixedSize(PreviewSize(TPreviewKind::pkPage));
}

void TPagePreview::paintEvent(QPaintEvent*) {
    const TPageSettings& p = model_.Settings().page;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const bool portrait = p.orientation != TOrientation::orLandscape;
    const QPixmap picture(portrait ? ":/page_portrait.png" : ":/page_landscape.png");
    const QRect outline = OutlineRect(TPreviewKind::pkPage, p.orientation);
    painter.drawPixmap(outline, picture);
    DrawDimensionMarks(painter, outline, p.width, p.height);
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
