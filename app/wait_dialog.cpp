/*
 * Builds the wait dialog: the animation on top, then a status label and progress bar beside a
 * Cancel button. The conversion reports through ShowProgress and ShowRecognition. Pressing Cancel
 * disables the button, shows a cancelling message and emits CancelRequested; from then on the
 * status text stays fixed while the bar keeps moving. reject does nothing, so Escape and the
 * window's close request leave the dialog open and only a call from outside, such as hide or
 * accept, ends it.
 */
#include "app/wait_dialog.h"

#include "app/wait_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zembrask::app {

TWaitDialog::TWaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmAnimate");
    setWindowTitle(tr("Please wait..."));
    // The side margins are zero so the 553-pixel animation fills the width.
    setFixedSize(553, 131);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    layout->addWidget(new TWaitAnimation(this), 1, Qt::AlignCenter);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    bar_ = new QProgressBar(this);
    // A range of 0 to 0 shows Qt's busy indicator instead of a percentage.
    bar_->setRange(0, 0); // busy until the first image starts
    bar_->setTextVisible(false);
    status_ = new QLabel(tr("Preparing..."), this);
    status_->setObjectName("lblProgress");
    column->addWidget(status_);
    column->addWidget(bar_);
    row->addLayout(column, 1);
    cancel_ = new QPushButton(tr("Cancel"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter would press Cancel.
    cancel_->setAutoDefault(false);
    row->addWidget(cancel_, 0, Qt::AlignBottom);
    layout->addLayout(row);

    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false);
        status_->setText(tr("Cancelling after the current image..."));
        emit CancelRequested();
    });
}

void TWaitDialog::ShowProgress(int imagesStarted, int imageCount, int document, int page) {
    // A count of zero leaves the bar busy.
    if (imageCount > 0) {
        bar_->setRange(0, imageCount);
        bar_->setValue(imagesStarted);
    }
    // A disabled button means Cancel was pressed, and the cancelling message must stay visible.
    if (!cancel_->isEnabled())
        return;
    QString text = tr("Image %1 of %2").arg(imagesStarted).arg(imageCount);
    // ShowProgress(3, 20, 2, 5) shows "Image 3 of 20, document 2, page 5"; a page of 0 omits the
    // second part.
    if (page > 0)
        text += tr(", document %1, page %2").arg(document).arg(page);
    status_->setText(text);
}

void TWaitDialog::ShowRecognition(int image, int imageCount) {
    if (cancel_->isEnabled())
        status_->setText(tr("Recognising text in image %1 of %2").arg(image).arg(imageCount));
}

void TWaitDialog::reject() {}

} // namespace zembrask::app
