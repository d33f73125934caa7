/*
 * Draws the watermark preview: a blank page with its marks, then, when the watermark is enabled,
 * its text or picture on a white layer copied inside the page border. The settings are read from
 * the model on each paint, while the picture is held here and set from outside by SetPicture,
 * which repaints. Text is drawn only in text mode and when it is not empty. The picture is drawn
 * only in image mode, when the path names an existing regular file and a picture has been set.
 */
#include "app/previews/watermark_preview.h"

#include "app/previews/preview_geometry.h"
#include "app/previews/preview_painting.h"
#include "app/previews/watermark_font.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace zembrask::app {

using namespace conversion;

namespace {

bool PictureFileExists(const std::string& utf8) {
    std::error_code ec;
    // The error_code overload turns failures such as a missing folder into false instead of
    // throwing, and the string is read as UTF-8.
    return !utf8.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(utf8), ec);
}

} // namespace

TWatermarkPreview::TWatermarkPreview(const TSettingsModel& model, QWidget* parent)
    : TGrowingPreview(TPreviewKind::pkWatermark, parent), model_(model) {
    setObjectName("ImageWatermarks");
}

void TWatermarkPreview::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TWatermarkPreview::paintEvent(QPaintEvent*) {
    const TConversionSettings& s = model_.Settings();
    QPainter painter(this);
    const QRect outline =
        DrawBlankPage(painter, size(), TPreviewKind::pkWatermark, s.page, palette());
    if (!s.watermark.enabled)
        return;

    // The layer has as many pixels as the screen shows of it, so a grown preview stays sharp.
    const qreal ratio = painter.transform().m11() * devicePixelRatioF();
    QImage layer((QSizeF(outline.size() - QSize(2, 2)) * ratio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::white);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing);
    layerPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (s.watermark.mode == TWatermarkMode::wmText && !s.watermark.text.empty())
        DrawText(layerPainter, outline.size());
    else if (s.watermark.mode == TWatermarkMode::wmImage &&
             PictureFileExists(s.watermark.imagePath))
        DrawPicture(layerPainter, outline.size());
    layerPainter.end();
    painter.drawImage(outline.topLeft() + QPoint(1, 1), layer);
}

void TWatermarkPreview::DrawText(QPainter& layer, QSize outline) const {
    const TWatermarkSettings& w = model_.Settings().watermark;
    const QFont font = QtFontAt96Dpi(w.font);
    QColor color = QtColorOf(w.font);
    color.setAlpha(OpacityAlpha(w.opacity));
    layer.setFont(font);
    layer.setPen(color);
    // Without a top offset the letters hang from the top edge instead of above it.
    const int capital = QFontMetrics(font).tightBoundingRect("A").height();
    const QPoint at = PreviewWatermarkOffset(model_.Settings(), outline, capital);
    layer.translate(at);
    // Counter-clockwise for positive angles, as in the document.
    layer.rotate(-std::trunc(w.rotation));
    // The point is the start of the baseline, so the text rises above the offset and turns about
    // it.
    layer.drawText(QPoint(0, 0), QString::fromStdString(w.text));
}

void TWatermarkPreview::DrawPicture(QPainter& layer, QSize outline) const {
    if (picture_.isNull())
        return;
    const TConversionSettings& s = model_.Settings();
    const QPoint at = PreviewWatermarkOffset(s, outline, 0);
    const double scale = PreviewImageScale(s, outline);
    // Pictures go into documents unturned, so the preview shows them unturned too.
    const QSizeF size(picture_.width() * scale, picture_.height() * scale);
    layer.setOpacity(OpacityAlpha(s.watermark.opacity) / 255.0);
    layer.drawImage(QRectF(at, size), picture_);
}

} // namespace zembrask::app
