#pragma once
// What the three previews share: they start at their own size and grow with the page, as tall
// as their width asks to keep the drawing's aspect.

#include "app/previews/preview_geometry.h"

#include <QWidget>

namespace zembrask::app {

class TGrowingPreview : public QWidget {
    Q_OBJECT
public:
    TGrowingPreview(TPreviewKind kind, QWidget* parent);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    TPreviewKind kind_;
};

} // namespace zembrask::app
