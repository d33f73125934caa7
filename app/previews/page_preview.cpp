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
    const bool portrait = p.orientation == TOrientation::orPortait;
    const QPixmap picture(portrait ? ":/page_portrait.png" : ":/page_landscape.png");
    const QRect outline = OutlineRect(TPreviewKind::pkPage, p.orientation);
    painter.drawPixmap(outline, picture);
    DrawDimensionMarks(painter, outline, p.width, p.height);
}

} // namespace zembrask::app
