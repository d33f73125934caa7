#pragma once
// The watermark preview of Watermark Settings: the text, turned and in its colour and opacity,
// or the picture, on a page outline at the offsets.

#include "app/previews/growing_preview.h"
#include "conversion/settings_model.h"

#include <QImage>

namespace zembrask::app {

class TWatermarkPreview : public TGrowingPreview {
    Q_OBJECT
public:
    TWatermarkPreview(const conversion::TSettingsModel& model, QWidget* parent);

    // The chosen picture as it goes into documents; a null image when none was read.
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawText(QPainter& layer, QSize outline) const;
    void DrawPicture(QPainter& layer, QSize outline) const;

    const conversion::TSettingsModel& model_;
    QImage picture_;
};

} // namespace zembrask::app
