/*
 * Gives each preview its kind's size as minimum and hint, and lets it widen with the page while
 * its height keeps the kind's proportions.
 */
#include "app/previews/growing_preview.h"

namespace zembrask::app {

TGrowingPreview::TGrowingPreview(TPreviewKind kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setMinimumSize(PreviewSize(kind));
    resize(PreviewSize(kind));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize TGrowingPreview::sizeHint() const {
    return PreviewSize(kind_);
}

int TGrowingPreview::heightForWidth(int width) const {
    const QSize own = PreviewSize(kind_);
    // Integer arithmetic: the page kind is 234 x 280, so a width of 468 asks for 468 * 280 / 234 =
    // 560.
    return width * own.height() / own.width();
}

} // namespace zembrask::app
